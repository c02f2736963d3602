#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pirukado {

// What a song file holds, as its decoder reports it.
struct SongFormat {
  int sampleRate = 0;  // samples per second per channel
  int channels = 0;
  // The song's length in milliseconds as its file declares it (or as the decoder estimates
  // it); 0 when neither knows.
  std::int64_t durationMs = 0;
  // The codec's short name, such as "mp3" or "flac".
  std::string codec;
};

// Decodes a song from its file's bytes, as a stream: whatever the song's length, only a few
// packets are held at a time. The bytes stay the caller's and must outlive the decoder.
// Samples come out as interleaved floats, at the file's own rate and channels or, when
// asked, resampled and mixed to another rate and channel count.
//
// Song time 0 is the first sample the file plays (encoder delay and padding already taken
// off). Every error is a pirukado::Error: NotAudio, SongCutShort or SongWithoutSamples.
class SongDecoder {
 public:
  // Opens the song and checks that it plays from start to end; the name is only for errors.
  SongDecoder(const std::uint8_t* bytes, std::size_t size, std::string name);
  ~SongDecoder();
  SongDecoder(const SongDecoder&) = delete;
  SongDecoder& operator=(const SongDecoder&) = delete;

  const SongFormat& Format() const;

  // The rate and channel count that Read() gives; 0 keeps the file's own. Mixing down
  // follows the usual downmix of the file's channel layout. Resets the position to 0.
  void SetOutput(int sampleRate, int channels);
  int OutputRate() const;
  int OutputChannels() const;

  // Moves to the given time (clamped at 0): the next Read() starts with the sample at that
  // time, to the sample. A time past the end leaves nothing to read.
  void SeekMilliseconds(std::int64_t milliseconds);
  void SeekSample(std::int64_t outputSample);

  // Reads up to maxFrames frames (one sample per output channel each) into out; returns how
  // many were read, 0 only at the end of the song.
  std::size_t Read(float* out, std::size_t maxFrames);

  // The output sample that the next Read() starts with.
  std::int64_t Position() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The song's outline for drawing: the lowest and highest sample of all channels in each
// block of blockMs milliseconds, scaled to -32767 .. 32767.
struct WaveformSummary {
  int blockMs = 10;
  std::int64_t durationMs = 0;  // the decoded length
  std::vector<std::int16_t> low;
  std::vector<std::int16_t> high;
};

// Decodes the whole song once, as a stream, into its summary. progress gets the fraction
// done from 0 to 1 now and then; when it returns false the pass stops and a summary without
// blocks comes back.
WaveformSummary SummarizeWaveform(const std::uint8_t* bytes, std::size_t size,
                                  const std::string& name, int blockMs = 10,
                                  const std::function<bool(double)>& progress = {});

}  // namespace pirukado
