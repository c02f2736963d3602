#include "ui/audio/song_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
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
// Decoded before the output starts, so that it never begins with a gap.
constexpr std::size_t kPrefillFrames = kRate / 4;
// How long a reading of the output's lag counts towards the clock.
constexpr std::int64_t kLagWindowUs = 300000;
constexpr std::size_t kChunkFrames = 1024;

}  // namespace

// The song as 16-bit stereo at 48 kHz for the audio output, decoded ahead by a worker
// thread. Silence comes before the song when it starts at a negative time, and after its
// end, so the output (and with it the clock) keeps running.
class SongStream : public QIODevice {
 public:
  SongStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name,
             std::int64_t startMs, int volumePercent)
      : bytes_(std::move(bytes)), volume_(float(std::clamp(volumePercent, 0, 200)) / 100.0f) {
    if (startMs < 0) leadingSilence_ = std::int64_t(-startMs) * kRate / 1000;
    if (bytes_ && !bytes_->empty()) {
      try {
        decoder_ = std::make_unique<SongDecoder>(bytes_->data(), bytes_->size(), std::move(name));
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
    open(QIODevice::ReadOnly);
  }

  ~SongStream() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return std::int64_t(kAheadFrames * kChannels * 2) + QIODevice::bytesAvailable();
  }

  // Frames the output took that the song could not fill in time.
  std::int64_t PaddedFrames() const { return padded_.load(); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const std::size_t wanted = std::size_t(maxSize) / (kChannels * 2);
    auto* out = reinterpret_cast<std::int16_t*>(data);
    std::size_t given = 0;
    {
      std::lock_guard lock(mutex_);
      const std::size_t have = std::min(wanted, buffered_.size() / kChannels);
      for (std::size_t i = 0; i < have * kChannels; ++i) {
        const float v = std::clamp(buffered_[i] * volume_, -1.0f, 1.0f);
        out[i] = std::int16_t(std::lround(v * 32767.0f));
      }
      buffered_.erase(buffered_.begin(), buffered_.begin() + std::ptrdiff_t(have * kChannels));
      given = have;
    }
    wake_.notify_all();
    if (given < wanted) {
      // The worker fell behind: silence now, and the clock knows the song did not move.
      std::memset(out + given * kChannels, 0, (wanted - given) * kChannels * 2);
      if (!ended_.load()) padded_ += std::int64_t(wanted - given);
    }
    return qint64(wanted * kChannels * 2);
  }

  qint64 writeData(const char*, qint64) override { return -1; }

 private:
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

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::unique_ptr<SongDecoder> decoder_;
  float volume_ = 1.0f;
  std::int64_t leadingSilence_ = 0;  // only the worker touches it after the start
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<float> buffered_;
  bool stop_ = false;
  std::atomic<bool> ended_{false};
  std::atomic<std::int64_t> padded_{0};
  std::thread worker_;
};

SongPlayer::SongPlayer(QObject* parent) : QObject(parent) {}

SongPlayer::~SongPlayer() {
  Stop();
}

void SongPlayer::SetSong(const Song& song) {
  Stop();
  if (song.Present()) {
    bytes_ = std::make_shared<const std::vector<std::uint8_t>>(song.bytes);
  } else {
    bytes_.reset();
  }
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

void SongPlayer::Play(std::int64_t songMs) {
  Stop();
  startMs_ = songMs;
  lags_.clear();
  lastPositionUs_ = 0;
  playing_ = true;
  wallClock_.start();
  if (!bytes_ || silent_) return;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    GoSilent(tr("音を出す装置がないため、音なしで再生します。"));
    return;
  }
  QAudioFormat format;
  format.setSampleRate(kRate);
  format.setChannelCount(kChannels);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) {
    GoSilent(tr("音を出す装置がこの音声形式を受け付けないため、音なしで再生します。"));
    return;
  }
  stream_ = std::make_unique<SongStream>(bytes_, name_, songMs, volumePercent_);
  sink_ = new QAudioSink(device, format, this);
  // Short enough that stopping is heard at once, long enough not to break up.
  sink_->setBufferSize(kRate * kChannels * 2 / 10);
  sink_->start(stream_.get());
  if (sink_->error() != QAudio::NoError) {
    Stop();
    playing_ = true;
    wallClock_.start();
    GoSilent(tr("音を出せないため、音なしで再生します。"));
    return;
  }
  wallClock_.start();
}

void SongPlayer::Stop() {
  playing_ = false;
  if (sink_ != nullptr) {
    sink_->stop();
    delete sink_;
    sink_ = nullptr;
  }
  stream_.reset();
}

std::int64_t SongPlayer::PositionMs() const {
  if (!playing_) return startMs_;
  const std::int64_t wallUs = wallClock_.nsecsElapsed() / 1000;
  if (sink_ == nullptr || stream_ == nullptr) return startMs_ + wallUs / 1000;
  // What the output has played, less what the song could not fill in time.
  const std::int64_t padUs = stream_->PaddedFrames() * 1000000 / kRate;
  const std::int64_t playedUs = std::max<std::int64_t>(sink_->processedUSecs() - padUs, 0);
  if (playedUs == 0) {
    lags_.clear();  // not started yet: the song waits at its start
    return startMs_;
  }
  lags_.emplace_back(wallUs, wallUs - playedUs);
  while (!lags_.empty() && lags_.front().first < wallUs - kLagWindowUs) lags_.pop_front();
  std::int64_t lag = wallUs - playedUs;
  for (const auto& reading : lags_) lag = std::min(lag, reading.second);
  lastPositionUs_ = std::max(lastPositionUs_, wallUs - lag);
  return startMs_ + lastPositionUs_ / 1000;
}

}  // namespace pirukado
