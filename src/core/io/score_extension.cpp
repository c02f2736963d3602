/*
 * Writes and reads the optional block of checksummed chunks after the plain score: pictures as
 * PNG, and a song with its settings. The writer hands the pieces to a sink in file order, and the
 * reader pulls them through a callback that may return fewer bytes than asked at the end of the
 * file. Restored parts go to ScoreExtras and lost ones to a ScoreFileNote, which can be put into
 * an English sentence. The parts mask in the header is what tells a part that was lost from one
 * that was never stored. A failed checksum costs only its own chunk, as the length still leads to
 * the next one.
 */
#include "core/io/score_extension.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/common/error.h"
#include "core/export/png_encoder.h"
#include "core/io/png_decoder.h"

namespace pirukado {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'P', 'K', 'D', 'X', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkHeadSize = 12;  // type and u64 length
// The fields ahead of the name: offset 8, volume 4, beats per minute 8, beat offset 8 and name
// length 4 bytes.
constexpr std::size_t kSongInfoFixedSize = 32;
// The writer cuts names to this and the reader refuses longer ones, so lowering it would make
// songs in existing files unreadable.
constexpr std::size_t kMaxSongNameBytes = 4096;
// Far beyond any name and numbers the song info holds; a longer one is damage.
constexpr std::uint64_t kMaxSongInfoSize = 1 << 16;

using Type = std::array<char, 4>;
constexpr Type kBackgroundChunk = {'B', 'G', 'N', 'D'};
constexpr Type kPenPictureChunk = {'P', 'E', 'N', 'P'};
constexpr Type kMaskChunk = {'M', 'A', 'S', 'K'};
constexpr Type kSongChunk = {'S', 'O', 'N', 'G'};
constexpr Type kSongInfoChunk = {'S', 'G', 'N', 'F'};
constexpr Type kEndChunk = {'E', 'N', 'D', '!'};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
// Reads up to 8 bytes, lowest first: 2C 01 gives 300. The caller must have checked that the bytes
// are there.
std::uint64_t GetLe(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t(p[i]) << (8 * i);
  return v;
}

// Takes a running CRC, so calls can be chained: the CRC of one piece passed on with the next
// equals the CRC of both joined.
std::uint32_t Crc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  // zlib takes at most 4 GB at a time.
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), std::size_t(1) << 30);
    crc = std::uint32_t(crc32(crc, bytes.data(), uInt(n)));
    bytes = bytes.subspan(n);
  }
  return crc;
}
std::uint32_t CrcStart() {
  return std::uint32_t(crc32(0, nullptr, 0));
}

// The order and widths here must match the fixed offsets in ParseSongInfo; new fields can only go
// after the name.
std::vector<std::uint8_t> SongInfo(const Song& song) {
  std::vector<std::uint8_t> out;
  PutU64(out, std::uint64_t(song.offsetMs));
  PutU32(out, std::uint32_t(song.volumePercent));
  PutU64(out, std::bit_cast<std::uint64_t>(song.beatsPerMinute));
  PutU64(out, std::uint64_t(song.beatOffsetMs));
  // ParseSongInfo rejects the whole chunk for an overlong name, so it is shortened here instead of
  // losing the song.
  const std::size_t nameSize = std::min(song.name.size(), kMaxSongNameBytes);
  PutU32(out, std::uint32_t(nameSize));
  out.insert(out.end(), song.name.begin(), song.name.begin() + std::ptrdiff_t(nameSize));
  return out;
}

// The settings of a song from its info chunk; nullopt for values no song can have. Bytes
// past the known fields are a later minor version's and are skipped.
std::optional<Song> ParseSongInfo(const std::vector<std::uint8_t>& data) {
  if (data.size() < kSongInfoFixedSize) return std::nullopt;
  Song song;
  song.offsetMs = std::int64_t(GetLe(&data[0], 8));
  // Goes through int32 to bring the sign back: a stored FFFFFFFF becomes -1 and fails the range
  // check below.
  const std::int64_t volume = std::int32_t(GetLe(&data[8], 4));
  song.beatsPerMinute = std::bit_cast<double>(GetLe(&data[12], 8));
  song.beatOffsetMs = std::int64_t(GetLe(&data[20], 8));
  const std::uint64_t nameSize = GetLe(&data[28], 4);
  // The size check at the top keeps this subtraction from wrapping.
  if (nameSize > kMaxSongNameBytes || data.size() - kSongInfoFixedSize < nameSize) {
    return std::nullopt;
  }
  if (volume < 0 || volume > kMaxSongVolumePercent) return std::nullopt;
  if (song.offsetMs < -kMaxSongOffsetMs || song.offsetMs > kMaxSongOffsetMs) return std::nullopt;
  if (song.beatOffsetMs < -kMaxSongOffsetMs || song.beatOffsetMs > kMaxSongOffsetMs) {
    return std::nullopt;
  }
  // NaN would pass both comparisons, so it has to be caught by isfinite. Zero is accepted.
  if (!std::isfinite(song.beatsPerMinute) || song.beatsPerMinute < 0 ||
      song.beatsPerMinute > 10000) {
    return std::nullopt;
  }
  song.volumePercent = int(volume);
  song.name.assign(reinterpret_cast<const char*>(&data[kSongInfoFixedSize]), nameSize);
  return song;
}

