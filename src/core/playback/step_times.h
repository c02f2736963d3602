#pragma once

#include <cstdint>
#include <vector>

#include "core/score/score.h"

namespace pirukado {

// Hundredths of a second that a step without a wait (a wait of 0 or less) stays on screen
// unless the user sets another pace: browsers show a GIF delay of 0 for this long, so the
// preview and every other format follow them.
constexpr int kDefaultZeroWaitPace = 10;

// How long a step lasts, in hundredths of a second: its wait, or the pace when it has none.
// A negative pace counts as 0.
std::int64_t StepDuration(const FrameWaits& waits, int step,
                          int zeroWaitPace = kDefaultZeroWaitPace);

// When each step 0 .. lastStep starts, in hundredths of a second from the start of the
// animation; element lastStep + 1 is when the animation ends. Every export, the preview and
// the song's clock take their times from here, so step N shows at the same moment
// everywhere. The wait belongs to the step, not to the frame drawn: reversed playback shows
// frame lastStep - k for the time of step k. lastStep is held to 0 .. kLastFrame.
std::vector<std::int64_t> StepStartTimes(const FrameWaits& waits, int lastStep,
                                         int zeroWaitPace = kDefaultZeroWaitPace);

// The step whose span [start, next start) holds the time, in milliseconds from the start;
// a time before the start gives step 0, and one at or past the end the last step.
int StepAtMilliseconds(const std::vector<std::int64_t>& starts, std::int64_t milliseconds);

}  // namespace pirukado
