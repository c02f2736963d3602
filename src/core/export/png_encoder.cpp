/*
 * Builds the pieces of a PNG byte stream and, in EncodePng, a whole still image from them. Pixels
 * go row by row through conversion to bytes and a filter choice that compares each row with the
 * one above, gather in one buffer behind their filter type bytes, and are then compressed in a
 * single zlib stream. Chunks are appended to a growing byte vector with their length and checksum,
 * and a chunk already written can be patched in place. The animated PNG writer uses the same
 * pieces, so header layout and chunk offsets are shared knowledge between the two.
 */
#include "core/export/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

// The Paeth predictor (PNG standard, 9.4), without branches so the loop stays tight.
inline int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  // Ties must go to a, then b, then c, as decoders resolve them, hence the strict comparisons here
  // and below. With a=10, b=20, c=12 the distances are 8, 2 and 6, so b is predicted.
  const int ab = pb < pa ? b : a;
  return pc < std::min(pa, pb) ? c : ab;
}

// The difference is first wrapped to a byte and then read as signed: both 253 and -3 count as 3.
inline std::uint32_t Magnitude(int filtered) {
  return std::uint32_t(std::abs(int(std::int8_t(std::uint8_t(filtered)))));
}

// Appends the filter type byte and the row filtered with the type whose bytes, taken as
// signed, have the smallest sum of magnitudes (PNG standard, 9 and 12.8). Outside
// [from, to) this row and the one before are all zeros, so every filter gives zeros there.
void AppendFilteredRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t n,
                       std::size_t from, std::size_t to, int bpp, PngBytes& out) {
  const std::size_t step = std::size_t(bpp);
  // One sum for each filter type, indexed by the type number that is written to the stream: None,
  // Sub, Up, Average, Paeth.
  std::array<std::uint64_t, 5> cost{};
  for (std::size_t i = from; i < to; ++i) {
    const int x = raw[i];
    const int a = i >= step ? raw[i - step] : 0;
    const int b = prior[i];
    const int c = i >= step ? prior[i - step] : 0;
    cost[0] += Magnitude(x);
    cost[1] += Magnitude(x - a);
    cost[2] += Magnitude(x - b);
    // The sum a + b is formed in int, so it keeps its ninth bit: 200 and 100 average to 150.
    cost[3] += Magnitude(x - ((a + b) >> 1));
    cost[4] += Magnitude(x - Paeth(a, b, c));
  }
  // On equal sums the lower type number stays. A row 50, 50, 50 at one byte a pixel under a zero
  // row costs 150, 50, 150, 100 and 50, so Sub wins over Paeth.
  int best = 0;
  for (int k = 1; k < 5; ++k) {
    if (cost[std::size_t(k)] < cost[std::size_t(best)]) best = k;
  }
  const std::size_t at = out.size();
  // The loop below fills only [from, to), so the bytes outside it rely on being zeroed here.
  out.resize(at + 1 + n);  // zeros
  out[at] = std::uint8_t(best);
  std::uint8_t* dst = out.data() + at + 1;
  for (std::size_t i = from; i < to; ++i) {
    const int x = raw[i];
    const int a = i >= step ? raw[i - step] : 0;
    const int b = prior[i];
    const int c = i >= step ? prior[i - step] : 0;
    int predicted = 0;
    switch (best) {
      case 1:
        predicted = a;
        break;
      case 2:
        predicted = b;
        break;
      case 3:
        predicted = (a + b) >> 1;
        break;
      case 4:
        predicted = Paeth(a, b, c);
        break;
      default:
        break;
    }
    dst[i] = std::uint8_t(x - predicted);
  }
}

// Writes one row of pixels as RGB or RGBA bytes and returns the span of pixels written
// opaque (empty when all are transparent, which are written as zeros).
template <class Transparent>
std::pair<int, int> ConvertRow(const Color* src, int width, bool alpha, Transparent transparent,
                               std::uint8_t* dst) {
  // With no opaque pixel these starting values make the result {width, 0}, a first beyond the end,
  // which the caller has to clamp.
  int first = width, last = -1;
  for (int x = 0; x < width; ++x) {
    const Color c = src[x];
    if (alpha && transparent(x, c)) {
      std::fill_n(dst, 4, std::uint8_t(0));
      dst += 4;
      continue;
    }
    first = std::min(first, x);
    last = x;
    *dst++ = RedOf(c);
    *dst++ = GreenOf(c);
    *dst++ = BlueOf(c);
    if (alpha) *dst++ = 255;
  }
  return {first, last + 1};
}

