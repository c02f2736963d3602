/*
 * Adds step durations into a table of start times, which StepAtMilliseconds then searches by
 * halving to find the step on screen.
 */
#include "core/playback/step_times.h"

#include <algorithm>

namespace pirukado {

std::int64_t StepDuration(const FrameWaits& waits, int step, int zeroWaitPace) {
  const std::int32_t wait = waits[std::size_t(std::clamp(step, 0, kLastFrame))];
  return wait > 0 ? std::int64_t(wait) : std::int64_t(std::max(zeroWaitPace, 0));
}

std::vector<std::int64_t> StepStartTimes(const FrameWaits& waits, int lastStep, int zeroWaitPace) {
  lastStep = std::clamp(lastStep, 0, kLastFrame);
  // One extra element holds the end: waits 5, 0, 20 at pace 10 give 0, 5, 15, 35.
  std::vector<std::int64_t> starts(std::size_t(lastStep) + 2, 0);
  for (int step = 0; step <= lastStep; ++step) {
    starts[std::size_t(step) + 1] =
        starts[std::size_t(step)] + StepDuration(waits, step, zeroWaitPace);
  }
  return starts;
}

int StepAtMilliseconds(const std::vector<std::int64_t>& starts, std::int64_t milliseconds) {
  if (starts.size() < 2) return 0;
  const int last = int(starts.size()) - 2;
  // The first start after the time, in milliseconds; the step before it holds the time.
  const auto after =
      std::upper_bound(starts.begin(), starts.end() - 1, milliseconds,
                       [](std::int64_t ms, std::int64_t start) { return ms < start * 10; });
  // With those starts, 50 ms finds 15 at index 2, hence step 1. A negative time gives -1, which
  // the clamp lifts to 0.
  const int step = int(after - starts.begin()) - 1;
  return std::clamp(step, 0, last);
}

}  // namespace pirukado
