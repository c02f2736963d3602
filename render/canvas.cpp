/*
 * Keeps the drawing state of a canvas, that is pen, brush and current position, and reads pixels
 * back from the image it was built on. The setters only store values for later use; MoveTo and
 * LineTo both move the position.
 */
#include "render/canvas.h"

// Placeholder until the raster canvas lands: every operation draws nothing.
namespace pirukado {

// Keeps the address of the target, not a copy, so the image must outlive the canvas.
Canvas::Canvas(Image& target) : target_(&target) {}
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
void Canvas::MoveTo(int x, int y) {
  position_ = {x, y};
}
void Canvas::LineTo(int x, int y) {
  position_ = {x, y};
}
void Canvas::Rectangle(int, int, int, int) {}
void Canvas::Ellipse(int, int, int, int) {}
void Canvas::RoundRect(int, int, int, int, int, int) {}
void Canvas::Polygon(std::span<const Point>) {}
void Canvas::Polyline(std::span<const Point>) {}
void Canvas::FillRect(int, int, int, int) {}
void Canvas::FloodFillSurface(int, int, Color) {}
std::optional<Color> Canvas::PixelAt(int x, int y) const {
  // The bounds test comes first because Row(y)[x] must not be indexed outside the picture; such a
  // point gives nullopt.
  if (!target_->Contains(x, y)) return std::nullopt;
  return target_->Row(y)[x];
}
bool Canvas::PolyBezier(std::span<const Point>) {
  return false;
}
bool Canvas::PolyBezierTo(std::span<const Point>) {
  return false;
}
Canvas::Path Canvas::BeginPath(Point start) const {
  // The start is stored twice: as the path's start and as its first point.
  return Path{start, {start}};
}
void Canvas::PathBezierTo(Path&, std::span<const Point>) const {}
void Canvas::FillPathRegion(const Path&) {}
void Canvas::Draw(int, int, const Image&, std::optional<Color>) {}

}  // namespace pirukado
