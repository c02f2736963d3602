#pragma once

#include <cstdint>
#include <vector>

namespace pirukado {

// The tick of a video frame that shows a step starting `hundredths` after the start of the
// video, at `ticksPerSecond` (the frame rate, or 100 for exact timing). Each start is
// rounded on its own from its exact time, so rounding errors never add up.
std::int64_t VideoTickOf(std::int64_t hundredths, int ticksPerSecond);

// One picture of the video: the step it shows and the ticks it covers, [firstTick, endTick).
struct VideoSpan {
  int step = 0;
  std::int64_t firstTick = 0;
  std::int64_t endTick = 0;
  friend bool operator==(const VideoSpan&, const VideoSpan&) = default;
};

// The pictures of the steps first .. first + starts.size() - 2 of a video whose step k
// starts at starts[k] hundredths and whose last element is the end of the drawing. A step
// that rounds to no tick of its own (shorter than one frame) is merged into the next, so the
// picture at each tick is the last step started by then.
std::vector<VideoSpan> VideoSpans(const std::vector<std::int64_t>& starts, int first,
                                  int ticksPerSecond);

}  // namespace pirukado
