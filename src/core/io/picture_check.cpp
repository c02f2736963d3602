#include "core/io/picture_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/common/error.h"
#include "core/common/picture_limits.h"

namespace pirukado {

namespace {

[[noreturn]] void Damaged(const std::string& name, FileFormat format, PictureDamage damage,
                          std::int64_t value = 0) {
  throw Error::Damaged(name, format, damage, value);
}

void CheckSide(const std::string& name, long long width, long long height) {
  CheckPictureSize(PictureSource::File, name, width, height);
}

std::uint32_t U16LE(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8);
}
std::uint32_t U32LE(std::span<const std::uint8_t> b, std::size_t at) {
  return U16LE(b, at) | (U16LE(b, at + 2) << 16);
}
std::uint32_t U16BE(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t(b[at]) << 8) | std::uint32_t(b[at + 1]);
}

bool IsUncompressed(std::uint32_t compression) {
  // BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS
  return compression == 0 || compression == 3 || compression == 6;
}
bool IsRunLength(const BmpFields& f) {
  return (f.compression == 1 && f.bits == 8) || (f.compression == 2 && f.bits == 4);
}

// The palette entries a reader takes: the colours used, or every colour the pixel size
// can index when none is given; pictures of more than 8 bits have none.
std::uint32_t PaletteEntries(const BmpFields& f) {
  if (f.bits > 8) return 0;
  const std::uint32_t all = 1u << f.bits;
  return f.colorsUsed == 0 ? all : std::min<std::uint32_t>(f.colorsUsed, 256);
}

// Where the pixel data can start at the earliest: after the headers, the colour masks
// that follow a 40-byte header, and the palette.
std::uint64_t DataStartsAfter(const BmpFields& f) {
  std::uint64_t end = 14 + std::uint64_t(f.infoSize);
  if (f.infoSize == 40 && f.compression == 3) end += 12;
  if (f.infoSize == 40 && f.compression == 6) end += 16;
  end += std::uint64_t(PaletteEntries(f)) * (f.infoSize == 12 ? 3 : 4);
  return end;
}

[[noreturn]] void IndexPastPalette(const std::string& name, unsigned index) {
  Damaged(name, FileFormat::Bmp, PictureDamage::IndexPastPalette, index);
}

// Walks RLE8 or RLE4 runs (Windows BMP documentation: pairs of count and value; a count of
// 0 escapes to end of line, end of picture, a move, or a run of literal pixels padded to a
// 16-bit boundary) and refuses data that ends before the picture is full or its end is
// marked, runs and moves that leave their row or the picture, and palette indices past
// the palette. The decoder would otherwise leave the rest blank, cut the runs or paint
// black, and call it a picture.
void CheckRuns(std::span<const std::uint8_t> runs, const BmpFields& f, const std::string& name) {
  const bool four = f.bits == 4;
  const unsigned entries = PaletteEntries(f);
  auto checkIndex = [&](unsigned index) {
    if (index >= entries) IndexPastPalette(name, index);
  };
  // The indices of `count` pixels packed two to a byte (RLE4) or one to a byte (RLE8).
  auto checkPacked = [&](std::uint8_t value, unsigned count) {
    if (!four) {
      checkIndex(value);
      return;
    }
    checkIndex(value >> 4);
    if (count > 1) checkIndex(value & 0x0F);
  };
  long long x = 0;
  long long y = 0;
  std::size_t pos = 0;
  auto full = [&] { return y >= f.height || (y == f.height - 1 && x >= f.width); };
  auto pastRow = [&] { Damaged(name, FileFormat::Bmp, PictureDamage::RunPastRow); };
  while (!full()) {
    if (pos + 2 > runs.size()) Damaged(name, FileFormat::Bmp, PictureDamage::RunsEndEarly);
    const std::uint8_t count = runs[pos];
    const std::uint8_t value = runs[pos + 1];
    pos += 2;
    if (count > 0) {
      if (x + count > f.width) pastRow();
      checkPacked(value, count);
      x += count;
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture: the rest is left blank on purpose
      return;
    } else if (value == 2) {  // move right and down
      if (pos + 2 > runs.size()) Damaged(name, FileFormat::Bmp, PictureDamage::RunsEndEarly);
      x += runs[pos];
      y += runs[pos + 1];
      pos += 2;
      if (x > f.width || y > f.height) pastRow();
    } else {  // literal pixels
      if (x + value > f.width) pastRow();
      std::size_t bytes = four ? (std::size_t(value) + 1) / 2 : std::size_t(value);
      if (pos + bytes > runs.size()) Damaged(name, FileFormat::Bmp, PictureDamage::RunsEndEarly);
      for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned left = unsigned(value) - unsigned(i) * (four ? 2 : 1);
        checkPacked(runs[pos + i], left);
      }
      bytes = (bytes + 1) & ~std::size_t(1);
      pos += bytes;
      x += value;
    }
  }
}

