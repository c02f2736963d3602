#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/common/error.h"
#include "core/common/picture_limits.h"

namespace pirukado {

// The checks a BMP or JPEG file passes before any decoder sees it: the size from the
// headers against the picture limits, and the data against what the headers promise, so
// that a picture costs what its size says and a damaged file is refused rather than
// decoded into a wrong picture. `name` is the file name errors give.

// What the headers say about the picture.
struct PictureHeader {
  int width = 0;
  int height = 0;
  // BMP pixels packed into 16 or 32 bits: the red, green and blue masks; all 0 otherwise.
  std::array<std::uint32_t, 3> masks{};
};

// The fields of the BMP headers (Windows BMP documentation: a 14-byte file header, then a
// 12-byte OS/2 core header or a 16..124-byte info header).
struct BmpFields {
  std::uint32_t offBits = 0;
  std::uint32_t infoSize = 0;
  long long width = 0;
  long long height = 0;  // made positive; a negative height marks rows stored top-down
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
};

// Throws Error (DamagedPicture) for headers cut short or of an unknown kind.
BmpFields ReadBmpFields(std::span<const std::uint8_t> bytes, const std::string& name);

// How many bytes of the file a reader of this BMP can use: the headers and every pixel
// row, or for run-length data the most that runs of one pixel each, with every row ended,
// can take. More of a file is never read.
std::uint64_t BmpBytesNeeded(const BmpFields& fields);

// Reads the size from the BMP headers and checks the file whole: the size against the
// limits, the pixel data's offset against the headers and palette, every promised row
// present, run-length runs held to their rows and ending only when the picture is full or
// its end is marked, and every palette index inside the palette. Throws Error
// (DamagedPicture, PictureTooLarge) naming the file.
PictureHeader CheckBmp(std::span<const std::uint8_t> bytes, const std::string& name);

// Walks the JPEG markers (ITU-T T.81, annex B) from SOI to EOI: takes the size from the
// start-of-frame segment, counts the scans and what they code, and refuses a file that ends
// before its EOI marker (which the decoder would pad silently with grey), one with more
// than kMaxJpegScans scans, and one whose scans do not code every part of the picture.
// Bytes still being read (complete false) that end early ask for more instead.
struct JpegWalk {
  bool needMore = false;  // the bytes end before EOI and more of the file may follow
  PictureHeader header;
  std::uint64_t samples = 0;  // width x height x components once the frame header is read
  std::size_t end = 0;        // just past EOI
};
JpegWalk WalkJpeg(std::span<const std::uint8_t> bytes, const std::string& name, bool complete);

// The most bytes a JPEG of the walk's frame may take: room for metadata (profiles,
// thumbnails) and scan data of a few bytes a sample, far beyond what any encoder writes.
// A file still longer is refused (TooMuchData) before more of it is read.
std::uint64_t JpegBytesAllowed(const JpegWalk& walk);

// The size of the whole canvas a picture file declares in its first bytes, where the
// format has one that a decoder allocates before anything else: a PNG's header, a GIF's
// logical screen (not its first image, which may be far smaller), a WebP's canvas. Nothing
// for other formats or bytes too short to tell.
struct DeclaredSize {
  FileFormat format = FileFormat::None;
  long long width = 0;
  long long height = 0;
};
std::optional<DeclaredSize> DeclaredCanvasSize(std::span<const std::uint8_t> start);

}  // namespace pirukado
