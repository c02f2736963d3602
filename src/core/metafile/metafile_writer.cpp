/*
 * Records drawing calls as a list of operations and turns Bézier chains into polylines. Each
 * recorded call copies the current pen and brush through Stamp and appends the result to picture_,
 * so a later change of pen or brush leaves earlier operations alone. A filled region takes the
 * order BeginPath, PolyBezier, EndPath, FillPath: the chain waits in path_ and becomes an
 * operation only at the last call. FlattenBezierChain uses no canvas state and shares just the
 * count test.
 */
#include "core/metafile/metafile_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/common/error.h"

namespace pirukado {

namespace {

// One start point plus three for each cubic: 4, 7 and 10 pass, 5 and 6 do not. Testing n >= 4
// first refuses a lone point, for which (1 - 1) % 3 is 0, and keeps n - 1 from wrapping at zero.
bool IsBezierCount(std::size_t n) {
  return n >= 4 && (n - 1) % 3 == 0;
}

}  // namespace

MetafileCanvas::MetafileCanvas(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw Error::EmptyPicture(FileFormat::Emf);
  }
  picture_.width = width;
  picture_.height = height;
}

MetaOp MetafileCanvas::Stamp(MetaOpKind kind) const {
  // Only a Bézier chain may shape a path; anything else there is a mistake of the caller.
  if (inPath_) throw std::logic_error("MetafileCanvas: only PolyBezier may be drawn in a path");
  MetaOp op;
  op.kind = kind;
  op.penColor = penColor_;
  op.penWidth = penWidth_;
  op.brushColor = brushColor_;
  op.brushClear = brushClear_;
  return op;
}

void MetafileCanvas::Rectangle(int left, int top, int right, int bottom) {
  MetaOp op = Stamp(MetaOpKind::Rectangle);
  op.box = {left, top, right, bottom};
  picture_.ops.push_back(std::move(op));
}

void MetafileCanvas::Ellipse(int left, int top, int right, int bottom) {
  MetaOp op = Stamp(MetaOpKind::Ellipse);
  op.box = {left, top, right, bottom};
  picture_.ops.push_back(std::move(op));
}

void MetafileCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                               int cornerHeight) {
  MetaOp op = Stamp(MetaOpKind::RoundRect);
  op.box = {left, top, right, bottom};
  op.cornerWidth = cornerWidth;
  op.cornerHeight = cornerHeight;
  picture_.ops.push_back(std::move(op));
}

void MetafileCanvas::Polyline(std::span<const Point> points) {
  MetaOp op = Stamp(MetaOpKind::Polyline);
  // Stamp has already run, so a call inside a path throws even when it has too few points to
  // record.
  if (points.size() < 2) return;
  op.points.assign(points.begin(), points.end());
  picture_.ops.push_back(std::move(op));
}

void MetafileCanvas::Polygon(std::span<const Point> points) {
  MetaOp op = Stamp(MetaOpKind::Polygon);
  if (points.size() < 2) return;
  op.points.assign(points.begin(), points.end());
  picture_.ops.push_back(std::move(op));
}

bool MetafileCanvas::PolyBezier(std::span<const Point> points) {
  // Inside a path a bad count leaves path_ as it was; if that is empty, FillPath later records
  // nothing.
  if (!IsBezierCount(points.size())) return false;
  if (inPath_) {
    if (!path_.empty()) throw std::logic_error("MetafileCanvas: a path holds one figure");
    path_.assign(points.begin(), points.end());
    return true;
  }
  MetaOp op = Stamp(MetaOpKind::PolyBezier);
  op.points.assign(points.begin(), points.end());
  picture_.ops.push_back(std::move(op));
  return true;
}

void MetafileCanvas::FloodFillSurface(int x, int y, Color surface) {
  MetaOp op = Stamp(MetaOpKind::FloodFill);
  op.points = {Point{x, y}};
  op.surface = surface;
  picture_.ops.push_back(std::move(op));
}

void MetafileCanvas::BeginPath() {
  // Starting again drops a chain that was never filled.
  inPath_ = true;
  pathClosed_ = false;
  path_.clear();
}

void MetafileCanvas::EndPath() {
  inPath_ = false;
  pathClosed_ = true;
}

void MetafileCanvas::FillPath() {
  if (!pathClosed_) throw std::logic_error("MetafileCanvas: FillPath without EndPath");
  // Cleared before the empty test, so each fill needs its own EndPath, even one that records
  // nothing.
  pathClosed_ = false;
  // An empty path (the chain did not fit) fills nothing, so nothing is recorded.
  if (path_.empty()) return;
  // The brush is the one set now, not the one set when the chain was drawn.
  MetaOp op = Stamp(MetaOpKind::BezierRegion);
  op.points = std::move(path_);
  path_.clear();
  picture_.ops.push_back(std::move(op));
}

std::vector<Point> FlattenBezierChain(std::span<const Point> chain) {
  std::vector<Point> out;
  if (!IsBezierCount(chain.size())) return out;
  out.push_back(chain[0]);
  // Neighbouring cubics share an end point, hence the step of 3: seven points give segments at 0
  // and 3.
  for (std::size_t i = 0; i + 3 < chain.size(); i += 3) {
    const double x0 = chain[i].x, y0 = chain[i].y;
    const double x1 = chain[i + 1].x, y1 = chain[i + 1].y;
    const double x2 = chain[i + 2].x, y2 = chain[i + 2].y;
    const double x3 = chain[i + 3].x, y3 = chain[i + 3].y;
    // Uniform steps stay within 3/4 * d / n^2 of a cubic whose second differences of the
    // control points are at most d; choose n for a quarter of a unit.
    const double d = std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                              std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
    // Solving 3/4 * d / n^2 <= 1/4 gives n >= sqrt(3d): d = 12 takes 6 pieces. A straight, evenly
    // spaced segment has d = 0 and is raised to 1; from d of about 1365 the cap of 64 decides.
    const int n = std::clamp(int(std::ceil(std::sqrt(3.0 * d))), 1, 64);
    for (int k = 1; k <= n; ++k) {
      const double t = double(k) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
      Point p{int(std::lround(a * x0 + b * x1 + c * x2 + e * x3)),
              int(std::lround(a * y0 + b * y1 + c * y2 + e * y3))};
      if (k == n) p = chain[i + 3];
      // Short steps can round to the same point; only neighbours are compared, so a curve may
      // still cross itself.
      if (p != out.back()) out.push_back(p);
    }
  }
  // A chain that stays on one point still draws a dot with a round pen.
  if (out.size() == 1) out.push_back(out.front());
  return out;
}

}  // namespace pirukado
