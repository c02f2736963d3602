#include "core/score/song_edit.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/audio/song_decoder.h"
#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

Error SongFileError(ErrorKind kind, const std::string& path, std::int64_t size = 0) {
  ErrorInfo info;
  info.kind = kind;
  info.path = path;
  info.value = size;
  info.high = std::int64_t(kMaxSongFileBytes);
  return Error(std::move(info));
}

}  // namespace

Song ReadSongFile(const std::string& path) {
  return *ReadSongFileUnlessStopped(path, {});
}

std::optional<Song> ReadSongFileUnlessStopped(const std::string& path,
                                              const std::function<bool(double)>& progress) {
  InputFile file(path);
  // One allocation of what the file holds, not a doubling series: a song may be most of a
  // gigabyte. One byte more than allowed tells a file that is too large without reading
  // all of it.
  const std::size_t limit = std::size_t(kMaxSongFileBytes) + 1;
  struct stat st {};
  const std::size_t expected =
      ::fstat(file.Descriptor(), &st) == 0 && st.st_size > 0 ? std::size_t(st.st_size) : 0;
  // Room for one byte past the end, so that finding the end moves nothing.
  const std::size_t room = std::min(expected + 1, limit);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(room);
  // Reading is most of the work; the check that the song plays takes the last part.
  constexpr double kReadingShare = 0.9;
  constexpr std::size_t kChunk = std::size_t(1) << 22;
  while (bytes.size() < limit) {
    std::size_t step = std::min(limit - bytes.size(), kChunk);
    if (bytes.size() < room) step = std::min(step, room - bytes.size());
    if (!file.ReadMore(bytes, step)) break;
    if (progress && expected > 0 &&
        !progress(kReadingShare * std::min(1.0, double(bytes.size()) / double(expected)))) {
      return std::nullopt;
    }
  }
  if (bytes.empty()) throw SongFileError(ErrorKind::EmptySong, path);
  if (bytes.size() > kMaxSongFileBytes) {
    const std::int64_t size =
        ::stat(path.c_str(), &st) == 0 ? std::int64_t(st.st_size) : std::int64_t(bytes.size());
    throw SongFileError(ErrorKind::SongTooLarge, path, size);
  }
  // A file that does not play is refused here, before it can become part of the score.
  { const SongDecoder probe(bytes.data(), bytes.size(), path); }
  if (progress && !progress(1.0)) return std::nullopt;
  Song song;
  const std::size_t slash = path.find_last_of('/');
  song.name = slash == std::string::npos ? path : path.substr(slash + 1);
  song.bytes = SharedBytes(std::move(bytes));
  return song;
}

void SetSong(Song& song, Song newSong) {
  newSong.offsetMs = 0;
  newSong.volumePercent = 100;
  newSong.beatsPerMinute = 0;
  newSong.beatOffsetMs = 0;
  song = std::move(newSong);
}

void RemoveSong(Song& song) {
  song = Song{};
}

void SetSongOffset(Song& song, std::int64_t offsetMs) {
  if (offsetMs < -kMaxSongOffsetMs || offsetMs > kMaxSongOffsetMs) {
    throw Error::OutOfRange(Quantity::SongOffset, offsetMs, -kMaxSongOffsetMs, kMaxSongOffsetMs);
  }
  song.offsetMs = offsetMs;
}

void SetSongVolume(Song& song, int volumePercent) {
  if (volumePercent < 0 || volumePercent > kMaxSongVolumePercent) {
    throw Error::OutOfRange(Quantity::SongVolume, volumePercent, 0, kMaxSongVolumePercent);
  }
  song.volumePercent = volumePercent;
}

std::int64_t SongTimeAfterStart(const Song& song) {
  const SongDecoder decoder(song.bytes.data(), song.bytes.size(), song.name);
  return decoder.Format().durationMs - song.offsetMs;
}

}  // namespace pirukado
