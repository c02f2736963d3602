#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/score/song.h"

namespace pirukado {

// The largest song file a score takes: a song is held whole, once, and stored in the score
// file as it is. Ten hours of MP3 at 320 kbit/s fit.
constexpr std::uint64_t kMaxSongFileBytes = std::uint64_t(2) << 30;

// Reads a song file whole, named by its file name without the folder. Throws Error
// (CannotOpen, CannotRead, IsFolder, NotRegularFile, EmptySong, SongTooLarge), and refuses a
// file that does not play (NotAudio, SongCutShort, SongWithoutSamples).
Song ReadSongFile(const std::string& path);
// The same, for a song that may take a while to read: progress gets the fraction done, 0
// to 1, after each few megabytes; when it returns false, reading stops and nothing comes
// back. Checking that the song plays comes last and is not stopped.
std::optional<Song> ReadSongFileUnlessStopped(const std::string& path,
                                              const std::function<bool(double)>& progress);

// The song commands. Each changes only the song (the document's, in the window, where the
// caller records the step). A new song starts at frame 0 at its own loudness, with no beat.
void SetSong(Song& song, Song newSong);
void RemoveSong(Song& song);
// Throws Error (ValueOutOfRange) outside +-kMaxSongOffsetMs and 0..kMaxSongVolumePercent,
// changing nothing.
void SetSongOffset(Song& song, std::int64_t offsetMs);
void SetSongVolume(Song& song, int volumePercent);

// How long the song plays after frame 1 starts, in milliseconds: its length less its offset
// (a negative offset, a song that starts after the drawing, adds to it). Reads the length
// from the song's own header. Throws the decoder's errors.
std::int64_t SongTimeAfterStart(const Song& song);

}  // namespace pirukado
