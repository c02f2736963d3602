#include "core/playback/song_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/playback/step_times.h"

namespace pirukado {

namespace {

// The longest wait a frame can hold, and more than any song needs.
constexpr std::int64_t kMaxWait = std::numeric_limits<std::int32_t>::max();

std::int64_t NearestHundredth(double ms) {
  if (!(ms > 0)) return 0;
  return std::llround(std::min(ms, 1e15) / 10.0);
}

// The waits that put each end at its ideal time rounded to a hundredth, each wait at least
// 1; with an end limit, each end also leaves a hundredth for every later frame, and the last
// end is the limit.
std::vector<std::int32_t> RoundedWaits(std::int64_t firstStart, const std::vector<double>& ideal,
                                       std::optional<std::int64_t> lastEnd) {
  std::vector<std::int32_t> waits;
  waits.reserve(ideal.size());
  std::int64_t previous = firstStart;
  const auto n = std::int64_t(ideal.size());
  for (std::int64_t k = 0; k < n; ++k) {
    std::int64_t end = NearestHundredth(ideal[std::size_t(k)]);
    if (lastEnd) end = k == n - 1 ? *lastEnd : std::min(end, *lastEnd - (n - 1 - k));
    const std::int64_t wait = std::clamp<std::int64_t>(end - previous, 1, kMaxWait);
    waits.push_back(std::int32_t(wait));
    previous += wait;
  }
  return waits;
}

// When step `step` starts, in hundredths, with the waits as they are.
std::int64_t StartOf(const FrameWaits& waits, int step) {
  return StepStartTimes(waits, std::max(step, 1))[std::size_t(step)];
}

}  // namespace

std::vector<std::int32_t> WaitsForEnds(std::int64_t firstStart,
                                       const std::vector<double>& idealEnds) {
  return RoundedWaits(firstStart, idealEnds, std::nullopt);
}

int ApplyTaps(FrameWaits& waits, int first, std::int64_t startMs,
              const std::vector<std::int64_t>& taps) {
  if (first < 0 || first > kLastFrame) return 0;
  const std::int64_t start = StartOf(waits, first);
  std::vector<double> ends;
  std::int64_t last = startMs;
  for (std::int64_t tap : taps) {
    if (tap <= last) continue;
    if (first + int(ends.size()) > kLastFrame) break;
    last = tap;
    ends.push_back(double(start) * 10.0 + double(tap - startMs));
  }
  const auto set = WaitsForEnds(start, ends);
  for (std::size_t k = 0; k < set.size(); ++k) waits[std::size_t(first) + k] = set[k];
  return int(set.size());
}

std::optional<Tempo> TempoFromTaps(const std::vector<std::int64_t>& tapsMs) {
  if (tapsMs.size() < 4) return std::nullopt;
  std::vector<double> taps(tapsMs.begin(), tapsMs.end());
  std::sort(taps.begin(), taps.end());
  // A first guess at the beat: the median gap between taps, which a missed beat or a
  // doubled tap does not move.
  std::vector<double> gaps;
  for (std::size_t i = 1; i < taps.size(); ++i) gaps.push_back(taps[i] - taps[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
  double period = gaps[gaps.size() / 2];
  if (!(period >= 100.0)) return std::nullopt;  // faster than 600 beats a minute
  double offset = taps[0];
  // Each tap gets its beat number; a straight line through (number, time) gives the beat
  // and its phase. Twice, so the numbers follow the refined beat.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> numbers;
    std::vector<double> times;
    double lastNumber = -1;
    for (double t : taps) {
      const double number = std::round((t - offset) / period);
      if (number <= lastNumber) continue;  // a doubled tap
      lastNumber = number;
      numbers.push_back(number);
      times.push_back(t);
    }
    if (numbers.size() < 2) return std::nullopt;
    const double n = double(numbers.size());
    double meanNumber = 0;
    double meanTime = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      meanNumber += numbers[i] / n;
      meanTime += times[i] / n;
    }
    double covariance = 0;
    double variance = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      covariance += (numbers[i] - meanNumber) * (times[i] - meanTime);
      variance += (numbers[i] - meanNumber) * (numbers[i] - meanNumber);
    }
    if (variance <= 0) return std::nullopt;
    period = covariance / variance;
    if (!(period >= 100.0 && period <= 10000.0)) return std::nullopt;
    offset = meanTime - period * meanNumber;
  }
  Tempo tempo;
  tempo.beatsPerMinute = 60000.0 / period;
  tempo.firstBeatMs = offset - std::floor(offset / period) * period;
  return tempo;
}

void SetWaitsOnBeat(FrameWaits& waits, int first, int last, const Tempo& tempo, double beats,
                    std::int64_t songOffsetMs) {
  first = std::clamp(first, 0, kLastFrame);
  last = std::clamp(last, 0, kLastFrame);
  if (last < first || !(tempo.beatsPerMinute > 0) || !(beats > 0)) return;
  const double spacing = 60000.0 / tempo.beatsPerMinute * beats;
  if (!(spacing >= 10.0)) return;  // finer than the hundredths a wait holds
  const std::int64_t start = StartOf(waits, first);
  // The song time where frame `first` starts, and the first point of the grid from it on.
  const double startInSong = double(songOffsetMs) + double(start) * 10.0;
  const double firstPoint =
      tempo.firstBeatMs + std::ceil((startInSong - 5.0 - tempo.firstBeatMs) / spacing) * spacing;
  const bool onGrid = std::fabs(firstPoint - startInSong) <= 5.0;
  std::vector<double> ends;
  for (int k = 0; k <= last - first; ++k) {
    const double point = firstPoint + spacing * (onGrid ? k + 1 : k);
    ends.push_back(point - double(songOffsetMs));
  }
  const auto set = WaitsForEnds(start, ends);
  for (std::size_t k = 0; k < set.size(); ++k) waits[std::size_t(first) + k] = set[k];
}

bool FitWaitsToSong(FrameWaits& waits, int lastStep, std::int64_t songEndMs) {
  lastStep = std::clamp(lastStep, 0, kLastFrame);
  const std::int64_t end = NearestHundredth(double(songEndMs));
  const std::int64_t steps = lastStep + 1;
  if (end < steps) return false;
  const auto starts = StepStartTimes(waits, lastStep);
  const double total = double(starts.back());
  if (!(total > 0)) return false;
  const double scale = double(songEndMs) / total;  // ms of the new per hundredth of the old
  std::vector<double> ends;
  for (int k = 0; k <= lastStep; ++k) ends.push_back(double(starts[std::size_t(k) + 1]) * scale);
  const auto set = RoundedWaits(0, ends, end);
  for (std::size_t k = 0; k < set.size(); ++k) waits[k] = set[k];
  return true;
}

void SetWaitsOnSongBeat(FrameWaits& waits, Song& song, int first, int last, const Tempo& tempo,
                        double beats) {
  SetWaitsOnBeat(waits, first, last, tempo, beats, song.Present() ? song.offsetMs : 0);
  if (song.Present()) {
    song.beatsPerMinute = tempo.beatsPerMinute;
    song.beatOffsetMs = std::llround(tempo.firstBeatMs);
  }
}

}  // namespace pirukado
