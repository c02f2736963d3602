#include "core/playback/playback.h"

#include <gtest/gtest.h>

namespace pirukado {
namespace {

struct Step {
  int frame;
  std::int64_t waitMs;
  friend bool operator==(const Step&, const Step&) = default;
};

void PrintTo(const Step& s, std::ostream* os) {
  *os << "{frame " << s.frame << ", " << s.waitMs << " ms}";
}

// Runs `count` steps the way the window's timer does: show, wait, advance.
std::vector<Step> Play(PlaybackStepper& stepper, const FrameWaits& waits, bool reverse, int count) {
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i) {
    steps.push_back({stepper.FrameToShow(reverse), stepper.WaitMs(waits)});
    stepper.Advance();
  }
  return steps;
}

// Actions only in frames 0 and 7 (of different tracks); frame k waits k + 1 hundredths.
struct PlaybackStepperTest : ::testing::Test {
  void SetUp() override {
    score[0].used[0] = 1;
    score[3].used[7] = 1;
    score[4].used[9] = 0;  // an emptied cell counts for nothing
    for (int f = 0; f < kFrameCount; ++f) waits[f] = f + 1;
  }
  Score score{};
  FrameWaits waits{};
};

TEST_F(PlaybackStepperTest, ResetFindsTheLastUsedFrameAndStartsAtZero) {
  PlaybackStepper stepper;
  stepper.Seek(3);
  stepper.Reset(score);
  EXPECT_EQ(stepper.LastUsedFrame(), 7);
  EXPECT_EQ(stepper.PlayPosition(), 0);

  // Edits between two openings are seen by the next reset.
  score[1].used[12] = 1;
  stepper.Reset(score);
  EXPECT_EQ(stepper.LastUsedFrame(), 12);
}

TEST_F(PlaybackStepperTest, ForwardShowsEightStepsThenWraps) {
  PlaybackStepper stepper;
  stepper.Reset(score);
  const std::vector<Step> expected = {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50},
                                      {5, 60}, {6, 70}, {7, 80}, {0, 10}, {1, 20}};
  EXPECT_EQ(Play(stepper, waits, false, 10), expected);
}

TEST_F(PlaybackStepperTest, ReverseUndrawsWithTheWaitsOfTheSteps) {
  PlaybackStepper stepper;
  stepper.Reset(score);
  // Frame 7 - k is shown for FrameWaits[k] x 10 ms.
  const std::vector<Step> expected = {{7, 10}, {6, 20}, {5, 30}, {4, 40}, {3, 50},
                                      {2, 60}, {1, 70}, {0, 80}, {7, 10}};
  EXPECT_EQ(Play(stepper, waits, true, 9), expected);
}

TEST_F(PlaybackStepperTest, SeekContinuesFromTheChosenStep) {
  PlaybackStepper stepper;
  stepper.Reset(score);
  Play(stepper, waits, false, 2);
  stepper.Seek(5);
  EXPECT_EQ(stepper.PlayPosition(), 5);
  EXPECT_EQ(Play(stepper, waits, false, 4),
            (std::vector<Step>{{5, 60}, {6, 70}, {7, 80}, {0, 10}}));
  stepper.Seek(6);
  EXPECT_EQ(Play(stepper, waits, true, 3), (std::vector<Step>{{1, 70}, {0, 80}, {7, 10}}));
  // A position beyond the range is kept within 0..LastUsedFrame.
  stepper.Seek(40);
  EXPECT_EQ(stepper.PlayPosition(), 7);
  stepper.Seek(-3);
  EXPECT_EQ(stepper.PlayPosition(), 0);
}

TEST(PlaybackStepper, EmptyScoreRepeatsFrameZero) {
  Score score{};
  FrameWaits waits{};
  waits[0] = 25;
  waits[1] = 99;
  PlaybackStepper stepper;
  stepper.Reset(score);
  EXPECT_EQ(stepper.LastUsedFrame(), 0);
  const std::vector<Step> expected = {{0, 250}, {0, 250}, {0, 250}};
  EXPECT_EQ(Play(stepper, waits, false, 3), expected);
  EXPECT_EQ(Play(stepper, waits, true, 2), (std::vector<Step>{{0, 250}, {0, 250}}));
}

TEST(PlaybackStepper, LoadedWaitsOutsideTheUsualRange) {
  Score score{};
  score[2].used[kLastFrame] = 1;
  FrameWaits waits{};
  waits[0] = -5;
  waits[1] = 2147483647;
  PlaybackStepper stepper;
  stepper.Reset(score);
  EXPECT_EQ(stepper.LastUsedFrame(), kLastFrame);
  // A step without a wait lasts the pace, as browsers play a GIF delay of 0.
  EXPECT_EQ(stepper.WaitMs(waits), 100);
  EXPECT_EQ(stepper.WaitMs(waits, 3), 30);
  stepper.Advance();
  EXPECT_EQ(stepper.WaitMs(waits), 21474836470LL);
}

TEST(PlaybackClientSize, AtLeast300By240) {
  EXPECT_EQ(PlaybackClientSize(100, 80), (ClientSize{300, 240}));
  EXPECT_EQ(PlaybackClientSize(640, 480), (ClientSize{660, 540}));
  EXPECT_EQ(PlaybackClientSize(280, 180), (ClientSize{300, 240}));
  EXPECT_EQ(PlaybackClientSize(281, 181), (ClientSize{301, 241}));
}

}  // namespace
}  // namespace pirukado
