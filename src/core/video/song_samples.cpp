/*
 * Streams a song's bytes through a SongDecoder, which keeps the read position, so each read goes
 * on where the last read or skip ended.
 */
#include "core/video/song_samples.h"

#include <vector>

#include "core/audio/song_decoder.h"

namespace pirukado {

namespace {

// The song decoded as it is read, at its own rate and channels.
class DecodedSong : public SongSamples {
 public:
  explicit DecodedSong(const Song& song)
      : decoder_(song.bytes.data(), song.bytes.size(), song.name) {}
  int SampleRate() const override { return decoder_.OutputRate(); }
  int Channels() const override { return decoder_.OutputChannels(); }
  std::size_t Read(std::span<float> interleaved) override {
    const auto channels = std::size_t(decoder_.OutputChannels());
    // The span counts single samples and the decoder takes frames: 8192 floats in stereo ask for
    // 4096 frames.
    return channels == 0 ? 0 : decoder_.Read(interleaved.data(), interleaved.size() / channels);
  }
  void Skip(std::int64_t frames) override { decoder_.SeekSample(decoder_.Position() + frames); }

 private:
  SongDecoder decoder_;
};

}  // namespace

void SongSamples::Skip(std::int64_t frames) {
  std::vector<float> buffer(4096 * std::size_t(std::max(Channels(), 1)));
  // Reads and drops blocks of at most 4096 frames: with full reads, skipping 10000 takes 4096,
  // 4096 and 1808.
  while (frames > 0) {
    const std::size_t want = std::size_t(std::min<std::int64_t>(frames, 4096));
    const std::size_t got =
        Read(std::span<float>(buffer.data(), want * std::size_t(std::max(Channels(), 1))));
    if (got == 0) return;
    frames -= std::int64_t(got);
  }
}

std::unique_ptr<SongSamples> OpenSongSamples(const Song& song) {
  return std::make_unique<DecodedSong>(song);
}

}  // namespace pirukado
