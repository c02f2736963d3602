#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/picture/image.h"

namespace pirukado {

using PngBytes = std::vector<std::uint8_t>;

// The eight bytes every PNG file starts with (PNG standard, 5.2).
void AppendPngSignature(PngBytes& out);

// A chunk: length, type, data and the CRC of type and data (PNG standard, 5.3).
void AppendPngChunk(PngBytes& out, std::string_view type, const std::uint8_t* data,
                    std::size_t size);
inline void AppendPngChunk(PngBytes& out, std::string_view type, const PngBytes& data) {
  AppendPngChunk(out, type, data.data(), data.size());
}

// Replaces the data of the chunk that starts at `chunkAt` with as many new bytes, and its CRC.
void RewritePngChunkData(PngBytes& out, std::size_t chunkAt, const PngBytes& data);

// Big-endian numbers, as every PNG field is stored.
void AppendU32(PngBytes& out, std::uint32_t v);
void AppendU16(PngBytes& out, std::uint16_t v);

// The IHDR data of an 8-bit picture: truecolour (RGB), or truecolour with alpha.
PngBytes PngHeaderData(int width, int height, bool alpha);

// Which pixels a PNG leaves transparent.
struct PngTransparency {
  bool alpha = false;                    // RGBA even if no pixel is transparent
  std::optional<Color> color;            // every pixel of this colour
  const Image* unchangedFrom = nullptr;  // every pixel equal to the same pixel of this picture
  bool Alpha() const { return alpha || color || unchangedFrom != nullptr; }
};

// How hard deflate works: zlib's default, or matching only runs of one byte (Z_RLE), which
// is several times faster and, on frames that are mostly transparent zeros, hardly larger.
// Strong is zlib's best level, which takes a few times as long for a few per cent less.
enum class PngDeflate { Default, Runs, Strong };

// The zlib stream of the pixels of [left, left + width) x [top, top + height): each row
// filtered with the filter that gives it the smallest sum of magnitudes (the heuristic the
// PNG standard suggests in 12.8), then deflated. Without transparency the pixels are
// written as RGB; with it (or `alpha`) as RGBA, the transparent ones as 0, 0, 0, 0 and the others
// opaque.
PngBytes CompressPngPixels(const Image& picture, int left, int top, int width, int height,
                           const PngTransparency& transparency = {},
                           PngDeflate deflate = PngDeflate::Default);

// The zlib stream of `height` rows of `rowBytes` bytes each, rowAt(y, row) writing row y:
// each row filtered with the filter of the smallest sum of magnitudes (as above, with
// `bytesPerPixel` bytes to the left neighbour), or, with `unfiltered`, with none; then
// deflated. A palette picture often compresses better unfiltered.
PngBytes CompressPngRows(const std::function<void(int y, std::uint8_t* row)>& rowAt, int height,
                         std::size_t rowBytes, int bytesPerPixel, PngDeflate deflate,
                         bool unfiltered = false);

// A whole still PNG of the picture, as above.
PngBytes EncodePng(const Image& picture, std::optional<Color> transparent = std::nullopt);

}  // namespace pirukado
