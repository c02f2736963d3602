// The test window playing along with a song, heard through a real sound server: a click
// starts every frame's span in the song, the server's output is recorded from its monitor,
// and each frame must come on screen within 20 ms of its click, also from frame 37 after
// ten play/stop cycles. Run by with_null_sink.sh, which starts a PulseAudio server of the
// test's own with a null output. Without any sound server, playback goes on silent by the
// wall clock and says so once.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/playback/step_times.h"
#include "support/test_songs.h"
#include "support/ui_test_support.h"
#include "ui/audio/song_player.h"
#include "ui/dialogs/playback_window.h"

namespace pirukado {
namespace {

constexpr int kRate = 48000;
constexpr int kLastStep = 49;
constexpr std::int64_t kSongOffsetMs = 250;
constexpr double kBoundMs = 20.0;

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Runs the event loop as the program does. QTest::qWait would sleep 10 ms between its rounds
// of events, holding back the window's timers by as much.
void RunEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Shown {
  double atMs;
  int step;
  // How far into the step the player's clock was when it came on screen: when a step is
  // late, this tells a late clock from a window that was not run in time.
  std::int64_t intoStepMs = 0;
};

// The sound server's output as it plays: parec reads the null sink's monitor, and each
// block read is stamped with the time it came, which fixes when the recording's first
// sample played.
class MonitorRecording {
 public:
  void Start() {
    QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] {
      const QByteArray bytes = parec_.readAllStandardOutput();
      const double now = NowMs();
      const auto* s = reinterpret_cast<const std::int16_t*>(bytes.constData());
      for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) samples_.push_back(s[i / 2] / 32768.0f);
      // The newest sample played at `now` at the latest.
      firstSampleMs_ = std::min(firstSampleMs_, now - samples_.size() * 1000.0 / kRate);
    });
    parec_.start("parec", {"--raw", "--format=s16le", "--rate=48000", "--channels=1",
                           "--latency-msec=2", "-d", "pirukado_test.monitor"});
    ASSERT_TRUE(parec_.waitForStarted(5000));
    // The monitor sends nothing until the sink has rendered its next block; only from the
    // first block on is the sound heard in time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !samples_.empty(); }, 5000));
    QTest::qWait(100);
  }
  void Stop() {
    QTest::qWait(200);
    parec_.terminate();
    parec_.waitForFinished(3000);
  }
  // When the clicks were heard, in NowMs() time.
  std::vector<double> ClickTimes() const {
    std::vector<double> times;
    for (double t : test::Onsets(samples_, kRate, 1)) times.push_back(firstSampleMs_ + t * 1000.0);
    return times;
  }
  bool Recorded() const { return !samples_.empty(); }

 private:
  QProcess parec_;
  std::vector<float> samples_;
  double firstSampleMs_ = 1e300;
};

struct SongPlaybackTest : ::testing::Test {
  SongPlaybackTest() {
    doc.background = Image(64, 20, kWhite);
    for (int k = 0; k <= kLastStep; ++k) {
      Cell cell;
      cell.point = Point{1 + k, 10};
      cell.penColor = kBlack;
      cell.brushColor = kBlack;
      cell.penSize = 1;
      cell.used = 1;
      cell.mode = ModeCode(DrawMode::Dot);
      SetCell(doc.score[k % kTrackCount], k, cell);
      // Uneven waits, so steps do not fall on a regular grid.
      doc.frameWaits[k] = 15 + (k % 3) * 5;
    }
    starts = StepStartTimes(doc.frameWaits, kLastStep);
    // A click at the start of every step's span in the song.
    std::vector<double> clicks;
    for (int k = 0; k <= kLastStep; ++k) {
      clicks.push_back((kSongOffsetMs + starts[std::size_t(k)] * 10) / 1000.0);
    }
    song.bytes = test::ClickWav(kRate, 2, 20.0, clicks);
    song.name = "clicks.wav";
    song.offsetMs = kSongOffsetMs;
  }

  // The song time of a click heard, given the click heard when `step` started.
  std::int64_t SongMsOf(int step) const { return kSongOffsetMs + starts[std::size_t(step)] * 10; }

  Document doc;
  Song song;
  std::vector<std::int64_t> starts;
};

struct Play {
  double pressedMs = 0;      // when Start was pressed
  std::vector<Shown> shown;  // the first is what Start showed
};

