// Canvas curves: Bézier chains flattened finely enough to show no corners, the pixel runs of
// wide chains kept for redrawing them longer, and Bézier paths for region fills.
#include "core/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/render/canvas_pixels.h"

namespace pirukado {

using namespace canvas_pixels;

namespace {

// Points along one cubic segment, ending exactly on its end point, close enough that the
// polyline strays from the curve by at most a fifth of a pixel. With n uniform steps the
// error is at most 6M / (8 n^2), M being the larger second difference of the control
// points.
void FlattenCubic(Point p0, Point p1, Point p2, Point p3, std::vector<Point>& out) {
  const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x,
               y3 = p3.y;
  const double m = std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                            std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
  constexpr double kTolerance = 0.2;
  const double steps = std::ceil(std::sqrt(0.75 * m / kTolerance));
  // Curves reaching far beyond the picture are capped; they would otherwise take millions
  // of steps to flatten to no visible effect.
  const int n = int(std::clamp(steps, 1.0, 4096.0));
  for (int i = 1; i < n; ++i) {
    const double t = double(i) / n;
    const double s = 1.0 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    const double x = a * x0 + b * x1 + c * x2 + d * x3;
    const double y = a * y0 + b * y1 + c * y2 + d * y3;
    const Point p{int(std::lround(x)), int(std::lround(y))};
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  if (out.empty() || !(out.back() == p3)) out.push_back(p3);
}

// Appends the chain from `from` through points taken three at a time.
void FlattenChain(Point from, std::span<const Point> points, std::vector<Point>& out) {
  for (std::size_t k = 0; k + 2 < points.size(); k += 3) {
    FlattenCubic(from, points[k], points[k + 1], points[k + 2], out);
    from = points[k + 2];
  }
}

}  // namespace

bool Canvas::PolyBezier(std::span<const Point> points) {
  if (points.empty() || (points.size() - 1) % 3 != 0) return false;
  flat_.assign(1, points.front());
  FlattenChain(points.front(), points.subspan(1), flat_);
  DrawPolyline(flat_, false);
  return true;
}

bool Canvas::PolyBezierTo(std::span<const Point> points) {
  if (points.empty() || points.size() % 3 != 0) return false;
  if (penWidth_ > 1) {
    WideBezierTo(points);
  } else {
    flat_.assign(1, position_);
    FlattenChain(position_, points, flat_);
    DrawPolyline(flat_, false);
  }
  position_ = points.back();
  return true;
}

// A Bezier run redraws its whole chain every third point, each time with one curve more.
// Wide chains are the costly part of drawing a score, so the pixel runs of a chain are
// kept: a chain that extends a kept one (same start, width and leading points) stamps the
// kept runs again and rasterises only its new curves. The pixels are exactly those of
// drawing every curve afresh.
void Canvas::WideBezierTo(std::span<const Point> points) {
  ChainMemo* memo = nullptr;
  for (ChainMemo& m : memos_) {
    if (m.points.empty() || m.start != position_ || m.width != penWidth_ ||
        m.points.size() > points.size() ||
        !std::equal(m.points.begin(), m.points.end(), points.begin())) {
      continue;
    }
    if (memo == nullptr || m.points.size() > memo->points.size()) memo = &m;
  }
  Point from = position_;
  std::size_t done = 0;
  if (memo != nullptr) {
    Image& image = *target_;
    for (const RowRun& run : memo->runs) {
      if (journal_ != nullptr) journal_->Keep(image, run.y, run.x0, run.x1);
      std::fill(image.Row(run.y) + run.x0, image.Row(run.y) + run.x1, penColor_);
    }
    drawn_ = BoxUnion(drawn_, memo->box);
    done = memo->points.size();
    from = memo->points.back();
  } else {
    memo = &*std::min_element(
        memos_.begin(), memos_.end(),
        [](const ChainMemo& a, const ChainMemo& b) { return a.lastUse < b.lastUse; });
    memo->start = position_;
    memo->width = penWidth_;
    memo->points.clear();
    memo->runs.clear();
    memo->box = kNoPixels;
    memo->merged = 0;
  }
  memo->lastUse = ++memoClock_;
  if (done < points.size()) {
    flat_.assign(1, from);
    FlattenChain(from, points.subspan(done), flat_);
    // The chain's box is what this drawing adds to the box of the runs stamped above.
    const Rect outside = drawn_;
    drawn_ = memo->box;
    recording_ = &memo->runs;
    DrawPolyline(flat_, false);
    recording_ = nullptr;
    memo->box = drawn_;
    drawn_ = BoxUnion(outside, drawn_);
    memo->points.assign(points.begin(), points.end());
    // Neighbouring capsules overlap row by row. Once the runs added since the last merge
    // outnumber the merged ones, merging them pays for itself in cheaper stamps.
    std::vector<RowRun>& runs = memo->runs;
    const std::size_t merged = memo->merged;
    if (runs.size() - merged > merged + 1024) {
      auto before = [](const RowRun& a, const RowRun& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
      };
      std::sort(runs.begin() + std::ptrdiff_t(merged), runs.end(), before);
      std::inplace_merge(runs.begin(), runs.begin() + std::ptrdiff_t(merged), runs.end(), before);
      std::size_t out = 0;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        if (out > 0 && runs[out - 1].y == runs[i].y && runs[i].x0 <= runs[out - 1].x1) {
          runs[out - 1].x1 = std::max(runs[out - 1].x1, runs[i].x1);
        } else {
          runs[out++] = runs[i];
        }
      }
      runs.resize(out);
      memo->merged = out;
    }
  }
}

Canvas::Path Canvas::BeginPath(Point start) const {
  return Path{start, {start}};
}

void Canvas::PathBezierTo(Path& path, std::span<const Point> points) const {
  if (points.empty() || points.size() % 3 != 0) return;
  FlattenChain(path.flattened.back(), points, path.flattened);
}

}  // namespace pirukado