// Every pixel of uncompressed rows of 1, 4 or 8 bits names an entry of the palette.
void CheckIndices(std::span<const std::uint8_t> b, const BmpFields& f, const std::string& name) {
  const unsigned entries = PaletteEntries(f);
  if (f.bits > 8 || entries >= (1u << f.bits)) return;
  const std::size_t stride = (std::size_t(f.width) * f.bits + 31) / 32 * 4;
  const int perByte = 8 / int(f.bits);
  const unsigned mask = (1u << f.bits) - 1;
  for (long long y = 0; y < f.height; ++y) {
    const std::uint8_t* row = b.data() + f.offBits + std::size_t(y) * stride;
    for (long long x = 0; x < f.width; ++x) {
      const std::uint8_t byte = row[x / perByte];
      const int shift = 8 - int(f.bits) * (int(x % perByte) + 1);
      const unsigned index = (byte >> shift) & mask;
      if (index >= entries) IndexPastPalette(name, index);
    }
  }
}

bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(std::uint8_t marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// Room for what a JPEG may carry besides its scans: colour profiles, thumbnails, notes.
constexpr std::uint64_t kJpegMetadataRoom = std::uint64_t(16) << 20;
// Scan data bytes a sample may take at most: far above the worst an encoder writes (noise
// at the best quality, byte-stuffed), far below what a file of empty scans can ask for;
// and room for the scans' own overhead in a tiny picture.
constexpr std::uint64_t kJpegBytesPerSample = 2;
constexpr std::uint64_t kJpegScanRoom = std::uint64_t(64) << 10;

}  // namespace

BmpFields ReadBmpFields(std::span<const std::uint8_t> b, const std::string& name) {
  constexpr FileFormat kKind = FileFormat::Bmp;
  if (b.size() < 18) Damaged(name, kKind, PictureDamage::CutShort);
  BmpFields f;
  f.offBits = U32LE(b, 10);
  f.infoSize = U32LE(b, 14);
  if (f.infoSize == 12) {
    if (b.size() < 14 + 12) Damaged(name, kKind, PictureDamage::CutShort);
    f.width = U16LE(b, 18);
    f.height = U16LE(b, 20);
    f.bits = U16LE(b, 24);
  } else if (f.infoSize >= 16 && f.infoSize <= 124) {
    if (b.size() < 14 + std::size_t(f.infoSize)) Damaged(name, kKind, PictureDamage::CutShort);
    f.width = std::int32_t(U32LE(b, 18));
    f.height = std::int32_t(U32LE(b, 22));
    f.bits = U16LE(b, 28);
    if (f.infoSize >= 20) f.compression = U32LE(b, 30);
    if (f.infoSize >= 36) f.colorsUsed = U32LE(b, 46);
  } else {
    Damaged(name, kKind, PictureDamage::UnknownHeader);
  }
  if (f.height < 0) f.height = -f.height;
  return f;
}

std::uint64_t BmpBytesNeeded(const BmpFields& f) {
  const std::uint64_t w = std::uint64_t(std::max(f.width, 1LL));
  const std::uint64_t h = std::uint64_t(std::max(f.height, 1LL));
  const std::uint64_t masks = 54 + 16;
  if (IsUncompressed(f.compression)) {
    const std::uint64_t stride = (w * f.bits + 31) / 32 * 4;
    return std::max<std::uint64_t>(masks, std::uint64_t(f.offBits) + stride * h);
  }
  if (IsRunLength(f)) return std::uint64_t(f.offBits) + 2 * w * h + 2 * h + 2;
  return std::uint64_t(f.offBits) + 1;
}

