#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/common/large_blocks.h"
#include "core/picture/image.h"

namespace pirukado {

// A copy of a picture that equals a known picture (its base) outside a box: only the box is
// filled in. A drawing confined to a corner of a large picture then costs that corner in
// work, and in memory about its rows: the pixels are stored at their places in a block of
// the whole picture's size, whose pages the system provides only once written. The box
// grows as the drawing spreads, in place: pixels it newly takes in come from the base,
// which the caller provides row by row, and nothing held is copied again, so the copy never
// costs more than one picture, even for a moment.
template <typename T>
class RegionCopy {
 public:
  // An empty region over a width x height picture.
  void Reset(int width, int height) {
    width_ = width;
    height_ = height;
    box_ = kNoPixels;
    data_.reset();
  }

  const Rect& Box() const { return box_; }

  // Makes the region hold `want` (clipped to the picture). fill(y, x0, x1, out) writes the
  // base's pixels [x0, x1) of row y to out. The region grows by a margin beyond what is
  // asked, so that a drawing spreading bit by bit takes in new pixels only a few times.
  template <typename Fill>
  void Cover(const Rect& want, Fill fill) {
    const Rect need = BoxUnion(box_, Clipped(want));
    if (!HoldsPixels(need) || need == box_) return;
    if (!data_) {
      const std::size_t count = std::size_t(width_) * std::size_t(height_);
      data_ = Block(static_cast<T*>(AllocateLargeBlock(count * sizeof(T))), Give{count});
    }
    const int marginX = (need.right - need.left + 1) / 4 + 16;
    const int marginY = (need.bottom - need.top + 1) / 4 + 16;
    const Rect grown = Clipped(
        {need.left - marginX, need.top - marginY, need.right + marginX, need.bottom + marginY});
    for (int y = grown.top; y <= grown.bottom; ++y) {
      if (!HoldsPixels(box_) || y < box_.top || y > box_.bottom) {
        fill(y, grown.left, grown.right + 1, At(grown.left, y));
        continue;
      }
      if (grown.left < box_.left) fill(y, grown.left, box_.left, At(grown.left, y));
      if (box_.right < grown.right) fill(y, box_.right + 1, grown.right + 1, At(box_.right + 1, y));
    }
    box_ = grown;
  }

  // The stored pixel at (x, y), which must lie in the box; the pixels to its right in the
  // box follow it.
  T* At(int x, int y) { return data_.get() + Offset(x, y); }
  const T* At(int x, int y) const { return data_.get() + Offset(x, y); }
  // Distance between rows.
  std::ptrdiff_t Stride() const { return std::ptrdiff_t(width_); }

 private:
  struct Give {
    std::size_t count = 0;
    void operator()(T* block) const { FreeLargeBlock(block, count * sizeof(T)); }
  };
  using Block = std::unique_ptr<T[], Give>;

  std::size_t Offset(int x, int y) const {
    return std::size_t(y) * std::size_t(width_) + std::size_t(x);
  }
  Rect Clipped(const Rect& r) const {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_ - 1),
            std::min(r.bottom, height_ - 1)};
  }

  int width_ = 0;
  int height_ = 0;
  Rect box_ = kNoPixels;
  Block data_;
};

}  // namespace pirukado
