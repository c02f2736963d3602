#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/picture/image.h"
#include "core/score/song.h"

namespace pirukado {

// The block a score file carries after its fixed 89,518 bytes, which older readers ignore:
//
//   magic    8 bytes  "PKDX" CR LF SUB LF (a text-mode copy or a cut file shows at once)
//   version  u16 major, u16 minor: a reader reads every minor of its own major
//   parts    u32      which parts the writer stored (StoredPart bits), so that a reader can
//                     say what a damaged block has lost
//   crc      u32      CRC-32 of the 16 bytes above
//   chunks   each: type (4 ASCII bytes), u64 length, data, u32 CRC-32 of type, length and
//            data; a chunk of a type the reader does not know is skipped
//   "END!"   a chunk of length 0 closes the block
//
// All numbers are little-endian, as in the score before it. Chunks: "BGND" background,
// "PENP" pen picture, "MASK" mask (each a PNG file), "SONG" the song file's own bytes,
// "SGNF" the song's name, offset, volume and beat.
constexpr std::uint16_t kScoreExtensionMajor = 1;
constexpr std::uint16_t kScoreExtensionMinor = 0;
constexpr std::size_t kScoreExtensionHeaderSize = 20;

// The parts a score file can hold beyond the plain score.
enum StoredPart : unsigned {
  kStoredBackground = 1u << 0,
  kStoredPenPicture = 1u << 1,
  kStoredMask = 1u << 2,
  kStoredSong = 1u << 3,
  kAllStoredParts = (1u << 4) - 1,
};

// Why stored parts were left out.
enum class LeftOutReason {
  None,
  CutShort,       // the file ends inside the block
  Damaged,        // a chunk fails its CRC check or holds impossible values
  BadHeader,      // the block's own header is damaged: what it held cannot be known
  NewerVersion,   // a later version of the program wrote a block this one cannot read
  PictureFailed,  // a stored picture is damaged or larger than pictures may be
};

// What loading a score file left out. The score itself always loads; this says, in one
// sentence, which of the stored parts did not.
struct ScoreFileNote {
  unsigned leftOut = 0;  // StoredPart bits
  // The header could not say which parts there were: "everything stored after the score".
  bool unknownParts = false;
  LeftOutReason reason = LeftOutReason::None;
  bool Any() const { return unknownParts || leftOut != 0; }
  friend bool operator==(const ScoreFileNote&, const ScoreFileNote&) = default;
};

// The note as one English sentence, as the batch tool prints it.
std::string EnglishText(const ScoreFileNote& note);

// The parts beyond the plain score.
struct ScoreExtras {
  std::optional<Image> background;
  std::optional<Image> penPicture;
  std::optional<Image> mask;
  Song song;  // empty bytes: none
  unsigned Parts() const;
};

// Gives the block's bytes in pieces, in order, to a sink; a song is passed as it is held,
// never copied. Null pictures and a song without bytes are not stored; nothing is given
// when there are no parts.
void WriteScoreExtension(const Image* background, const Image* penPicture, const Image* mask,
                         const Song& song,
                         const std::function<void(std::span<const std::uint8_t>)>& sink);
std::vector<std::uint8_t> EncodeScoreExtension(const ScoreExtras& extras);

// Appends up to n more bytes of the block to the vector; fewer only at the end of the file.
using BlockReader = std::function<void(std::vector<std::uint8_t>& into, std::size_t n)>;

// Reads the block that follows a plain score whose picture is width x height. Never
// throws for damage: what cannot be read is left out and named in `note`. A tail that does
// not begin with the magic is not ours and is ignored, as older versions ignore it.
// Throws only Error CannotRead (from the reader) and OutOfMemory.
ScoreExtras ReadScoreExtension(const BlockReader& read, int width, int height, ScoreFileNote& note,
                               const std::string& path = {});
ScoreExtras DecodeScoreExtension(std::span<const std::uint8_t> block, int width, int height,
                                 ScoreFileNote& note);

}  // namespace pirukado
