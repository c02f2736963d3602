/*
 * Turns the song player's clock, polled by a short timer, into a frame number and a fraction of
 * that frame's span. Start() works out the frame start times, shows the first picture and then
 * starts the sound. From there Follow() picks the frames by the clock, except in tap timing, where
 * Tap() picks them and Follow() only moves the marker. Reaching the end stops the polling but
 * leaves the rest set up until Stop(), which also hands over the taps. Single-frame slices share
 * the same player, so they are refused during playback.
 */
#include "ui/audio/in_place_playback.h"

#include <QTimer>
#include <algorithm>

#include "core/playback/step_times.h"
#include "core/render/frame_pictures.h"
#include "ui/audio/song_player.h"

namespace pirukado {

namespace {

// How often the song's clock is read: well inside the 20 ms a frame may be off.
constexpr int kFollowMilliseconds = 4;
// A frame's slice of the song, heard while moving through the frames, lasts at most this.
constexpr std::int64_t kLongestSliceMs = 3000;

}  // namespace

InPlacePlayback::InPlacePlayback(QObject* parent) : QObject(parent) {
  player_ = new SongPlayer(this);
  player_->setObjectName("inPlaceSongPlayer");
  clock_ = new QTimer(this);
  clock_->setTimerType(Qt::PreciseTimer);
  clock_->setInterval(kFollowMilliseconds);
  connect(clock_, &QTimer::timeout, this, &InPlacePlayback::Follow);
  sliceEnd_ = new QTimer(this);
  sliceEnd_->setSingleShot(true);
  sliceEnd_->setTimerType(Qt::PreciseTimer);
  connect(sliceEnd_, &QTimer::timeout, this, [this] {
    if (!playing_) player_->Stop();
  });
  connect(player_, &SongPlayer::soundUnavailable, this, &InPlacePlayback::soundUnavailable);
}

InPlacePlayback::~InPlacePlayback() = default;

void InPlacePlayback::Start(const Document& doc, int first, int last, int zeroWaitPace, Taps taps) {
  Stop();
  doc_ = &doc;
  first_ = std::clamp(first, 0, kLastFrame);
  last_ = std::clamp(last, first_, kLastFrame);
  taps_ = taps;
  tapsMs_.clear();
  starts_ = StepStartTimes(doc.frameWaits, last_, zeroWaitPace);
  songOffsetMs_ = doc.song.Present() ? doc.song.offsetMs : 0;
  // Forward only: nothing is kept for stepping back.
  pictures_ = std::make_unique<FramePictures>(doc, FramePictures::StepBack::Redraw);
  // Start times are hundredths of a second, hence the 10: with an offset of 500 ms and a frame
  // starting at 24, the song starts at 740 ms.
  startSongMs_ = songOffsetMs_ + starts_[std::size_t(first_)] * 10;
  player_->SetSong(doc.song);
  playing_ = true;
  // No frame matches -1, so ShowFrame() draws even when the last playback ended on this same
  // frame. Drawing comes before Play(), so it uses up no song time.
  shownFrame_ = -1;
  ShowFrame(first_, 0.0);
  player_->Play(startSongMs_);
  clock_->start();
}

InPlacePlayback::Result InPlacePlayback::Stop() {
  Result result;
  result.taps = taps_;
  result.first = first_;
  result.startSongMs = startSongMs_;
  result.tapsMs = std::move(tapsMs_);
  tapsMs_.clear();
  clock_->stop();
  sliceEnd_->stop();
  player_->Stop();
  playing_ = false;
  taps_ = Taps::None;
  pictures_.reset();
  doc_ = nullptr;
  return result;
}

void InPlacePlayback::Tap() {
  if (!playing_ || taps_ == Taps::None) return;
  const std::int64_t now = player_->PositionMs();
  // A tap before the playing began, or twice at one moment, is no new frame.
  if (now <= startSongMs_ || (!tapsMs_.empty() && now <= tapsMs_.back())) return;
  tapsMs_.push_back(now);
  if (taps_ != Taps::Frames) return;
  // With first_ 4 and last_ 6, the first tap shows frame 5, the second 6, and the third ends the
  // playback.
  const int next = first_ + int(tapsMs_.size());
  if (next > last_) {
    clock_->stop();
    emit reachedEnd();
    return;
  }
  ShowFrame(next, 0.0);
}

void InPlacePlayback::PlayFrameSlice(const Document& doc, int frame, int zeroWaitPace) {
  if (playing_ || !doc.song.Present()) return;
  frame = std::clamp(frame, 0, kLastFrame);
  const std::vector<std::int64_t> starts = StepStartTimes(doc.frameWaits, frame, zeroWaitPace);
  const std::int64_t from = doc.song.offsetMs + starts[std::size_t(frame)] * 10;
  // A wait of 500 hundredths would be 5000 ms and is cut to 3000.
  const std::int64_t length =
      std::min((starts[std::size_t(frame) + 1] - starts[std::size_t(frame)]) * 10, kLongestSliceMs);
  player_->SetSong(doc.song);
  player_->Play(from);
  sliceEnd_->start(int(length));
}

const Image& InPlacePlayback::Picture() const {
  static const Image kNone;
  return pictures_ ? pictures_->Picture() : kNone;
}

void InPlacePlayback::Follow() {
  if (!playing_) return;
  const std::int64_t ms = player_->PositionMs() - songOffsetMs_;
  if (taps_ == Taps::Frames) {
    // The taps choose the frames; the clock only moves the marker through the frame.
    const std::int64_t since =
        player_->PositionMs() - (tapsMs_.empty() ? startSongMs_ : tapsMs_.back());
    // At least 1, since a frame without length would otherwise divide by zero below.
    const std::int64_t span = std::max<std::int64_t>(
        (starts_[std::size_t(shownFrame_) + 1] - starts_[std::size_t(shownFrame_)]) * 10, 1);
    emit frameReached(shownFrame_, std::clamp(double(since) / double(span), 0.0, 1.0));
    return;
  }
  // The last entry is the end of last_, not the start of a frame.
  if (ms >= starts_.back() * 10) {
    clock_->stop();
    emit reachedEnd();
    return;
  }
  const int frame = std::max(StepAtMilliseconds(starts_, ms), first_);
  const std::int64_t begins = starts_[std::size_t(frame)] * 10;
  const std::int64_t span =
      std::max<std::int64_t>(starts_[std::size_t(frame) + 1] * 10 - begins, 1);
  ShowFrame(frame, std::clamp(double(ms - begins) / double(span), 0.0, 1.0));
}

void InPlacePlayback::ShowFrame(int frame, double fraction) {
  // Polls within one frame skip the drawing and only report the new fraction.
  if (frame != shownFrame_ && pictures_) {
    pictures_->Show(frame);
    shownFrame_ = frame;
  }
  emit frameReached(frame, fraction);
}

}  // namespace pirukado
