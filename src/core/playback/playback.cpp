/*
 * Walks a play position through a score while the caller keeps the time; Reset must run first, as
 * wrapping, seeking and reversing rely on the last used frame it stores.
 */
#include "core/playback/playback.h"

#include <algorithm>

namespace pirukado {

void PlaybackStepper::Reset(const Score& score) {
  lastUsedFrame_ = pirukado::LastUsedFrame(score);
  playPosition_ = 0;
}

int PlaybackStepper::FrameToShow(bool reverse) const {
  // With last used frame 5, position 2 shows frame 3 in reverse.
  return reverse ? lastUsedFrame_ - playPosition_ : playPosition_;
}

std::int64_t PlaybackStepper::WaitMs(const FrameWaits& waits, int zeroWaitPace) const {
  return StepDuration(waits, playPosition_, zeroWaitPace) * 10;
}

void PlaybackStepper::Advance() {
  ++playPosition_;
  if (playPosition_ > lastUsedFrame_) playPosition_ = 0;
}

void PlaybackStepper::Seek(int position) {
  playPosition_ = std::clamp(position, 0, lastUsedFrame_);
}

ClientSize PlaybackClientSize(int pictureWidth, int pictureHeight) {
  return ClientSize{std::max(pictureWidth + 20, 300), std::max(pictureHeight + 60, 240)};
}

}  // namespace pirukado