// Expects a single StoredPart bit; a combination of bits gives an empty string.
const char* PartName(unsigned part) {
  switch (part) {
    case kStoredBackground:
      return "the background picture";
    case kStoredPenPicture:
      return "the pen picture";
    case kStoredMask:
      return "the mask";
    case kStoredSong:
      return "the song";
    default:
      return "";
  }
}

// The texts complete the sentence EnglishText builds, so they start in lower case and carry no
// full stop.
const char* ReasonText(LeftOutReason reason) {
  switch (reason) {
    case LeftOutReason::CutShort:
      return "the file is cut short";
    case LeftOutReason::Damaged:
      return "that part of the file is damaged";
    case LeftOutReason::BadHeader:
      return "the block that holds them is damaged";
    case LeftOutReason::NewerVersion:
      return "a newer version of pirukado wrote them";
    case LeftOutReason::PictureFailed:
      return "a stored picture cannot be read";
    case LeftOutReason::None:
      break;
  }
  return "they cannot be read";
}

}  // namespace

// With leftOut = 5 and reason Damaged the result is "The score was loaded, but the background
// picture and the mask were left out: that part of the file is damaged."
std::string EnglishText(const ScoreFileNote& note) {
  if (!note.Any()) return {};
  std::string what;
  bool several = true;
  if (note.unknownParts) {
    what = "the pictures and the song stored after it";
  } else {
    std::vector<const char*> names;
    // Walks the bits 1, 2, 4 and 8. A part added above the song needs this bound raised, or it
    // would be lost without being named.
    for (unsigned part = 1; part <= kStoredSong; part <<= 1) {
      if (note.leftOut & part) names.push_back(PartName(part));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Three names are joined as "a, b and c".
      if (i > 0) what += i + 1 == names.size() ? " and " : ", ";
      what += names[i];
    }
    several = names.size() > 1;
  }
  return "The score was loaded, but " + what + (several ? " were" : " was") +
         " left out: " + ReasonText(note.reason) + ".";
}

unsigned ScoreExtras::Parts() const {
  return (background ? kStoredBackground : 0u) | (penPicture ? kStoredPenPicture : 0u) |
         (mask ? kStoredMask : 0u) | (song.Present() ? kStoredSong : 0u);
}

void WriteScoreExtension(const Image* background, const Image* penPicture, const Image* mask,
                         const Song& song,
                         const std::function<void(std::span<const std::uint8_t>)>& sink) {
  const unsigned parts = (background ? kStoredBackground : 0u) |
                         (penPicture ? kStoredPenPicture : 0u) | (mask ? kStoredMask : 0u) |
                         (song.Present() ? kStoredSong : 0u);
  // Without parts not even a header is written, so the file stays a plain score.
  if (parts == 0) return;
  std::vector<std::uint8_t> head(kMagic.begin(), kMagic.end());
  PutU16(head, kScoreExtensionMajor);
  PutU16(head, kScoreExtensionMinor);
  PutU32(head, parts);
  // The CRC is computed before PutU32 appends to head, so it covers just the 16 bytes so far; with
  // it the header is 20 bytes long.
  PutU32(head, Crc(CrcStart(), head));
  sink(head);

  // The head and tail are locals of this call, so the sink must use or copy a span before it
  // returns.
  auto chunk = [&](const Type& type, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> chunkHead(type.begin(), type.end());
    PutU64(chunkHead, data.size());
    std::vector<std::uint8_t> tail;
    // Type and length are included, so a chunk whose head was altered does not pass as intact.
    PutU32(tail, Crc(Crc(CrcStart(), chunkHead), data));
    sink(chunkHead);
    if (!data.empty()) sink(data);
    sink(tail);
  };
  auto picture = [&](const Type& type, const Image* image) {
    if (image) chunk(type, EncodePng(*image));
  };
  picture(kBackgroundChunk, background);
  picture(kPenPictureChunk, penPicture);
  picture(kMaskChunk, mask);
  if (song.Present()) {
    // The reader joins the two song chunks after its loop and accepts them in either order.
    chunk(kSongInfoChunk, SongInfo(song));
    chunk(kSongChunk, song.bytes.Span());
  }
  // Lets the reader tell a complete block from one that was cut off between two chunks.
  chunk(kEndChunk, {});
}

