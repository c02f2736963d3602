#pragma once

#include <cstdint>
#include <vector>

#include "core/picture/image.h"

namespace pirukado {

// A set of pixels of a picture: one byte per pixel, non-zero inside.
struct PixelMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> inside;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           inside[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0;
  }
};

// The pixels a flood fill in surface mode takes from the seed: the 4-connected area of the
// seed pixel's colour. Empty (no pixel inside) when the seed lies outside the picture.
PixelMask FloodArea(const Image& picture, Point seed);

// The edges between the mask's pixels and the rest, joined into closed loops through pixel
// corners (a corner (x, y) is the top-left of pixel (x, y)); only the corners where a loop
// turns are kept. Filled by the even-odd rule, the loops cover exactly the mask's pixels,
// holes left open. Outer loops run clockwise on the picture, holes counter-clockwise.
std::vector<std::vector<Point>> OutlineLoops(const PixelMask& mask);

}  // namespace pirukado