PictureHeader CheckBmp(std::span<const std::uint8_t> b, const std::string& name) {
  constexpr FileFormat kKind = FileFormat::Bmp;
  const BmpFields f = ReadBmpFields(b, name);
  if (f.width <= 0 || f.height <= 0) Damaged(name, kKind, PictureDamage::NoPixels);
  CheckSide(name, f.width, f.height);
  if (f.bits != 1 && f.bits != 4 && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) {
    Damaged(name, kKind, PictureDamage::BadBitsPerPixel, f.bits);
  }
  // A decoder reads the pixels from after the palette when the offset points before its
  // end: rows would be taken from the wrong place.
  if (f.offBits < DataStartsAfter(f)) {
    if (DataStartsAfter(f) > b.size()) Damaged(name, kKind, PictureDamage::CutShort);
    Damaged(name, kKind, PictureDamage::BadDataOffset, f.offBits);
  }
  if (IsUncompressed(f.compression)) {
    // Rows are padded to 4 bytes.
    const unsigned long long stride = ((unsigned long long)f.width * f.bits + 31) / 32 * 4;
    if ((unsigned long long)f.offBits + stride * (unsigned long long)f.height > b.size()) {
      Damaged(name, kKind, PictureDamage::CutShort);
    }
    CheckIndices(b, f, name);
  } else if (f.offBits >= b.size()) {
    Damaged(name, kKind, PictureDamage::CutShort);
  } else if (IsRunLength(f)) {
    CheckRuns(b.subspan(f.offBits), f, name);
  }
  PictureHeader header{int(f.width), int(f.height), {}};
  if (f.bits == 16 && f.compression == 0) header.masks = {0x7C00, 0x03E0, 0x001F};
  if ((f.bits == 16 || f.bits == 32) && (f.compression == 3 || f.compression == 6)) {
    // The masks follow a 40-byte header and sit at the same place inside longer ones.
    if (b.size() < 54 + 12) Damaged(name, kKind, PictureDamage::CutShort);
    header.masks = {U32LE(b, 54), U32LE(b, 58), U32LE(b, 62)};
  }
  return header;
}

std::uint64_t JpegBytesAllowed(const JpegWalk& walk) {
  return kJpegMetadataRoom + kJpegScanRoom + kJpegBytesPerSample * walk.samples;
}

