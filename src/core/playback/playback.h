#pragma once

#include <cstdint>

#include "core/playback/step_times.h"
#include "core/score/score.h"

namespace pirukado {

// The test window's playback as a stepper without a clock: the window's timer asks which
// frame to show and how long to wait, then advances. Steps run 0..LastUsedFrame and wrap.
class PlaybackStepper {
 public:
  // Position 0 and the last frame that holds an action in any track (0 for an empty score).
  void Reset(const Score& score);

  int LastUsedFrame() const { return lastUsedFrame_; }
  int PlayPosition() const { return playPosition_; }

  // The frame drawn at the current step: the step itself, or counted back from the last
  // used frame when playing in reverse.
  int FrameToShow(bool reverse) const;

  // How long the current step stays on screen, in milliseconds: StepDuration x 10, so a
  // step without a wait lasts the pace, as in every export. The wait belongs to the step,
  // not to the frame shown, so reversed playback pairs frame LastUsedFrame - k with
  // FrameWaits[k].
  std::int64_t WaitMs(const FrameWaits& waits, int zeroWaitPace = kDefaultZeroWaitPace) const;

  // The next step; past LastUsedFrame playback starts again at 0.
  void Advance();

  // Jumps to a step (a scroll-bar move), kept within 0..LastUsedFrame.
  void Seek(int position);

 private:
  int lastUsedFrame_ = 0;
  int playPosition_ = 0;
};

// The playback window's client area for a picture: width + 20 but at least 300, height +
// 60 but at least 240.
struct ClientSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ClientSize&, const ClientSize&) = default;
};
ClientSize PlaybackClientSize(int pictureWidth, int pictureHeight);

}  // namespace pirukado
