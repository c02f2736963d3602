#include "ui/audio/song_player.h"

#include <pulse/pulseaudio.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "core/audio/song_decoder.h"
#include "core/common/error.h"
#include "core/score/song.h"

namespace pirukado {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
// How far the worker decodes ahead of the output.
constexpr std::size_t kAheadFrames = kRate / 2;
// Decoded before the output starts: more than the server asks for at first (its buffer,
// below), so that the sound never begins with a gap.
constexpr std::size_t kPrefillFrames = kRate * 2 / 5;
constexpr std::size_t kChunkFrames = 1024;
// What the sound server holds ahead of the output (it may grant less). The window's thread
// plays no part in feeding it; it has to outlast the moments when a busy machine runs
// neither the feeding thread nor the server (100 ms was seen to run dry).
constexpr std::uint64_t kServerBufferUs = 300000;
// How often the server is asked where the output is, so the clock follows it closely also
// when the output has fallen silent for want of sound.
constexpr std::int64_t kTimingUpdateUs = 40000;
// How long the sound server may take to answer before playback goes on without sound.
constexpr int kConnectTimeoutMs = 3000;

}  // namespace

// The song as 16-bit stereo at 48 kHz for the audio output, decoded ahead by a worker
// thread. Silence comes before the song when it starts at a negative time, and after its
// end, so the output (and with it the clock) keeps running.
class SongStream {
 public:
  SongStream(SharedBytes bytes, std::string name, std::int64_t startMs, int volumePercent)
      : bytes_(std::move(bytes)), volume_(float(std::clamp(volumePercent, 0, 200)) / 100.0f) {
    if (startMs < 0) leadingSilence_ = std::int64_t(-startMs) * kRate / 1000;
    if (!bytes_.empty()) {
      try {
        decoder_ = std::make_unique<SongDecoder>(bytes_.data(), bytes_.size(), std::move(name));
        decoder_->SetOutput(kRate, kChannels);
        decoder_->SeekMilliseconds(std::max<std::int64_t>(startMs, 0));
      } catch (const std::exception&) {
        decoder_.reset();  // plays as silence; the song was checked when it was set
      }
    }
    // A little decoded before the output asks, then the rest in the worker.
    while (buffered_.size() < kPrefillFrames * kChannels && DecodeChunk()) {
    }
    worker_ = std::thread([this] { Work(); });
  }
  SongStream(const SongStream&) = delete;
  SongStream& operator=(const SongStream&) = delete;

  ~SongStream() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  // Fills `frames` frames of the output; where the worker has fallen behind, with silence
  // that the song's clock does not count.
  void Fill(std::int16_t* out, std::size_t frames) {
    std::size_t given = 0;
    {
      std::lock_guard lock(mutex_);
      given = std::min(frames, buffered_.size() / kChannels);
      for (std::size_t i = 0; i < given * kChannels; ++i) {
        const float v = std::clamp(buffered_[i] * volume_, -1.0f, 1.0f);
        out[i] = std::int16_t(std::lround(v * 32767.0f));
      }
      buffered_.erase(buffered_.begin(), buffered_.begin() + std::ptrdiff_t(given * kChannels));
      if (given < frames && !ended_.load()) {
        const std::int64_t at = filled_ + std::int64_t(given);
        if (!gaps_.empty() && gaps_.back().at + gaps_.back().frames == at) {
          gaps_.back().frames += std::int64_t(frames - given);
        } else {
          gaps_.push_back({at, std::int64_t(frames - given)});
        }
      }
      filled_ += std::int64_t(frames);
    }
    wake_.notify_all();
    std::memset(out + given * kChannels, 0, (frames - given) * kChannels * 2);
  }

  // How many of the first `outputFrames` frames of the output were the song, not gaps.
  std::int64_t SongFramesIn(std::int64_t outputFrames) const {
    std::lock_guard lock(mutex_);
    std::int64_t song = outputFrames;
    for (const Gap& gap : gaps_) {
      if (gap.at >= outputFrames) break;
      song -= std::min(gap.frames, outputFrames - gap.at);
    }
    return std::max<std::int64_t>(song, 0);
  }

 private:
  struct Gap {
    std::int64_t at;  // in frames of the output
    std::int64_t frames;
  };

  // Adds a chunk of the song (or silence around it) to the buffer; false when nothing more
  // will come but silence.
  bool DecodeChunk() {
    float chunk[kChunkFrames * kChannels];
    std::size_t got = 0;
    if (leadingSilence_ > 0) {
      got = std::size_t(std::min<std::int64_t>(leadingSilence_, kChunkFrames));
      std::fill(chunk, chunk + got * kChannels, 0.0f);
      leadingSilence_ -= std::int64_t(got);
    } else if (decoder_ && !ended_.load()) {
      try {
        got = decoder_->Read(chunk, kChunkFrames);
      } catch (const std::exception&) {
        got = 0;
      }
    }
    if (got == 0) {
      ended_ = true;
      return false;
    }
    std::lock_guard lock(mutex_);
    buffered_.insert(buffered_.end(), chunk, chunk + got * kChannels);
    return true;
  }

