#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/gif/gif_writer.h"
#include "core/picture/image.h"

namespace pirukado {

// GIF's variable-width LZW (GIF89a appendix F) with a directly indexed dictionary: the
// code of the string P extended by pixel v (P a code, or a pixel value for a one-pixel
// string) is stored at [v][P], so every lookup is one array read. The 2 MB table is allocated once
// per encoder and reused for every image; instead of wiping it at each reset, the encoder clears
// just the entries it assigned.
class LzwEncoder {
 public:
  LzwEncoder();

  // Appends the image data of width x height pixels (rows `stride` bytes apart, every value
  // below 2^gifColorBits): data sub-blocks of at most 255 bytes and the 0x00 terminator.
  void Encode(ByteSink& out, int gifColorBits, const std::uint8_t* pixels, std::ptrdiff_t stride,
              int width, int height);

 private:
  std::vector<std::uint16_t> table_;   // 256 x 4096 entries, zero outside Encode
  std::vector<std::uint32_t> slotOf_;  // table position each assigned code was stored at
  std::vector<std::uint8_t> data_;     // the packed codes before they are cut into sub-blocks
};

// Encodes the inclusive rectangle left..right, top..bottom of the picture. Throws Error when
// the rectangle is empty or leaves the picture, or a pixel does not fit gifColorBits.
void EncodeLzw(const IndexedImage& picture, int gifColorBits, ByteSink& out, int left, int top,
               int right, int bottom, LzwEncoder* encoder = nullptr);

}  // namespace pirukado
