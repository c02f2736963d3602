// Timing by ear, measured frame by frame: every start within 5 ms of its ideal time over a
// 3-minute song, the whole animation within 10 ms of the song, and a tempo from taps with
// their jitter.
#include "core/playback/song_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/playback/step_times.h"

namespace pirukado {
namespace {

constexpr double kStartBoundMs = 5.0;
constexpr double kEndBoundMs = 10.0;

// Start of every step 0 .. last + 1, in milliseconds.
std::vector<double> StartsMs(const FrameWaits& waits, int last) {
  std::vector<double> ms;
  for (std::int64_t s : StepStartTimes(waits, last)) ms.push_back(double(s) * 10.0);
  return ms;
}

TEST(SongTiming, WaitsCarryTheRoundingError) {
  // 33.3 ms apart: rounding each wait alone would give 3 hundredths and drift 3.3 ms a frame.
  std::vector<double> ends;
  for (int k = 1; k <= 300; ++k) ends.push_back(k * 100.0 / 3.0);
  const auto waits = WaitsForEnds(0, ends);
  std::int64_t at = 0;
  for (std::size_t k = 0; k < waits.size(); ++k) {
    EXPECT_GE(waits[k], 3);
    EXPECT_LE(waits[k], 4);
    at += waits[k];
    EXPECT_LE(std::fabs(double(at) * 10.0 - ends[k]), kStartBoundMs) << k;
  }
}

TEST(SongTiming, WaitsAreNeverZero) {
  // Two taps 2 ms apart: the second frame still gets a hundredth, and the next catches up.
  const auto waits = WaitsForEnds(10, {300.0, 302.0, 600.0});
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0], 20);
  EXPECT_EQ(waits[1], 1);
  EXPECT_EQ(waits[2], 29);
}

TEST(SongTiming, TapsSetTheWaitsOfTheTappedFrames) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> gap(40.0, 900.0);
  struct Case {
    const char* what;
    int first;
    std::int64_t startMs;  // the song clock when the first frame began
  };
  const Case cases[] = {
      {"from frame 0 at the song's start", 0, 0},
      {"from frame 37, 12.345 s into the song", 37, 12345},
      {"from frame 3 before the song starts", 3, -800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameWaits waits{};
    waits.fill(0);
    for (int i = 0; i < c.first; ++i) waits[std::size_t(i)] = 7;
    // Three minutes of taps.
    std::vector<std::int64_t> taps;
    double t = double(c.startMs);
    while (t < double(c.startMs) + 180000.0) {
      t += gap(random);
      taps.push_back(std::llround(t));
    }
    const int set = ApplyTaps(waits, c.first, c.startMs, taps);
    const int expected = std::min<int>(int(taps.size()), kFrameCount - c.first);
    ASSERT_EQ(set, expected);
    const auto starts = StartsMs(waits, kLastFrame);
    EXPECT_EQ(starts[std::size_t(c.first)], c.first * 70.0);  // earlier frames kept
    for (int k = 0; k < set; ++k) {
      const double ideal = starts[std::size_t(c.first)] + double(taps[std::size_t(k)] - c.startMs);
      EXPECT_LE(std::fabs(starts[std::size_t(c.first + k + 1)] - ideal), kStartBoundMs) << k;
    }
  }
}

TEST(SongTiming, TapsOutOfOrderOrBeforeTheStartAreIgnored) {
  FrameWaits waits{};
  const int set = ApplyTaps(waits, 0, 1000, {900, 1500, 1400, 2000});
  EXPECT_EQ(set, 2);
  EXPECT_EQ(waits[0], 50);
  EXPECT_EQ(waits[1], 50);
  EXPECT_EQ(waits[2], 0);
}

TEST(SongTiming, TempoFromJitteredTaps) {
  struct Case {
    const char* what;
    double bpm;
    double firstBeat;  // ms into the song of the first tap
    int taps;
    std::vector<int> missed;  // beat numbers not tapped
    double bpmBound;
  };
  const Case cases[] = {
      {"4 taps at 120", 120, 1000, 4, {}, 1.0},
      {"8 taps at 120", 120, 1234, 8, {}, 0.5},
      {"16 taps at 120", 120, 777, 16, {}, 0.2},
      {"16 taps at 120, two missed", 120, 777, 16, {5, 11}, 0.2},
      {"8 taps at 90", 90, 3000, 8, {}, 0.5},
      {"12 taps at 174", 174, 250, 12, {}, 0.5},
  };
  std::mt19937 random(11);
  std::uniform_int_distribution<int> jitter(-5, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double period = 60000.0 / c.bpm;
    // Many runs of jitter, and the worst pattern: early, late, late, early.
    for (int run = 0; run < 50; ++run) {
      std::vector<std::int64_t> taps;
      for (int b = 0, n = 0; n < c.taps; ++b) {
        if (std::find(c.missed.begin(), c.missed.end(), b) != c.missed.end()) continue;
        const int j = run == 0 ? (n % 4 == 0 || n % 4 == 3 ? -5 : 5) : jitter(random);
        taps.push_back(std::llround(c.firstBeat + b * period) + j);
        ++n;
      }
      const auto tempo = TempoFromTaps(taps);
      ASSERT_TRUE(tempo.has_value());
      EXPECT_NEAR(tempo->beatsPerMinute, c.bpm, c.bpmBound);
      // The phase: among the taps, the found beats fall within 5 ms of the true ones (the
      // fitted line passes through the middle of the taps, so their jitter averages out).
      const double found = 60000.0 / tempo->beatsPerMinute;
      const double middle = c.firstBeat + std::round(c.taps / 2.0) * period;
      const double predicted =
          tempo->firstBeatMs + std::round((middle - tempo->firstBeatMs) / found) * found;
      EXPECT_LE(std::fabs(predicted - middle), kStartBoundMs) << tempo->firstBeatMs;
      EXPECT_GE(tempo->firstBeatMs, 0.0);
      EXPECT_LT(tempo->firstBeatMs, found);
    }
  }
}

