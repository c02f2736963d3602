#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/score/song.h"

namespace pirukado {

// A song as a stream of samples: interleaved floats at the song's own rate and channels,
// read from its start. The video export reads it once, from start to end, so a song of any
// length costs only the reader's own buffers.
class SongSamples {
 public:
  virtual ~SongSamples() = default;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  // Fills the start of `interleaved` with whole sample frames (one sample per channel) and
  // returns how many frames it gave; 0 only at the end of the song. Throws Error when the
  // song cannot be decoded.
  virtual std::size_t Read(std::span<float> interleaved) = 0;
  // Leaves out the next `frames` sample frames; past the end, nothing is left to read.
  virtual void Skip(std::int64_t frames);
};

// The samples of the song, decoded from its file's bytes as they are read; the song must
// outlive them. Throws the decoder's errors (NotAudio, SongCutShort, SongWithoutSamples).
std::unique_ptr<SongSamples> OpenSongSamples(const Song& song);

// The song's part in a video: its samples, where the drawing starts in it and how loud.
struct VideoSong {
  SongSamples* samples = nullptr;  // none: a video without sound
  // Where frame 0 starts in the song, in milliseconds; negative when the drawing starts
  // first.
  long long offsetMs = 0;
  int volumePercent = 100;
};

}  // namespace pirukado
