/*
 * Checks how step start times in hundredths of a second become spans of whole video ticks. Each
 * start is converted by itself, measured from the first start, and a step left without a tick is
 * dropped.
 */
#include "core/video/video_timing.h"

#include <gtest/gtest.h>

namespace pirukado {
namespace {

struct SpanCase {
  const char* what;
  std::vector<std::int64_t> starts;  // hundredths; the last is the end of the drawing
  // Number of the step at starts[0]; later steps count up from it, so 7 with three starts gives
  // steps 7 and 8.
  int first;
  int ticksPerSecond;
  // endTick is exclusive: {0, 0, 3} shows step 0 on ticks 0, 1 and 2.
  std::vector<VideoSpan> spans;
};

TEST(VideoSpans, EachStartIsRoundedOnItsOwn) {
  // In "no drift", 35 hundredths are 10.5 frames and round to 11, so step 4 lasts three frames and
  // the total is 21, not 20.
  const SpanCase cases[] = {
      {"steps of 10 hundredths are 3 frames at 30 fps",
       {0, 10, 20, 30},
       0,
       30,
       {{0, 0, 3}, {1, 3, 6}, {2, 6, 9}}},
      // 7 hundredths are 2.1 frames: summing rounded lengths would drift by a frame in ten.
      {"no drift",
       {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70},
       0,
       30,
       {{0, 0, 2},
        {1, 2, 4},
        {2, 4, 6},
        {3, 6, 8},
        {4, 8, 11},
        {5, 11, 13},
        {6, 13, 15},
        {7, 15, 17},
        {8, 17, 19},
        {9, 19, 21}}},
      {"a step shorter than a frame is merged into the next",
       {0, 10, 11, 20},
       0,
       30,
       {{0, 0, 3}, {2, 3, 6}}},
      {"the finished drawing keeps a frame of its own", {0, 10, 11}, 0, 30, {{0, 0, 3}, {1, 3, 4}}},
      {"exact timing counts hundredths",
       {0, 1, 2, 30, 430},
       0,
       100,
       {{0, 0, 1}, {1, 1, 2}, {2, 2, 30}, {3, 30, 430}}},
      {"a range starts at its first step", {250, 260, 275}, 7, 30, {{7, 0, 3}, {8, 3, 8}}},
      {"steps within one frame show the last of them", {0, 5, 10}, 10, 1, {{11, 0, 1}}},
  };
  for (const SpanCase& c : cases) {
    std::vector<VideoSpan> got = VideoSpans(c.starts, c.first, c.ticksPerSecond);
    // Spans never overlap and leave no gap.
    for (std::size_t i = 1; i < got.size(); ++i) {
      EXPECT_EQ(got[i].firstTick, got[i - 1].endTick) << c.what;
    }
    EXPECT_EQ(got, c.spans) << c.what;
  }
}

TEST(VideoSpans, AStartIsTheNearestFrame) {
  EXPECT_EQ(VideoTickOf(0, 30), 0);
  EXPECT_EQ(VideoTickOf(1, 30), 0);  // 0.3 frames
  EXPECT_EQ(VideoTickOf(2, 30), 1);  // 0.6 frames
  // Halves round up: 5 * 10 / 100 is 0.5, giving tick 1.
  EXPECT_EQ(VideoTickOf(5, 10), 1);  // exactly half a frame
  EXPECT_EQ(VideoTickOf(123, 100), 123);
  EXPECT_EQ(VideoTickOf(100 * 3600 * 24, 60), 60 * 3600 * 24);
}

}  // namespace
}  // namespace pirukado
