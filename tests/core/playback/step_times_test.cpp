/*
 * Checks the running start times built from the waits, in hundredths of a second, and the lookup
 * that turns milliseconds back into a step.
 */
#include "core/playback/step_times.h"

#include <gtest/gtest.h>

namespace pirukado {
namespace {

FrameWaits Waits(std::initializer_list<std::int32_t> first) {
  FrameWaits waits{};
  std::copy(first.begin(), first.end(), waits.begin());
  return waits;
}

TEST(StepStartTimes, StepsWithoutAWaitTakeThePace) {
  // Both 0 and -5 count as no wait: with the default pace step 1 lasts 10 (100 to 110) and step 3
  // too (410 to 420). The sixth entry is the end of step 4.
  const FrameWaits waits = Waits({100, 0, 300, -5, 7});
  EXPECT_EQ(StepStartTimes(waits, 4), (std::vector<std::int64_t>{0, 100, 110, 410, 420, 427}));
  EXPECT_EQ(StepStartTimes(waits, 4, 0), (std::vector<std::int64_t>{0, 100, 100, 400, 400, 407}));
  EXPECT_EQ(StepStartTimes(waits, 4, -3), StepStartTimes(waits, 4, 0));
  EXPECT_EQ(StepStartTimes(waits, 1, 25), (std::vector<std::int64_t>{0, 100, 125}));
}

TEST(StepStartTimes, LastStepIsHeldToTheScore) {
  FrameWaits waits{};
  waits.fill(2);
  const auto all = StepStartTimes(waits, 10000);
  ASSERT_EQ(all.size(), std::size_t(kFrameCount) + 1);
  EXPECT_EQ(all.back(), 2 * kFrameCount);
  // A negative last step counts as 0, which leaves the start and end of step 0.
  EXPECT_EQ(StepStartTimes(waits, -4), (std::vector<std::int64_t>{0, 2}));
}

TEST(StepAtMilliseconds, FindsTheStepWhoseSpanHoldsTheTime) {
  const auto starts = StepStartTimes(Waits({100, 0, 300}), 2);  // 0, 100, 110, 410
  const struct {
    std::int64_t ms;
    int step;
  } cases[] = {{-50, 0},  {0, 0},    {999, 0},  {1000, 1}, {1099, 1},
               {1100, 2}, {4099, 2}, {4100, 2}, {99999, 2}};
  for (const auto& c : cases) EXPECT_EQ(StepAtMilliseconds(starts, c.ms), c.step) << c.ms;
  // A zero-length step is never the one shown.
  const auto withEmpty = StepStartTimes(Waits({100, 0, 300}), 2, 0);  // 0, 100, 100, 400
  EXPECT_EQ(StepAtMilliseconds(withEmpty, 1000), 2);
  // Without any starts the answer falls back to step 0.
  EXPECT_EQ(StepAtMilliseconds({}, 5), 0);
}

}  // namespace
}  // namespace pirukado
