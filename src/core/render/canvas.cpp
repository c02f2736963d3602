// The canvas itself: its pen and brush, the box of what it drew, the journal of what it
// covered, and pasting a picture. Lines, filled shapes and curves are drawn in
// canvas_lines.cpp, canvas_fills.cpp and canvas_curves.cpp.
#include "core/render/canvas.h"

#include <algorithm>
#include <cstdint>

#include "core/render/canvas_pixels.h"

namespace pirukado {

using namespace canvas_pixels;

namespace {

// Stretches of one colour at least this long are kept as the colour and their length.
constexpr int kShortestRepeat = 4;

// The length of the stretch of one colour starting at p[i], counted up to `most`.
int SameColorRun(const Color* p, int i, int n, int most) {
  int j = i + 1;
  while (j < n && j - i < most && p[j] == p[i]) ++j;
  return j - i;
}

}  // namespace

void PixelJournal::Keep(const Image& image, int y, int x0, int x1) {
  const Color* p = image.Row(y) + x0;
  const int n = x1 - x0;
  runs_.push_back({y, x0, n, pieces_.size(), pixels_.size()});
  int i = 0;
  while (i < n) {
    const int same = SameColorRun(p, i, n, n);
    if (same >= kShortestRepeat) {
      pieces_.push_back(kRepeated | std::uint32_t(same));
      pixels_.push_back(p[i]);
      i += same;
      continue;
    }
    // Colours one after the other, up to where a long enough stretch of one colour starts.
    int end = i;
    while (end < n && SameColorRun(p, end, n, kShortestRepeat) < kShortestRepeat) ++end;
    pieces_.push_back(std::uint32_t(end - i));
    pixels_.insert(pixels_.end(), p + i, p + end);
    i = end;
  }
}

void PixelJournal::Restore(Image& image) const {
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
    Color* out = image.Row(run->y) + run->x;
    std::size_t piece = run->piece;
    std::size_t pixel = run->pixel;
    for (int left = run->count; left > 0; ++piece) {
      const std::uint32_t length = pieces_[piece] & ~kRepeated;
      if (pieces_[piece] & kRepeated) {
        std::fill_n(out, length, pixels_[pixel++]);
      } else {
        std::copy_n(pixels_.data() + pixel, length, out);
        pixel += length;
      }
      out += length;
      left -= int(length);
    }
  }
}

void PixelJournal::Clear() {
  runs_.clear();
  pieces_.clear();
  pixels_.clear();
}

std::size_t PixelJournal::Bytes() const {
  return runs_.size() * sizeof(Run) + pieces_.size() * sizeof(std::uint32_t) +
         pixels_.size() * sizeof(Color);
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