// Compresses everything in one call, with 15 window bits and thus the zlib wrapper PNG requires.
PngBytes Deflate(const PngBytes& data, PngDeflate how) {
  z_stream stream{};
  const int strategy = how == PngDeflate::Runs ? Z_RLE : Z_DEFAULT_STRATEGY;
  const int level = how == PngDeflate::Strong ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION;
  const int memLevel = how == PngDeflate::Strong ? 9 : 8;
  if (deflateInit2(&stream, level, Z_DEFLATED, 15, memLevel, strategy) != Z_OK) {
    throw Error::Encoding(FileFormat::Png, "the compressor could not start");
  }
  // deflateBound depends on the level and memory settings, so it is asked after deflateInit2. A
  // buffer of that size lets a single Z_FINISH call reach Z_STREAM_END.
  PngBytes out(deflateBound(&stream, uLong(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = uInt(data.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const std::size_t written = out.size() - stream.avail_out;
  // The stream's memory is released before the result is checked, so the throw below does not leak
  // it.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw Error::Encoding(FileFormat::Png, "the compressor failed");
  out.resize(written);
  return out;
}

}  // namespace

void AppendPngSignature(PngBytes& out) {
  static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  for (const std::uint8_t b : kSignature) out.push_back(b);
}

void AppendU32(PngBytes& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v >> 24));
  out.push_back(std::uint8_t(v >> 16));
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}

void AppendU16(PngBytes& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}

// The type must be exactly four characters, since the checksum length counts on it. The data must
// not lie inside out, which may reallocate while it grows.
void AppendPngChunk(PngBytes& out, std::string_view type, const std::uint8_t* data,
                    std::size_t size) {
  if (size > 0x7FFFFFFFu)
    throw Error::Encoding(FileFormat::Png, "a chunk cannot hold more than 2 GiB");
  AppendU32(out, std::uint32_t(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  if (size > 0) out.insert(out.end(), data, data + size);
  // The checksum covers type and data but not the length field.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + typeAt, uInt(4 + size));
  AppendU32(out, std::uint32_t(crc));
}

// chunkAt is the position of the chunk's length field, so the data starts 8 bytes later. The
// length is left as it is, so the new data must have the old size: a 26-byte fcTL at 100 has its
// data at 108 and its checksum at 134.
void RewritePngChunkData(PngBytes& out, std::size_t chunkAt, const PngBytes& data) {
  std::copy(data.begin(), data.end(), out.begin() + std::ptrdiff_t(chunkAt + 8));
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + chunkAt + 4, uInt(4 + data.size()));
  const std::size_t crcAt = chunkAt + 8 + data.size();
  for (int i = 0; i < 4; ++i) out[crcAt + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
}

// The order of these 13 bytes matters to callers too: ApngWriter overwrites byte 9, the colour
// type, for palette pictures.
PngBytes PngHeaderData(int width, int height, bool alpha) {
  if (width <= 0 || height <= 0) {
    throw Error::EmptyPicture(FileFormat::Png);
  }
  PngBytes data;
  AppendU32(data, std::uint32_t(width));
  AppendU32(data, std::uint32_t(height));
  data.push_back(8);              // bit depth
  data.push_back(alpha ? 6 : 2);  // colour type: truecolour with or without alpha
  data.push_back(0);              // compression: deflate
  data.push_back(0);              // filter method 0
  data.push_back(0);              // no interlace
  return data;
}

PngBytes CompressPngPixels(const Image& picture, int left, int top, int width, int height,
                           const PngTransparency& transparency, PngDeflate deflate) {
  const bool alpha = transparency.Alpha();
  const int bpp = alpha ? 4 : 3;
  const std::size_t rowBytes = std::size_t(width) * std::size_t(bpp);
  PngBytes filtered;
  filtered.reserve((rowBytes + 1) * std::size_t(height));
  PngBytes raw(rowBytes), prior(rowBytes, 0);
  std::size_t priorFrom = 0, priorTo = 0;  // where the row before is not zero
  for (int y = 0; y < height; ++y) {
    const Color* src = picture.Row(top + y) + left;
    std::pair<int, int> opaque;
    // A previous picture takes precedence over a transparent colour. It is read at the same
    // coordinates, so it must cover the same area.
    if (transparency.unchangedFrom != nullptr) {
      const Color* before = transparency.unchangedFrom->Row(top + y) + left;
      opaque = ConvertRow(
          src, width, alpha, [&](int x, Color c) { return before[x] == c; }, raw.data());
    } else if (transparency.color) {
      const Color key = *transparency.color;
      opaque = ConvertRow(
          src, width, alpha, [&](int, Color c) { return c == key; }, raw.data());
    } else {
      opaque = ConvertRow(
          src, width, alpha, [](int, Color) { return false; }, raw.data());
    }
    std::size_t from = std::size_t(opaque.first) * std::size_t(bpp);
    // The max turns an all-transparent row into an empty span at the row's end. At 4 bytes a
    // pixel, opaque pixels 3 to 5 give bytes 12 to 24.
    std::size_t to = std::size_t(std::max(opaque.first, opaque.second)) * std::size_t(bpp);
    const std::size_t rowFrom = from, rowTo = to;
    if (from >= to) {
      // An empty row still differs from zero after Up, Average or Paeth wherever the row above
      // holds pixels, so that row's span is used.
      from = priorFrom;
      to = priorTo;
    } else if (priorFrom < priorTo) {
      from = std::min(from, priorFrom);
      to = std::max(to, priorTo);
    }
    // The pixel after the span still sees it on its left.
    to = std::min(rowBytes, to + std::size_t(bpp));
    // Reached when this row and the one above are both empty; the filtered row is then type 0 and
    // zeros.
    if (from >= to) {
      filtered.push_back(0);
      filtered.resize(filtered.size() + rowBytes, 0);
    } else {
      AppendFilteredRow(raw.data(), prior.data(), rowBytes, from, to, bpp, filtered);
    }
    // The swap leaves an older row in raw, which is harmless because ConvertRow writes every byte
    // of the next one.
    raw.swap(prior);
    // The row's own span is kept, not the widened one, or the span would keep growing down the
    // picture.
    priorFrom = rowFrom;
    priorTo = rowTo;
  }
  return Deflate(filtered, deflate);
}

PngBytes CompressPngRows(const std::function<void(int y, std::uint8_t* row)>& rowAt, int height,
                         std::size_t rowBytes, int bytesPerPixel, PngDeflate deflate,
                         bool unfiltered) {
  PngBytes filtered;
  filtered.reserve((rowBytes + 1) * std::size_t(height));
  PngBytes raw(rowBytes), prior(rowBytes, 0);
  for (int y = 0; y < height; ++y) {
    // rowAt has to fill all rowBytes bytes, because after the first swaps the buffer holds an
    // earlier row.
    rowAt(y, raw.data());
    if (unfiltered) {
      filtered.push_back(0);
      filtered.insert(filtered.end(), raw.begin(), raw.end());
    } else {
      AppendFilteredRow(raw.data(), prior.data(), rowBytes, 0, rowBytes, bytesPerPixel, filtered);
    }
    raw.swap(prior);
  }
  return Deflate(filtered, deflate);
}

PngBytes EncodePng(const Image& picture, std::optional<Color> transparent) {
  PngBytes out;
  AppendPngSignature(out);
  // The header comes first and throws for an empty picture before any pixel is read. Its alpha
  // flag must agree with the bytes per pixel used for IDAT.
  AppendPngChunk(out, "IHDR", PngHeaderData(picture.Width(), picture.Height(), bool(transparent)));
  AppendPngChunk(out, "IDAT",
                 CompressPngPixels(picture, 0, 0, picture.Width(), picture.Height(),
                                   PngTransparency{false, transparent, nullptr}));
  AppendPngChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace pirukado
