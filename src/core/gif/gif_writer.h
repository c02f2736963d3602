#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/picture/image.h"

namespace pirukado {

// The GIF file is assembled in memory and written to disk in one piece at the end.
using ByteSink = std::vector<std::uint8_t>;

// The comment stored in every GIF: "ピルカド絵描き歌-Velumbra" in Shift-JIS (code page 932).
inline constexpr std::array<std::uint8_t, 25> kGifComment = {0x83, 0x73,  // ピ
                                                             0x83, 0x8B,  // ル
                                                             0x83, 0x4A,  // カ
                                                             0x83, 0x68,  // ド
                                                             0x8A, 0x47,  // 絵
                                                             0x95, 0x60,  // 描
                                                             0x82, 0xAB,  // き
                                                             0x89, 0xCC,  // 歌
                                                             '-',  'V',  'e', 'l', 'u',
                                                             'm',  'b',  'r', 'a'};

// Bits of a colour index in the file (3..8) for a palette of 1..256 colours.
int GifColorBitsFor(int paletteColorCount);

// Signature, logical screen descriptor, global colour table of 2^gifColorBits entries taken
// from the picture's palette, and the NETSCAPE2.0 loop extension (repeat forever).
void WriteGifHeader(ByteSink& out, const IndexedImage& firstFrame, int gifColorBits);
// The same from the picture's size and its palette, entries past the used ones black.
void WriteGifHeader(ByteSink& out, int width, int height, const std::array<Color, 256>& palette,
                    int gifColorBits);

// The delay field for a frame's wait, in hundredths of a second: held to the 0 .. 65535 the
// field can carry, so that a long wait stays long and a negative one plays at once.
int GifDelayOf(int wait);

// Graphic control extension, image descriptor and LZW minimum code size of one image.
// transparentIndex -1 means none. The delay goes through GifDelayOf; the rectangle is
// written as its low 16 bits.
// Disposal is 0 (none) with size optimisation and 2 (restore to background) without.
// The code size is gifColorBits unless an image whose indices all lie below 2^codeSize
// gives a smaller one (2 at least).
void WriteImageHeader(ByteSink& out, int gifColorBits, int transparentIndex, int delay, int left,
                      int top, int width, int height, bool sizeOptimization, int codeSize = 0);

// The same for an image with a colour table of its own, of 2^tableBits entries (1 to 8
// bits; entries past the colours given are black), and codes starting at codeSize bits: the
// smallest file gives an image of few colours a short table and narrow codes.
void WriteImageHeaderWithTable(ByteSink& out, int transparentIndex, int delay, int left, int top,
                               int width, int height, bool sizeOptimization,
                               std::span<const Color> colors, int tableBits, int codeSize);

// Comment extension and trailer.
void WriteGifTrailer(ByteSink& out);

}  // namespace pirukado
