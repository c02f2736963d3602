#pragma once

// Pixel helpers the canvas's drawing files share: clamping, the box of what was drawn, and
// filling one clipped run of a row.

#include <algorithm>
#include <cstdint>

#include "core/render/canvas.h"

namespace pirukado::canvas_pixels {

using i64 = std::int64_t;
using i128 = __int128;

// Slack for pixel centres lying exactly on a shape's edge, which floating point may put a
// hair outside; picture coordinates are small after clipping, so this never adds a pixel.
constexpr double kEdgeSlack = 1e-7;

// Doubles far outside the picture are clamped before they become integers: converting an
// out-of-range double is undefined.
inline i64 ClampToI64(double v, double lo, double hi) {
  if (!(v >= lo)) return i64(lo);  // also catches NaN
  if (v > hi) return i64(hi);
  return i64(v);
}

// Takes pixels [x0, x1) of row y (inside the picture, not empty) into the box.
inline void Mark(Rect& box, i64 y, i64 x0, i64 x1) {
  box.left = std::min(box.left, std::int32_t(x0));
  box.right = std::max(box.right, std::int32_t(x1 - 1));
  box.top = std::min(box.top, std::int32_t(y));
  box.bottom = std::max(box.bottom, std::int32_t(y));
}

// Fills x in [x0, x1) of row y, clipped to the picture, and takes it into the box (and
// what it covered into the journal, when there is one).
inline void Span(Image& image, Rect& box, PixelJournal* journal, i64 y, i64 x0, i64 x1,
                 Color color) {
  if (y < 0 || y >= image.Height()) return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, image.Width());
  if (x0 >= x1) return;
  if (journal != nullptr) journal->Keep(image, int(y), int(x0), int(x1));
  std::fill(image.Row(int(y)) + x0, image.Row(int(y)) + x1, color);
  Mark(box, y, x0, x1);
}

// Floor and ceiling of values already clamped to a small range, without a library call.
inline i64 FloorSmall(double v) {
  const i64 i = i64(v);
  return double(i) > v ? i - 1 : i;
}
inline i64 CeilSmall(double v) {
  const i64 i = i64(v);
  return double(i) < v ? i + 1 : i;
}

}  // namespace pirukado::canvas_pixels