std::vector<std::uint8_t> EncodeScoreExtension(const ScoreExtras& extras) {
  std::vector<std::uint8_t> out;
  auto at = [](const std::optional<Image>& image) { return image ? &*image : nullptr; };
  WriteScoreExtension(
      at(extras.background), at(extras.penPicture), at(extras.mask), extras.song,
      [&](std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
  return out;
}

ScoreExtras ReadScoreExtension(const BlockReader& read, int width, int height, ScoreFileNote& note,
                               const std::string& path) {
  note = {};
  ScoreExtras extras;
  std::vector<std::uint8_t> head;
  read(head, kScoreExtensionHeaderSize);
  // Not our block: older versions ignore whatever follows the score, and so do we.
  if (head.size() < 4 || !std::equal(kMagic.begin(), kMagic.begin() + 4, head.begin())) {
    return extras;
  }
  // Parts add up, but the first reason is kept, since the note has room for only one.
  auto leaveOut = [&](unsigned parts, LeftOutReason reason) {
    note.leftOut |= parts;
    if (note.reason == LeftOutReason::None) note.reason = reason;
  };
  if (head.size() < kScoreExtensionHeaderSize) {
    note.unknownParts = true;
    note.reason = LeftOutReason::CutShort;
    return extras;
  }
  if (!std::equal(kMagic.begin(), kMagic.end(), head.begin()) ||
      Crc(CrcStart(), std::span(head).first(16)) != GetLe(&head[16], 4)) {
    note.unknownParts = true;
    note.reason = LeftOutReason::BadHeader;
    return extras;
  }
  // Bits without a StoredPart name are dropped, so parts added by a later minor version are not
  // reported as missing.
  const unsigned expected = unsigned(GetLe(&head[12], 4)) & kAllStoredParts;
  const unsigned major = unsigned(GetLe(&head[8], 2));
  // The header's CRC has passed, so for a newer major version the parts mask can still name what
  // was stored.
  if (major != kScoreExtensionMajor) {
    if (major > kScoreExtensionMajor) {
      leaveOut(expected, LeftOutReason::NewerVersion);
    } else {
      note.unknownParts = true;
      note.reason = LeftOutReason::BadHeader;
    }
    return extras;
  }

  unsigned restored = 0;
  // A song needs both its bytes and its info, so they are gathered here and joined only after the
  // loop.
  std::vector<std::uint8_t> songBytes;
  bool songBytesRead = false;
  std::optional<Song> songInfo;
  bool songFailed = false;
  bool ended = false;
  while (!ended) {
    std::vector<std::uint8_t> chunkHead;
    read(chunkHead, kChunkHeadSize);
    // Leaving the loop by break keeps ended false, which turns parts still missing into CutShort
    // below.
    if (chunkHead.size() < kChunkHeadSize) break;
    Type type;
    std::memcpy(type.data(), chunkHead.data(), 4);
    const std::uint64_t length = GetLe(&chunkHead[4], 8);
    const bool known = type == kBackgroundChunk || type == kPenPictureChunk || type == kMaskChunk ||
                       type == kSongChunk || type == kSongInfoChunk || type == kEndChunk;
    std::vector<std::uint8_t> data;
    // Only known chunks of a possible length are loaded whole. An oversized song info or an end
    // chunk with data takes the skipping path, and such an end chunk does not close the block.
    if (known && !(type == kSongInfoChunk && length > kMaxSongInfoSize) &&
        !(type == kEndChunk && length != 0)) {
      // Past this limit no vector could hold the data; below it the cast to size_t loses nothing.
      if (length > std::uint64_t(std::numeric_limits<std::ptrdiff_t>::max())) break;
      read(data, std::size_t(length));
      if (data.size() < length) break;
    } else {
      // Skipped a piece at a time, so an unknown chunk costs no memory.
      std::uint64_t left = length;
      std::vector<std::uint8_t> scrap;
      while (left > 0) {
        scrap.clear();
        const std::size_t step = std::size_t(std::min<std::uint64_t>(left, 1 << 20));
        read(scrap, step);
        if (scrap.size() < step) break;
        left -= step;
      }
      if (left > 0) break;
      std::vector<std::uint8_t> crc;
      // Read only to reach the next chunk and not compared. If damage to the type made a known
      // chunk unknown, its part shows up as missing after the loop.
      read(crc, 4);
      if (crc.size() < 4) break;
      // A known chunk of an impossible length is damage: its part is left out.
      if (type == kSongInfoChunk) songFailed = true;
      continue;
    }
    std::vector<std::uint8_t> crc;
    read(crc, 4);
    if (crc.size() < 4) break;
    const bool intact = Crc(Crc(CrcStart(), chunkHead), data) == GetLe(crc.data(), 4);
    auto part = type == kBackgroundChunk   ? kStoredBackground
                : type == kPenPictureChunk ? kStoredPenPicture
                : type == kMaskChunk       ? kStoredMask
                : type == kEndChunk        ? 0u
                                           : kStoredSong;
    if (!intact) {
      // This stays set: a later intact song chunk does not bring the song back, whereas a later
      // intact picture does replace a damaged one.
      if (part == kStoredSong) songFailed = true;
      // A damaged end chunk has no part to name. Reading goes on, and the missing end matters only
      // if a part is missing too.
      if (part != 0) leaveOut(part, LeftOutReason::Damaged);
      continue;
    }
    if (type == kEndChunk) {
      ended = true;
    } else if (type == kSongChunk) {
      // The first intact song chunk wins; repeats are read but dropped.
      if (!songBytesRead) songBytes = std::move(data);
      songBytesRead = true;
    } else if (type == kSongInfoChunk) {
      if (!songInfo) songInfo = ParseSongInfo(data);
      if (!songInfo) songFailed = true;
    } else if ((restored & part) == 0) {
      // Reached only while this picture has not been restored, so a repeat is decoded only if the
      // earlier copies failed.
      std::optional<Image>& into = part == kStoredBackground   ? extras.background
                                   : part == kStoredPenPicture ? extras.penPicture
                                                               : extras.mask;
      try {
        into = DecodePng(data, path, PictureSource::ScoreFile);
        // The background is the picture the score stands on: it has the score's size.
        if (part == kStoredBackground && (into->Width() != width || into->Height() != height)) {
          into.reset();
        }
      } catch (const Error& e) {
        // Running out of memory says nothing about the file, so it goes to the caller. Other
        // errors, including a picture over the size limits, cost only this part.
        if (e.Kind() == ErrorKind::OutOfMemory) throw;
      }
      // Empty both after a failed decode and after a background of the wrong size.
      if (into) {
        restored |= part;
      } else {
        leaveOut(part, LeftOutReason::PictureFailed);
      }
    }
  }
  if (songFailed) leaveOut(kStoredSong, LeftOutReason::Damaged);
  // A song chunk without bytes counts as no song, matching the convention in ScoreExtras.
  if (!songFailed && songBytesRead && songInfo && !songBytes.empty()) {
    // The settings come first, because assigning the whole Song also replaces its bytes.
    extras.song = std::move(*songInfo);
    extras.song.bytes = SharedBytes(std::move(songBytes));
    restored |= kStoredSong;
  }
  // Parts promised by the header but neither restored nor already named: expected 11, restored 1
  // and left out 2 leave 8, the song.
  const unsigned missing = expected & ~restored & ~note.leftOut;
  if (missing != 0) leaveOut(missing, ended ? LeftOutReason::Damaged : LeftOutReason::CutShort);
  // A part named as lost is never also restored.
  note.leftOut &= ~restored;
  // A failed picture may have been restored from a later copy; the reason is then cleared so that
  // the note equals an empty one.
  if (note.leftOut == 0 && !note.unknownParts) note.reason = LeftOutReason::None;
  return extras;
}

ScoreExtras DecodeScoreExtension(std::span<const std::uint8_t> block, int width, int height,
                                 ScoreFileNote& note) {
  std::size_t at = 0;
  auto read = [&](std::vector<std::uint8_t>& into, std::size_t n) {
    // at never passes the end of the block, so the subtraction cannot wrap, and a request past the
    // end just yields fewer bytes.
    const std::size_t take = std::min(n, block.size() - at);
    into.insert(into.end(), block.begin() + std::ptrdiff_t(at),
                block.begin() + std::ptrdiff_t(at + take));
    at += take;
  };
  return ReadScoreExtension(read, width, height, note);
}

}  // namespace pirukado
