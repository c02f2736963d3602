// The canvas itself: its pen and brush, the box of what it drew, the journal of what it
// covered, and pasting a picture. Lines, filled shapes and curves are drawn in
// canvas_lines.cpp, canvas_fills.cpp and canvas_curves.cpp.
#include "core/render/canvas.h"

#include <algorithm>
#include <cstdint>

#include "core/render/canvas_pixels.h"

namespace pirukado {

using namespace canvas_pixels;

void PixelJournal::Keep(const Image& image, int y, int x0, int x1) {
  runs_.push_back({y, x0, x1 - x0, pixels_.size()});
  pixels_.insert(pixels_.end(), image.Row(y) + x0, image.Row(y) + x1);
}

void PixelJournal::Restore(Image& image) const {
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
    std::copy_n(pixels_.data() + run->at, run->count, image.Row(run->y) + run->x);
  }
}

void PixelJournal::Clear() {
  runs_.clear();
  pixels_.clear();
}

std::size_t PixelJournal::Bytes() const {
  return runs_.size() * sizeof(Run) + pixels_.size() * sizeof(Color);
}

Canvas::Canvas(Image& target) : target_(&target) {}

Rect Canvas::TakeDrawnBox() {
  const Rect box = drawn_;
  drawn_ = kNoPixels;
  return box;
}

void Canvas::SetPen(Color color, int width) {
  penColor_ = color;
  penWidth_ = width;
}
void Canvas::SetPenColor(Color color) {
  penColor_ = color;
}
void Canvas::SetPenWidth(int width) {
  penWidth_ = width;
}
void Canvas::SetBrush(Color color, BrushStyle style) {
  brushColor_ = color;
  brushStyle_ = style;
}
void Canvas::SetBrushColor(Color color) {
  brushColor_ = color;
}
void Canvas::SetBrushStyle(BrushStyle style) {
  brushStyle_ = style;
}

std::optional<Color> Canvas::PixelAt(int x, int y) const {
  if (!target_->Contains(x, y)) return std::nullopt;
  return target_->Row(y)[x];
}

void Canvas::Draw(int x, int y, const Image& picture, std::optional<Color> transparent) {
  Image& image = *target_;
  const i64 x0 = std::max<i64>(x, 0);
  const i64 x1 = std::min<i64>(i64(x) + picture.Width(), image.Width());
  const i64 y0 = std::max<i64>(y, 0);
  const i64 y1 = std::min<i64>(i64(y) + picture.Height(), image.Height());
  if (x0 >= x1 || y0 >= y1) return;
  Mark(drawn_, y0, x0, x1);
  Mark(drawn_, y1 - 1, x0, x1);
  for (i64 ty = y0; ty < y1; ++ty) {
    if (journal_ != nullptr) journal_->Keep(image, int(ty), int(x0), int(x1));
    const Color* src = picture.Row(int(ty - y)) + (x0 - x);
    Color* dst = image.Row(int(ty)) + x0;
    const i64 n = x1 - x0;
    if (!transparent) {
      std::copy(src, src + n, dst);
      continue;
    }
    const Color skip = *transparent;
    for (i64 i = 0; i < n; ++i) {
      if (src[i] != skip) dst[i] = src[i];
    }
  }
}

}  // namespace pirukado
