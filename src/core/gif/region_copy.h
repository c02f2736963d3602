#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/common/large_blocks.h"
#include "core/picture/image.h"

namespace pirukado {

// A copy of a picture that equals a known picture (its base) outside a box: only the box is
// stored. A drawing confined to a corner of a large picture then costs that corner, in
// memory and in work. The box grows as the drawing spreads; pixels it newly takes in come
// from the base, which the caller provides row by row.
template <typename T>
class RegionCopy {
 public:
  // An empty region over a width x height picture.
  void Reset(int width, int height) {
    width_ = width;
    height_ = height;
    box_ = kNoPixels;
    stride_ = 0;
    data_.clear();
  }

  const Rect& Box() const { return box_; }

  // Makes the region hold `want` (clipped to the picture). fill(y, x0, x1, out) writes the
  // base's pixels [x0, x1) of row y to out. The region grows by a margin beyond what is
  // asked, so that a drawing spreading bit by bit is copied over only a few times.
  template <typename Fill>
  void Cover(const Rect& want, Fill fill) {
    const Rect need = BoxUnion(box_, Clipped(want));
    if (!HoldsPixels(need) || need == box_) return;
    const int marginX = (need.right - need.left + 1) / 4 + 16;
    const int marginY = (need.bottom - need.top + 1) / 4 + 16;
    Rect grown = Clipped(
        {need.left - marginX, need.top - marginY, need.right + marginX, need.bottom + marginY});
    const std::size_t stride = std::size_t(grown.right - grown.left + 1);
    Storage data(stride * std::size_t(grown.bottom - grown.top + 1));
    for (int y = grown.top; y <= grown.bottom; ++y) {
      T* row = data.data() + std::size_t(y - grown.top) * stride;
      if (!HoldsPixels(box_) || y < box_.top || y > box_.bottom) {
        fill(y, grown.left, grown.right + 1, row);
        continue;
      }
      if (grown.left < box_.left) fill(y, grown.left, box_.left, row);
      std::memcpy(row + (box_.left - grown.left), At(box_.left, y),
                  std::size_t(box_.right - box_.left + 1) * sizeof(T));
      if (box_.right < grown.right) {
        fill(y, box_.right + 1, grown.right + 1, row + (box_.right + 1 - grown.left));
      }
    }
    data_ = std::move(data);
    stride_ = stride;
    box_ = grown;
  }

  // The stored pixel at (x, y), which must lie in the box; the pixels to its right in the
  // box follow it.
  T* At(int x, int y) {
    return data_.data() + std::size_t(y - box_.top) * stride_ + std::size_t(x - box_.left);
  }
  const T* At(int x, int y) const {
    return data_.data() + std::size_t(y - box_.top) * stride_ + std::size_t(x - box_.left);
  }
  // Distance between rows.
  std::ptrdiff_t Stride() const { return std::ptrdiff_t(stride_); }

 private:
  using Storage = std::vector<T, LargeBlockAllocator<T>>;

  Rect Clipped(const Rect& r) const {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_ - 1),
            std::min(r.bottom, height_ - 1)};
  }

  int width_ = 0;
  int height_ = 0;
  Rect box_ = kNoPixels;
  std::size_t stride_ = 0;
  Storage data_;
};

}  // namespace pirukado
