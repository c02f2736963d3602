#include "core/video/video_timing.h"

#include <algorithm>

namespace pirukado {

std::int64_t VideoTickOf(std::int64_t hundredths, int ticksPerSecond) {
  // Half a tick rounds up, as round() does for the positive times a video has.
  return (hundredths * ticksPerSecond + 50) / 100;
}

std::vector<VideoSpan> VideoSpans(const std::vector<std::int64_t>& starts, int first,
                                  int ticksPerSecond) {
  std::vector<VideoSpan> spans;
  if (starts.size() < 2) return spans;
  const std::int64_t origin = starts.front();
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    const std::int64_t tick = VideoTickOf(starts[k] - origin, ticksPerSecond);
    std::int64_t next = VideoTickOf(starts[k + 1] - origin, ticksPerSecond);
    // The finished drawing is never left out: it gets a tick of its own at the end.
    if (k + 2 == starts.size()) next = std::max(next, tick + 1);
    if (next <= tick) continue;  // shown for no whole tick: the next step takes its place
    spans.push_back({first + int(k), tick, next});
  }
  return spans;
}

}  // namespace pirukado