  void Work() {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || buffered_.size() < kAheadFrames * kChannels; });
        if (stop_) return;
      }
      if (!DecodeChunk()) {
        // After the end the output plays silence; the worker waits to be stopped.
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_; });
        return;
      }
    }
  }

  SharedBytes bytes_;  // held while the decoder reads them
  std::unique_ptr<SongDecoder> decoder_;
  float volume_ = 1.0f;
  std::int64_t leadingSilence_ = 0;  // only the worker touches it after the start
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<float> buffered_;
  std::int64_t filled_ = 0;  // frames given to the output
  std::vector<Gap> gaps_;
  bool stop_ = false;
  std::atomic<bool> ended_{false};
  std::thread worker_;
};

namespace {

// Called on the server connection's thread when the server wants more sound: the song's
// next frames, straight from the decoded buffer.
void OnWritable(pa_stream* sound, std::size_t bytes, void* songStream) {
  auto* stream = static_cast<SongStream*>(songStream);
  constexpr std::size_t kFrameBytes = kChannels * 2;
  while (bytes >= kFrameBytes) {
    void* data = nullptr;
    std::size_t size = bytes;
    if (pa_stream_begin_write(sound, &data, &size) < 0 || data == nullptr) return;
    size = std::min(size, bytes) / kFrameBytes * kFrameBytes;
    if (size == 0) {
      pa_stream_cancel_write(sound);
      return;
    }
    stream->Fill(static_cast<std::int16_t*>(data), size / kFrameBytes);
    if (pa_stream_write(sound, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    bytes -= size;
  }
}

// Asks the server where the output is, now and then, so that the clock does not run on by
// itself for long (the library's own requests thin out to one in 1.5 s), also not while the
// output waits for sound.
void OnTimingTick(pa_mainloop_api*, pa_time_event* tick, const struct timeval*, void* sound) {
  auto* stream = static_cast<pa_stream*>(sound);
  if (pa_stream_get_state(stream) != PA_STREAM_READY) return;
  if (pa_operation* o = pa_stream_update_timing_info(stream, nullptr, nullptr)) {
    pa_operation_unref(o);
  }
  pa_context_rttime_restart(pa_stream_get_context(stream), tick,
                            pa_rtclock_now() + kTimingUpdateUs);
}

}  // namespace

SongPlayer::SongPlayer(QObject* parent) : QObject(parent) {}

SongPlayer::~SongPlayer() {
  Stop();
  Disconnect();
}

void SongPlayer::SetSong(const Song& song) {
  Stop();
  bytes_ = song.bytes;
  name_ = song.name;
  volumePercent_ = song.volumePercent;
}

void SongPlayer::GoSilent(const QString& reason) {
  silent_ = true;
  if (!toldSilent_) {
    toldSilent_ = true;
    emit soundUnavailable(reason);
  }
}

bool SongPlayer::Connect() {
  if (context_ != nullptr) {
    pa_threaded_mainloop_lock(loop_);
    const bool ready = pa_context_get_state(context_) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(loop_);
    if (ready) return true;
    Disconnect();  // the server went away; try it afresh
  }
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) return false;
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "pirukado");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "pirukado");
  context_ =
      pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "pirukado", properties);
  pa_proplist_free(properties);
  if (context_ == nullptr) {
    Disconnect();
    return false;
  }
  // Never starts a sound server of its own: without one, playback goes on silent.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0) {
    Disconnect();
    return false;
  }
  QElapsedTimer waited;
  waited.start();
  pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
  for (;;) {
    pa_threaded_mainloop_lock(loop_);
    state = pa_context_get_state(context_);
    pa_threaded_mainloop_unlock(loop_);
    if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
    if (waited.elapsed() > kConnectTimeoutMs) break;
    QThread::msleep(2);
  }
  if (state != PA_CONTEXT_READY) {
    Disconnect();
    return false;
  }
  return true;
}

void SongPlayer::Disconnect() {
  StopSound();
  if (loop_ != nullptr) pa_threaded_mainloop_stop(loop_);
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  if (loop_ != nullptr) {
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
  }
}

