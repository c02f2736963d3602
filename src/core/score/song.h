#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pirukado {

// The sound track of a drawing song: the song file's own bytes, never re-encoded, and where
// and how loudly it plays against the frames.
struct Song {
  // The file as it was opened; empty when the score has no song.
  std::vector<std::uint8_t> bytes;
  // The file's name without its folder, shown to the user and used for the song's format.
  std::string name;
  // Where frame 0 starts in the song, in milliseconds; negative when the drawing starts
  // before the song.
  std::int64_t offsetMs = 0;
  // The song's loudness in percent of the file's own, 0 to 200.
  int volumePercent = 100;
  // The beat found by tap tempo or set by the user; 0 beats per minute when none is known.
  double beatsPerMinute = 0.0;
  // Where the first beat falls in the song, in milliseconds.
  std::int64_t beatOffsetMs = 0;

  bool Present() const { return !bytes.empty(); }
};

}  // namespace pirukado