JpegWalk WalkJpeg(std::span<const std::uint8_t> b, const std::string& name, bool complete) {
  constexpr FileFormat kKind = FileFormat::Jpeg;
  const std::size_t n = b.size();
  std::size_t pos = 2;
  JpegWalk walk;
  bool sized = false;
  bool progressive = false;
  int scans = 0;
  // The entropy-coded bytes of every scan so far, held to what the size can need: a file
  // of endless empty scan data is refused within its first kilobytes of it.
  std::uint64_t scanBytes = 0;
  auto countScanBytes = [&](std::size_t from, std::size_t to) {
    scanBytes += to - from;
    if (scanBytes > kJpegScanRoom + kJpegBytesPerSample * walk.samples) {
      Damaged(name, kKind, PictureDamage::TooMuchData);
    }
  };
  // What the scans code of each component: a bit per coefficient given at all, and
  // whether the DC coefficient got its last bit.
  struct Component {
    std::uint8_t id = 0;
    std::uint64_t coded = 0;
    bool dcDone = false;
  };
  std::vector<Component> components;
  auto checkLength = [&](std::size_t at) {
    if (at > JpegBytesAllowed(walk)) Damaged(name, kKind, PictureDamage::TooMuchData);
  };
  auto cut = [&] {
    checkLength(n);
    if (complete) Damaged(name, kKind, PictureDamage::CutShort);
    walk.needMore = true;
    return walk;
  };
  while (true) {
    // Stray bytes before a marker are skipped, as the decoder does.
    while (pos < n && b[pos] != 0xFF) ++pos;
    while (pos < n && b[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= n) return cut();
    const std::uint8_t marker = b[pos++];
    if (marker == 0xD9) break;                                           // EOI
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (pos + 2 > n) return cut();
    const std::size_t length = U16BE(b, pos);
    if (length < 2) Damaged(name, kKind, PictureDamage::BadSegmentLength);
    if (pos + length > n) return cut();
    if (IsStartOfFrame(marker) && !sized) {
      if (length < 8) Damaged(name, kKind, PictureDamage::BadSegmentLength);
      const int height = int(U16BE(b, pos + 3));
      const int width = int(U16BE(b, pos + 5));
      const std::size_t count = b[pos + 7];
      if (width == 0 || height == 0) Damaged(name, kKind, PictureDamage::NoPixels);
      CheckSide(name, width, height);
      if (count == 0 || length < 8 + 3 * count) {
        Damaged(name, kKind, PictureDamage::BadSegmentLength);
      }
      for (std::size_t c = 0; c < count; ++c) components.push_back({b[pos + 8 + 3 * c]});
      walk.header = PictureHeader{width, height, {}};
      walk.samples = std::uint64_t(width) * std::uint64_t(height) * count;
      progressive = IsProgressive(marker);
      sized = true;
    }
    if (marker == 0xDA) {
      if (!sized) Damaged(name, kKind, PictureDamage::NoFrameHeader);
      if (++scans > kMaxJpegScans) Damaged(name, kKind, PictureDamage::TooManyScans, scans);
      const std::size_t count = length >= 3 ? b[pos + 2] : 0;
      if (length < 6 + 2 * count) Damaged(name, kKind, PictureDamage::BadSegmentLength);
      const std::size_t spectral = pos + 3 + 2 * count;
      const unsigned first = b[spectral];
      const unsigned last = std::min(63u, unsigned(b[spectral + 1]));
      const unsigned lowBit = b[spectral + 2] & 0x0F;
      for (std::size_t c = 0; c < count; ++c) {
        for (Component& component : components) {
          if (component.id != b[pos + 3 + 2 * c]) continue;
          if (!progressive) {
            component.coded = ~std::uint64_t(0);
            component.dcDone = true;
            continue;
          }
          for (unsigned k = first; k <= last; ++k) component.coded |= std::uint64_t(1) << k;
          if (first == 0 && lowBit == 0) component.dcDone = true;
        }
      }
    }
    pos += length;
    if (marker == 0xDA) {
      // Entropy-coded data: a 0xFF byte in it is followed by 0x00 (a stuffed byte) or a
      // restart marker; anything else is the next marker.
      const std::size_t dataStart = pos;
      while (true) {
        if (pos + 1 >= n) {
          countScanBytes(dataStart, pos);
          return cut();
        }
        if (b[pos] == 0xFF) {
          const std::uint8_t next = b[pos + 1];
          if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
          if (next == 0xFF) {
            ++pos;
            continue;
          }
          pos += 2;
          continue;
        }
        ++pos;
      }
      countScanBytes(dataStart, pos);
    }
  }
  if (!sized) Damaged(name, kKind, PictureDamage::NoFrameHeader);
  checkLength(pos);
  // A file whose scans stop early (cut after its first scan, an end marker added) would
  // decode into a blurred or blank picture.
  for (const Component& component : components) {
    if (component.coded != ~std::uint64_t(0) || !component.dcDone) {
      Damaged(name, kKind, PictureDamage::ScansIncomplete);
    }
  }
  walk.end = pos;
  return walk;
}

std::optional<DeclaredSize> DeclaredCanvasSize(std::span<const std::uint8_t> b) {
  auto starts = [&](std::string_view magic, std::size_t at = 0) {
    return b.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), b.begin() + std::ptrdiff_t(at),
                      [](char m, std::uint8_t c) { return std::uint8_t(m) == c; });
  };
  auto u32be = [&](std::size_t at) { return std::uint32_t(U16BE(b, at) << 16 | U16BE(b, at + 2)); };
  auto u24le = [&](std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16;
  };
  // PNG: the signature, then the IHDR chunk, which opens with the width and height.
  if (starts("\x89PNG\r\n\x1a\n") && starts("IHDR", 12) && b.size() >= 24) {
    return DeclaredSize{FileFormat::Png, u32be(16), u32be(20)};
  }
  // GIF: the logical screen descriptor follows the 6-byte signature.
  if ((starts("GIF87a") || starts("GIF89a")) && b.size() >= 10) {
    return DeclaredSize{FileFormat::Gif, U16LE(b, 6), U16LE(b, 8)};
  }
  // WebP (RFC 9649): a RIFF container whose first chunk is VP8X (the canvas), VP8L
  // (lossless) or "VP8 " (lossy).
  if (starts("RIFF") && starts("WEBP", 8)) {
    if (starts("VP8X", 12) && b.size() >= 30) {
      return DeclaredSize{FileFormat::Webp, u24le(24) + 1LL, u24le(27) + 1LL};
    }
    if (starts("VP8L", 12) && b.size() >= 25 && b[20] == 0x2F) {
      const std::uint32_t bits = std::uint32_t(b[21]) | std::uint32_t(b[22]) << 8 |
                                 std::uint32_t(b[23]) << 16 | std::uint32_t(b[24]) << 24;
      return DeclaredSize{FileFormat::Webp, (bits & 0x3FFF) + 1LL, ((bits >> 14) & 0x3FFF) + 1LL};
    }
    if (starts("VP8 ", 12) && b.size() >= 30 && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
      return DeclaredSize{FileFormat::Webp, U16LE(b, 26) & 0x3FFF, U16LE(b, 28) & 0x3FFF};
    }
  }
  return std::nullopt;
}

}  // namespace pirukado
