#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "images/image.h"

namespace pirukado {

// The fixed halftone palette: entry 35 i + 5 j + k holds red level i (0..5), green level j
// (0..6) and blue level k (0..4); entries 210..214 hold five system colours no pixel takes;
// entries 215..255 are black.
constexpr int kHalftonePaletteSize = 215;
const std::array<Color, 256>& HalftonePalette();

// Error-diffusion conversion to the halftone palette. Rows go in the storage order of a
// bottom-up picture, starting with the bottom row, alternately left to right and right to
// left; each channel is corrected by trunc((12 e1 + 12 e2 + 5 e3) / 32) from the errors of
// the pixel before it, the pixel in its column of the row before, and that row's pixel one
// column back along the current direction.
//
// A converter remembers its last picture: converting a picture of the same size again
// redoes only the rows from the lowest changed one upwards, and stops as soon as the carried
// errors meet those of the previous conversion above the changes. The result is always
// that of a fresh conversion.
class HalftoneConverter {
 public:
  const IndexedImage& Convert(const Image& picture);
  const IndexedImage& Result() const { return result_; }

 private:
  void ConvertRow(int y, std::int16_t* errorsOut);

  Image input_;
  IndexedImage result_;
  std::vector<std::int16_t> errors_;  // per row: 3 per pixel, red, green, blue
  std::vector<std::int16_t> scratch_;
  bool valid_ = false;
};

IndexedImage HalftoneConvert(const Image& picture);

}  // namespace pirukado
