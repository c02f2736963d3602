#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/picture/image.h"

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
// A converter works lazily on a picture that changes bit by bit: it is told where the
// picture changed since the last conversion, and in each row it redoes only the stretch of
// pixels marked or whose errors from the row below came out different, going on just until
// the errors meet the stored ones again, and only when the rows asked for reach that row.
// The rows asked for always equal those of a fresh conversion of the whole picture. It keeps
// no copy of the picture: one error of each channel per pixel and the result.
class HalftoneConverter {
 public:
  // Pixels lo..hi of row y may differ from the picture converted last; marking more than
  // changed costs time, never correctness.
  void MarkChanged(int y, int lo, int hi);
  // The whole picture may differ from the one converted last.
  void MarkAllChanged();
  // Converts the picture; rows above firstRow may be left out of date. It must equal the
  // picture converted last except where marked. The first picture, or one of another size,
  // is converted whole.
  const IndexedImage& Convert(const Image& picture, int firstRow = 0);
  // The same for a picture given row by row: rows(y) points at row y's pixels until the
  // next call.
  using RowSource = std::function<const Color*(int y)>;
  const IndexedImage& Convert(int width, int height, const RowSource& rows, int firstRow = 0);
  const IndexedImage& Result() const { return result_; }

 private:
  void ConvertRow(const Color* pixels, int y);

  int width_ = 0;
  int height_ = 0;
  IndexedImage result_;
  // Errors of each row, 3 per pixel with one zero pixel on either side; one more zero row
  // below the bottom row stands for "no row processed before". No error is larger than 32
  // in size (see the level tables).
  std::vector<std::int8_t> errors_;
  // Per row, the columns to redo before the row is read (empty when lo > hi).
  std::vector<int> dirtyLo_;
  std::vector<int> dirtyHi_;
  bool started_ = false;
};

IndexedImage HalftoneConvert(const Image& picture);

}  // namespace pirukado