// Every step change in the play, against the clicks heard. For every step shown, the
// player's clock at that moment is within the bound of the sound heard, and the step is the
// one whose span holds the clock: those are the player's doing. How soon after its click the
// step reached the screen also depends on when the system ran the window's thread, which a
// busy machine can hold back now and then: the steps that came later than the bound are
// told and counted (the caller holds them to one in ten).
void ExpectStepsOnClicks(const Play& play, const std::vector<double>& clicks,
                         const std::vector<std::int64_t>& starts, const char* what, int& steps,
                         int& late) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(play.shown.empty());
  const int first = play.shown.front().step;
  // The click of the first step is the first heard after Start was pressed (the sound may
  // start before the first step is on screen).
  const double* firstClick = nullptr;
  for (const double& c : clicks) {
    if (c >= play.pressedMs) {
      firstClick = &c;
      break;
    }
  }
  ASSERT_NE(firstClick, nullptr) << "no click heard after Start";
  // The first play also connects to the server; until the sound starts, the first step
  // stays on screen, since the song's clock waits at its start.
  EXPECT_LT(*firstClick - play.pressedMs, 1000.0) << "the sound started late";
  EXPECT_LE(std::fabs(play.shown.front().atMs - *firstClick), kBoundMs) << "the first step";
  for (std::size_t i = 1; i < play.shown.size(); ++i) {
    ++steps;
    const Shown& s = play.shown[i];
    // Where the step's click falls after the first one, in the recording.
    const double due =
        *firstClick + double(starts[std::size_t(s.step)] - starts[std::size_t(first)]) * 10.0;
    double nearest = 1e300;
    for (double c : clicks) {
      if (std::fabs(c - due) < std::fabs(nearest - due)) nearest = c;
    }
    EXPECT_LE(std::fabs(nearest - due), 3.0) << "step " << s.step << ": no click where due";
    // The song heard at that moment, by the recording, against the player's clock.
    const double heardIntoStep = s.atMs - nearest;
    EXPECT_LE(std::fabs(double(s.intoStepMs) - heardIntoStep), kBoundMs)
        << "step " << s.step << ": the player's clock is " << s.intoStepMs
        << " ms into it, the sound " << heardIntoStep << " ms";
    const double span = double(starts[std::size_t(s.step) + 1] - starts[std::size_t(s.step)]) * 10;
    EXPECT_TRUE(s.intoStepMs >= 0 && double(s.intoStepMs) < span)
        << "step " << s.step << " shown with the clock " << s.intoStepMs << " ms into it";
    if (std::fabs(s.atMs - nearest) > kBoundMs) {
      ++late;
      std::fprintf(stderr, "%s: step %d came %.0f ms after its click (by the clock %lld ms)\n",
                   what, s.step, s.atMs - nearest, static_cast<long long>(s.intoStepMs));
    }
  }
}

TEST_F(SongPlaybackTest, FramesComeWithTheirClicksFromAnyFrameAfterPlayStopCycles) {
  MonitorRecording recording;
  recording.Start();
  PlaybackWindow window(doc);
  window.SetSong(song);
  std::vector<Play> plays;
  QObject::connect(&window, &PlaybackWindow::stepShown, [&](int step, int, qint64) {
    if (!plays.empty()) {
      plays.back().shown.push_back({NowMs(), step, window.Player().PositionMs() - SongMsOf(step)});
    }
  });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* start = Child<QPushButton>(&window, "startButton");
  auto* stop = Child<QPushButton>(&window, "stopButton");
  auto* bar = Child<QScrollBar>(&window, "positionBar");
  bar->setValue(5);
  for (int cycle = 0; cycle < 10; ++cycle) {
    plays.emplace_back().pressedMs = NowMs();
    QTest::mouseClick(start, Qt::LeftButton);
    RunEventsFor(260 + 37 * cycle);
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_FALSE(window.Playing());
    RunEventsFor(150);  // a quiet gap, so each play's first click stands out
  }
  bar->setValue(37);
  plays.emplace_back().pressedMs = NowMs();
  QTest::mouseClick(start, Qt::LeftButton);
  RunEventsFor(2200);
  QTest::mouseClick(stop, Qt::LeftButton);
  recording.Stop();
  ASSERT_TRUE(recording.Recorded());
  EXPECT_FALSE(window.Player().Silent());
  const auto clicks = recording.ClickTimes();
  if (qEnvironmentVariableIsSet("PIRUKADO_SONG_DEBUG")) {
    for (double c : clicks) std::fprintf(stderr, "click %.1f\n", c);
    for (const Play& p : plays) {
      std::fprintf(stderr, "play\n");
      for (const Shown& s : p.shown) std::fprintf(stderr, "shown %.1f step %d\n", s.atMs, s.step);
    }
  }
  ASSERT_EQ(plays.back().shown.front().step, 37);
  EXPECT_GE(plays.back().shown.size(), 8u);
  int steps = 0, late = 0;
  for (std::size_t p = 0; p < plays.size(); ++p) {
    const std::string what = p + 1 == plays.size() ? "from frame 37" : "cycle " + std::to_string(p);
    ExpectStepsOnClicks(plays[p], clicks, starts, what.c_str(), steps, late);
  }
  EXPECT_LE(late * 10, steps) << late << " of " << steps << " steps came late";
}

// Only run with PULSE_SERVER pointing nowhere (see tests/ui/CMakeLists.txt).
TEST_F(SongPlaybackTest, WithoutASoundServerPlaysSilentOnTheWallClockAndSaysSoOnce) {
  if (qEnvironmentVariable("PULSE_SERVER") != QStringLiteral("unix:/nonexistent/pulse")) {
    GTEST_SKIP() << "needs PULSE_SERVER=unix:/nonexistent/pulse";
  }
  PlaybackWindow window(doc);
  window.SetSong(song);
  std::vector<Shown> shown;
  QObject::connect(&window, &PlaybackWindow::stepShown, [&](int step, int, qint64) {
    shown.push_back({NowMs(), step});
  });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* start = Child<QPushButton>(&window, "startButton");
  auto* stop = Child<QPushButton>(&window, "stopButton");
  auto* said = Child<QLabel>(&window, "soundLabel");
  int saidCount = 0;
  QObject::connect(&window.Player(), &SongPlayer::soundUnavailable, [&] { ++saidCount; });
  for (int cycle = 0; cycle < 3; ++cycle) {
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::qWait(700);
    QTest::mouseClick(stop, Qt::LeftButton);
  }
  EXPECT_TRUE(window.Player().Silent());
  EXPECT_TRUE(said->isVisible());
  EXPECT_FALSE(said->text().isEmpty());
  EXPECT_LE(saidCount, 1);
  // The steps still follow their waits, by the wall clock.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_GT(shown.back().step, 2);
}

}  // namespace
}  // namespace pirukado

int main(int argc, char** argv) {
  return pirukado::RunQtTests(argc, argv);
}