TEST(SongTiming, TooFewTapsGiveNoTempo) {
  EXPECT_FALSE(TempoFromTaps({}).has_value());
  EXPECT_FALSE(TempoFromTaps({0, 500, 1000}).has_value());
  EXPECT_FALSE(TempoFromTaps({1000, 1000, 1000, 1000}).has_value());
}

TEST(SongTiming, FramesStartOnTheBeat) {
  struct Case {
    const char* what;
    Tempo tempo;
    double beats;
    int first;
    int last;
    std::int64_t songOffsetMs;
  };
  const Case cases[] = {
      {"every beat at 120 from frame 0", {120, 0}, 1, 0, 359, 0},
      {"every beat at 123.4, offset 37 ms", {123.4, 37}, 1, 0, 369, 0},
      {"every second beat at 97", {97, 410}, 2, 0, 145, -1200},
      {"every half beat at 120", {120, 250}, 0.5, 10, 499, 3000},
      {"every beat at 133 from frame 37", {133, 71}, 1, 37, 436, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameWaits waits{};
    waits.fill(13);
    SetWaitsOnBeat(waits, c.first, c.last, c.tempo, c.beats, c.songOffsetMs);
    const auto starts = StartsMs(waits, kLastFrame);
    const double spacing = 60000.0 / c.tempo.beatsPerMinute * c.beats;
    EXPECT_EQ(starts[std::size_t(c.first)], c.first * 130.0);
    // Every start after the first selected frame lies on the grid, one spacing apart.
    double previousPoint = 0;
    for (int f = c.first + 1; f <= c.last + 1; ++f) {
      const double inSong = starts[std::size_t(f)] + double(c.songOffsetMs);
      const double index = std::round((inSong - c.tempo.firstBeatMs) / spacing);
      const double point = c.tempo.firstBeatMs + index * spacing;
      EXPECT_LE(std::fabs(inSong - point), kStartBoundMs) << "frame " << f;
      if (f > c.first + 1) {
        EXPECT_NEAR(point - previousPoint, spacing, 1e-6) << "frame " << f;
      }
      previousPoint = point;
    }
    // The frames after the selection keep their waits.
    for (int f = c.last + 1; f <= kLastFrame; ++f) EXPECT_EQ(waits[std::size_t(f)], 13);
  }
}

TEST(SongTiming, AFrameOnTheGridStaysOnIt) {
  FrameWaits waits{};
  waits.fill(50);
  // Frame 2 starts at 1000 ms, on the beat at 120 BPM: frame 3 starts on the next beat.
  SetWaitsOnBeat(waits, 2, 4, Tempo{120, 0}, 1, 0);
  EXPECT_EQ(waits[2], 50);
  // Off the grid by 20 ms: the wait runs to the next beat.
  waits.fill(50);
  SetWaitsOnBeat(waits, 2, 4, Tempo{120, 20}, 1, 0);
  EXPECT_EQ(waits[2], 2);
  EXPECT_EQ(waits[3], 50);
}

TEST(SongTiming, FitToSong) {
  struct Case {
    const char* what;
    int lastStep;
    std::int64_t songEndMs;
    int seed;
  };
  const Case cases[] = {
      {"3 minutes over 500 frames", kLastFrame, 180000, 1},
      {"3 minutes over 37 frames", 36, 180000, 2},
      {"3 minutes and 7 ms", 220, 180007, 3},
      {"a short song over many frames", 300, 9000, 4},
      {"exactly a hundredth a frame", 99, 1000, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(unsigned(c.seed));
    std::uniform_int_distribution<int> wait(-2, 60);  // some without a wait
    FrameWaits waits{};
    for (auto& w : waits) w = std::max(wait(random), 0);
    const auto before = StartsMs(waits, c.lastStep);
    ASSERT_TRUE(FitWaitsToSong(waits, c.lastStep, c.songEndMs));
    const auto after = StartsMs(waits, c.lastStep);
    const double scale = double(c.songEndMs) / before.back();
    bool roomForAll = true;
    for (int k = 1; k <= c.lastStep + 1; ++k) {
      // Where every wait is 1 the ideal may be closer than a hundredth; only there may a
      // start stray.
      if (before[std::size_t(k)] * scale - before[std::size_t(k) - 1] * scale < 10.0) {
        roomForAll = false;
      }
      if (roomForAll) {
        EXPECT_LE(std::fabs(after[std::size_t(k)] - before[std::size_t(k)] * scale), kStartBoundMs)
            << k;
      }
      EXPECT_GE(waits[std::size_t(k) - 1], 1);
    }
    EXPECT_LE(std::fabs(after.back() - double(c.songEndMs)), kEndBoundMs);
  }
}

TEST(SongTiming, FitToASongTooShortChangesNothing) {
  FrameWaits waits{};
  waits.fill(10);
  const FrameWaits kept = waits;
  EXPECT_FALSE(FitWaitsToSong(waits, 99, 990));
  EXPECT_EQ(waits, kept);
}

}  // namespace
}  // namespace pirukado
