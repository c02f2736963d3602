#include "core/gif/gif_writer.h"

#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

void Put16(ByteSink& out, std::int32_t value) {
  out.push_back(std::uint8_t(value & 0xFF));
  out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void CheckBits(int gifColorBits) {
  if (gifColorBits < 3 || gifColorBits > 8) {
    throw Error::Internal("GIF colour bits must be 3 to 8, not " + std::to_string(gifColorBits));
  }
}

}  // namespace

int GifColorBitsFor(int paletteColorCount) {
  int bits = 3;
  while (bits < 8 && paletteColorCount > (1 << bits)) ++bits;
  return bits;
}

// Block layouts follow the GIF89a document (sections 17 to 26) and the NETSCAPE2.0
// application extension for looping.
void WriteGifHeader(ByteSink& out, const IndexedImage& firstFrame, int gifColorBits) {
  CheckBits(gifColorBits);
  const std::uint8_t b1 = std::uint8_t(gifColorBits - 1);
  static constexpr char kSignature[] = "GIF89a";
  out.insert(out.end(), kSignature, kSignature + 6);
  Put16(out, firstFrame.Width());
  Put16(out, firstFrame.Height());
  out.push_back(std::uint8_t(0x80 | (b1 << 4) | b1));
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio
  const auto& palette = firstFrame.Palette();
  for (int i = 0; i < (1 << gifColorBits); ++i) {
    const Color c = palette[std::size_t(i)];
    out.push_back(RedOf(c));
    out.push_back(GreenOf(c));
    out.push_back(BlueOf(c));
  }
  static constexpr std::uint8_t kLoop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                           'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  out.insert(out.end(), std::begin(kLoop), std::end(kLoop));
}

void WriteImageHeader(ByteSink& out, int gifColorBits, int transparentIndex, int delay, int left,
                      int top, int width, int height, bool sizeOptimization) {
  CheckBits(gifColorBits);
  const bool transparent = transparentIndex >= 0;
  const std::uint8_t disposal = sizeOptimization ? 0 : 2;
  out.push_back(0x21);
  out.push_back(0xF9);
  out.push_back(4);
  out.push_back(std::uint8_t((disposal << 2) | (transparent ? 1 : 0)));
  Put16(out, delay);
  out.push_back(transparent ? std::uint8_t(transparentIndex) : 0);
  out.push_back(0);

  out.push_back(0x2C);
  Put16(out, left);
  Put16(out, top);
  Put16(out, width);
  Put16(out, height);
  out.push_back(std::uint8_t(gifColorBits - 1));  // no local table, not interlaced
  out.push_back(std::uint8_t(gifColorBits));      // LZW minimum code size
}

void WriteGifTrailer(ByteSink& out) {
  out.push_back(0x21);
  out.push_back(0xFE);
  out.push_back(std::uint8_t(kGifComment.size()));
  out.insert(out.end(), kGifComment.begin(), kGifComment.end());
  out.push_back(0);
  out.push_back(0x3B);
}

}  // namespace pirukado