SongPlayer::SoundStart SongPlayer::StartSound() {
  const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, kRate, kChannels};
  pa_threaded_mainloop_lock(loop_);
  sound_ = pa_stream_new(context_, name_.empty() ? "song" : name_.c_str(), &sampleFormat, nullptr);
  if (sound_ == nullptr) {
    pa_threaded_mainloop_unlock(loop_);
    return SoundStart::kFormatRefused;
  }
  pa_stream_set_write_callback(sound_, OnWritable, stream_.get());
  pa_buffer_attr buffer;
  buffer.maxlength = std::uint32_t(-1);
  buffer.tlength = std::uint32_t(pa_usec_to_bytes(kServerBufferUs, &sampleFormat));
  buffer.prebuf = std::uint32_t(-1);
  buffer.minreq = std::uint32_t(-1);
  buffer.fragsize = std::uint32_t(-1);
  // The server's own clock, interpolated between its reports and with the output's latency
  // taken off, is the time heard.
  const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                       PA_STREAM_ADJUST_LATENCY);
  const bool asked =
      pa_stream_connect_playback(sound_, nullptr, &buffer, flags, nullptr, nullptr) >= 0;
  pa_threaded_mainloop_unlock(loop_);
  pa_stream_state_t state = asked ? PA_STREAM_CREATING : PA_STREAM_FAILED;
  QElapsedTimer waited;
  waited.start();
  while (state == PA_STREAM_CREATING && waited.elapsed() <= kConnectTimeoutMs) {
    QThread::usleep(500);
    pa_threaded_mainloop_lock(loop_);
    state = pa_stream_get_state(sound_);
    pa_threaded_mainloop_unlock(loop_);
  }
  if (state != PA_STREAM_READY) {
    // A server that does not answer is left, with whatever it may still do with the sound.
    Disconnect();
    return SoundStart::kFailed;
  }
  pa_threaded_mainloop_lock(loop_);
  timingTick_ =
      pa_context_rttime_new(context_, pa_rtclock_now() + kTimingUpdateUs, OnTimingTick, sound_);
  pa_threaded_mainloop_unlock(loop_);
  return SoundStart::kPlaying;
}

void SongPlayer::StopSound() {
  if (sound_ == nullptr) return;
  pa_threaded_mainloop_lock(loop_);
  if (timingTick_ != nullptr) {
    pa_threaded_mainloop_get_api(loop_)->time_free(timingTick_);
    timingTick_ = nullptr;
  }
  pa_stream_set_write_callback(sound_, nullptr, nullptr);
  // Dropped at once: what the server still holds is not played.
  if (pa_stream_get_state(sound_) == PA_STREAM_READY) pa_stream_disconnect(sound_);
  pa_stream_unref(sound_);
  sound_ = nullptr;
  pa_threaded_mainloop_unlock(loop_);
}

void SongPlayer::Play(std::int64_t songMs) {
  Stop();
  startMs_ = songMs;
  lastPlayedUs_ = 0;
  soundLost_ = false;
  playing_ = true;
  wallClock_.start();
  if (bytes_.empty() || silent_) return;
  if (!Connect()) {
    GoSilent(tr("音を出す装置がないため、音なしで再生します。"));
    return;
  }
  stream_ = std::make_unique<SongStream>(bytes_, name_, songMs, volumePercent_);
  switch (StartSound()) {
    case SoundStart::kPlaying:
      break;
    case SoundStart::kFormatRefused:
      stream_.reset();
      GoSilent(tr("音を出す装置がこの音声形式を受け付けないため、音なしで再生します。"));
      return;
    case SoundStart::kFailed:
      stream_.reset();
      GoSilent(tr("音を出せないため、音なしで再生します。"));
      return;
  }
  wallClock_.start();
}

void SongPlayer::Stop() {
  playing_ = false;
  StopSound();
  stream_.reset();
}

std::int64_t SongPlayer::PositionMs() const {
  if (!playing_) return startMs_;
  const std::int64_t wallUs = wallClock_.nsecsElapsed() / 1000;
  if (sound_ == nullptr || stream_ == nullptr) return startMs_ + wallUs / 1000;
  if (!soundLost_) {
    pa_usec_t heardUs = 0;
    pa_threaded_mainloop_lock(loop_);
    const bool ok = pa_stream_get_state(sound_) == PA_STREAM_READY;
    const int got = ok ? pa_stream_get_time(sound_, &heardUs) : -1;
    pa_threaded_mainloop_unlock(loop_);
    if (!ok) {
      // The server stopped playing: the wall clock carries on from what was heard.
      soundLost_ = true;
      lostAtWallUs_ = wallUs;
    } else if (got >= 0) {
      // What the output has played, less the gaps where the song was not ready in time.
      const std::int64_t frames = std::int64_t(heardUs) * kRate / 1000000;
      const std::int64_t songUs = stream_->SongFramesIn(frames) * 1000000 / kRate;
      lastPlayedUs_ = std::max(lastPlayedUs_, songUs);
    }
    // Before the server's first report, the song waits at its start.
  }
  std::int64_t us = lastPlayedUs_;
  if (soundLost_) us += wallUs - lostAtWallUs_;
  return startMs_ + us / 1000;
}

}  // namespace pirukado
