#pragma once

#include <cstdint>
#include <string>

#include "core/score/document.h"
#include "core/score/song.h"

namespace pirukado {

// The largest song file a score takes: a song is held whole, once, and stored in the score
// file as it is. Ten hours of MP3 at 320 kbit/s fit.
constexpr std::uint64_t kMaxSongFileBytes = std::uint64_t(2) << 30;

// Reads a song file whole, named by its file name without the folder. Throws Error
// (CannotOpen, CannotRead, IsFolder, NotRegularFile, EmptySong, SongTooLarge).
Song ReadSongFile(const std::string& path);

// The song commands. Each changes only the document's song; the caller records the step.
// A new song starts at frame 0 at its own loudness, with no beat.
void SetSong(Document& doc, Song song);
void RemoveSong(Document& doc);
// Throws Error (ValueOutOfRange) outside +-kMaxSongOffsetMs and 0..kMaxSongVolumePercent.
void SetSongOffset(Document& doc, std::int64_t offsetMs);
void SetSongVolume(Document& doc, int volumePercent);

}  // namespace pirukado
