/*
 * Appends the fixed parts of a GIF to a byte vector, leaving the compressed pixels to the LZW
 * encoder. A file is built strictly in order: the header once, then for each image its header
 * directly followed by the encoder's sub-blocks, then the trailer. Both image headers share one
 * helper for the bytes up to the packed field and differ in whether a colour table follows it.
 * Nothing is kept between calls, and arguments are checked before the first byte is appended, so a
 * rejected call leaves the sink as it was.
 */
#include "core/gif/gif_writer.h"

#include <algorithm>
#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

// Low byte first, as GIF stores its numbers: 300 (0x012C) goes out as 0x2C, 0x01.
void Put16(ByteSink& out, std::int32_t value) {
  out.push_back(std::uint8_t(value & 0xFF));
  out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void CheckBits(int gifColorBits) {
  if (gifColorBits < 3 || gifColorBits > 8) {
    throw Error::Internal("GIF colour bits must be 3 to 8, not " + std::to_string(gifColorBits));
  }
}

// Graphic control extension and the image descriptor up to its packed byte.
void WriteControlAndDescriptor(ByteSink& out, int transparentIndex, int delay, int left, int top,
                               int width, int height, bool sizeOptimization) {
  const bool transparent = transparentIndex >= 0;
  const std::uint8_t disposal = sizeOptimization ? 0 : 2;
  out.push_back(0x21);
  out.push_back(0xF9);
  out.push_back(4);
  // Disposal sits in bits 2 to 4 and the transparency flag in bit 0, so disposal 2 with a
  // transparent index gives 9.
  out.push_back(std::uint8_t((disposal << 2) | (transparent ? 1 : 0)));
  Put16(out, GifDelayOf(delay));
  out.push_back(transparent ? std::uint8_t(transparentIndex) : 0);
  out.push_back(0);

  out.push_back(0x2C);
  Put16(out, left);
  Put16(out, top);
  Put16(out, width);
  Put16(out, height);
}

}  // namespace

int GifDelayOf(int wait) {
  // Without the clamp Put16 would drop the high bits: a wait of 70000 would be stored as 4464.
  return std::clamp(wait, 0, 65535);
}

// Takes the smallest table that holds the palette: 100 colours pass 8, 16, 32 and 64 and stop at
// 128, giving 7 bits.
int GifColorBitsFor(int paletteColorCount) {
  int bits = 3;
  while (bits < 8 && paletteColorCount > (1 << bits)) ++bits;
  return bits;
}

// Block layouts follow the GIF89a document (sections 17 to 26) and the NETSCAPE2.0
// application extension for looping.
void WriteGifHeader(ByteSink& out, const IndexedImage& firstFrame, int gifColorBits) {
  WriteGifHeader(out, firstFrame.Width(), firstFrame.Height(), firstFrame.Palette(), gifColorBits);
}

void WriteGifHeader(ByteSink& out, int width, int height, const std::array<Color, 256>& palette,
                    int gifColorBits) {
  CheckBits(gifColorBits);
  const std::uint8_t b1 = std::uint8_t(gifColorBits - 1);
  static constexpr char kSignature[] = "GIF89a";
  out.insert(out.end(), kSignature, kSignature + 6);
  Put16(out, width);
  Put16(out, height);
  // The top bit announces the global table, whose size is stored as bits minus one: 8 bits give
  // 0xF7.
  out.push_back(std::uint8_t(0x80 | (b1 << 4) | b1));
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio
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
                      int top, int width, int height, bool sizeOptimization, int codeSize) {
  CheckBits(gifColorBits);
  // The default 0 must be replaced before the range check, which would reject it.
  if (codeSize == 0) codeSize = gifColorBits;
  if (codeSize < 2 || codeSize > gifColorBits) {
    throw Error::Internal("an image's code size must be 2 to " + std::to_string(gifColorBits) +
                          ", not " + std::to_string(codeSize));
  }
  WriteControlAndDescriptor(out, transparentIndex, delay, left, top, width, height,
                            sizeOptimization);
  out.push_back(std::uint8_t(gifColorBits - 1));  // no local table, not interlaced
  out.push_back(std::uint8_t(codeSize));          // LZW minimum code size
}

void WriteImageHeaderWithTable(ByteSink& out, int transparentIndex, int delay, int left, int top,
                               int width, int height, bool sizeOptimization,
                               std::span<const Color> colors, int tableBits, int codeSize) {
  // tableBits is tested first so that the shift after it stays in range. A one-bit table still
  // needs codes of 2 bits, the least LZW starts with.
  if (tableBits < 1 || tableBits > 8 || colors.size() > (std::size_t(1) << tableBits) ||
      codeSize < std::max(2, tableBits) || codeSize > 8) {
    throw Error::Internal("an image's own colour table of " + std::to_string(colors.size()) +
                          " colours cannot have " + std::to_string(tableBits) +
                          " bits and codes of " + std::to_string(codeSize));
  }
  WriteControlAndDescriptor(out, transparentIndex, delay, left, top, width, height,
                            sizeOptimization);
  out.push_back(std::uint8_t(0x80 | (tableBits - 1)));  // local table, not interlaced
  // Readers work out the table's length from the packed byte, so every entry must be written: 5
  // colours at 3 bits are followed by 3 black ones.
  for (std::size_t i = 0; i < (std::size_t(1) << tableBits); ++i) {
    const Color c = i < colors.size() ? colors[i] : kBlack;
    out.push_back(RedOf(c));
    out.push_back(GreenOf(c));
    out.push_back(BlueOf(c));
  }
  out.push_back(std::uint8_t(codeSize));
}

void WriteGifTrailer(ByteSink& out) {
  out.push_back(0x21);
  out.push_back(0xFE);
  // One length byte is enough because the 25 bytes fit a single sub-block, which holds at most
  // 255.
  out.push_back(std::uint8_t(kGifComment.size()));
  out.insert(out.end(), kGifComment.begin(), kGifComment.end());
  out.push_back(0);
  out.push_back(0x3B);
}

}  // namespace pirukado
