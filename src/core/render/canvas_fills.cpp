// Canvas fills: rectangles, ellipses and rounded rectangles with their outline and inside,
// polygons filled even-odd, plain rectangles, the flood fill and path regions.
#include "core/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/render/canvas_pixels.h"

namespace pirukado {

using namespace canvas_pixels;

namespace {

// Row y of the ellipse inscribed in the box [l, l + w) x [t, t + h): the pixels whose
// centres lie inside or on it. Works in doubled coordinates, u = 2x + 1 - (2l + w), so
// that the test u^2 h^2 + v^2 w^2 <= w^2 h^2 is exact in integers and the shape is
// symmetric. Returns false for an empty row.
bool EllipseRow(i64 l, i64 t, i64 w, i64 h, i64 y, i64& xa, i64& xb) {
  if (w <= 0 || h <= 0 || y < t || y >= t + h) return false;
  const i64 v = 2 * (y - t) + 1 - h;  // |v| < h
  const long double hh = (long double)h * (long double)h;
  const long double rest = hh - (long double)v * (long double)v;
  i64 u = i64(std::floor((long double)w * std::sqrt(rest / hh)));
  const bool exact = w < (i64(1) << 30) && h < (i64(1) << 30);
  if (exact) {
    const i128 rhs = i128(w) * w * (i128(h) * h - i128(v) * v);
    auto fits = [&](i64 uu) { return i128(uu) * uu * (i128(h) * h) <= rhs; };
    while (u > 0 && !fits(u)) --u;
    while (fits(u + 1)) ++u;
  }
  // u must have the parity of w + 1 (pixel centres sit on odd or even doubled steps).
  if (((u - (w + 1)) & 1) != 0) --u;
  if (u < 0) return false;
  const i64 base = 2 * l + w - 1;  // = 2x - u for the left end
  xa = (base - u) / 2;
  xb = (base + u) / 2 + 1;
  return true;
}

}  // namespace

// Draws a shape given by its rows: the interior is the shape worn down by the pen width
// (a pixel stays inside when every pixel within the pen width of it, by the disc of that
// radius, lies in the shape), the outline is the rest. For a rectangle this is the band
// of pen-width pixels along its inside edges; for curved shapes a band of even width.
template <typename RowFn>
void Canvas::DrawShape(i64 top, i64 bottom, RowFn row) {
  Image& image = *target_;
  if (top >= bottom) return;
  const i64 y0 = std::max<i64>(top, 0);
  const i64 y1 = std::min<i64>(bottom, image.Height());
  if (y0 >= y1) return;
  const int w = std::max(penWidth_, 1);
  // Rows y0 - w .. y1 - 1 + w, as far as the shape reaches.
  const i64 r0 = std::max(top, y0 - w);
  const i64 r1 = std::min(bottom, y1 + w);
  rows_.resize(std::size_t(r1 - r0));
  for (i64 y = r0; y < r1; ++y) {
    RowSpan& s = rows_[std::size_t(y - r0)];
    if (!row(y, s.a, s.b)) s = {0, 0};
  }
  reach_.resize(std::size_t(w) + 1);
  for (int k = 0; k <= w; ++k) reach_[std::size_t(k)] = i64(std::sqrt(double(w * w - k * k)));
  const bool brush = brushStyle_ == BrushStyle::Solid;
  for (i64 y = y0; y < y1; ++y) {
    const RowSpan& s = rows_[std::size_t(y - r0)];
    if (s.a >= s.b) continue;
    i64 ia = s.a + w;
    i64 ib = s.b - w;
    for (int k = 1; k <= w && ia < ib; ++k) {
      const i64 h = reach_[std::size_t(k)];
      for (i64 yy : {y - k, y + k}) {
        if (yy < r0 || yy >= r1) {
          ia = ib;  // beyond the shape: nothing here is inside
          break;
        }
        const RowSpan& o = rows_[std::size_t(yy - r0)];
        if (o.a >= o.b) {
          ia = ib;
          break;
        }
        ia = std::max(ia, o.a + h);
        ib = std::min(ib, o.b - h);
      }
    }
    if (ia < ib) {
      if (brush) Span(image, drawn_, journal_, y, ia, ib, brushColor_);
      Span(image, drawn_, journal_, y, s.a, ia, penColor_);
      Span(image, drawn_, journal_, y, ib, s.b, penColor_);
    } else {
      Span(image, drawn_, journal_, y, s.a, s.b, penColor_);
    }
  }
}

namespace {

// Rectangle-like operations take the box in any order, as the platform canvas does.
void Normalise(i64& left, i64& top, i64& right, i64& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

}  // namespace

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  i64 l = left, t = top, r = right, b = bottom;
  Normalise(l, t, r, b);
  if (l >= r) return;
  DrawShape(t, b, [&](i64, i64& xa, i64& xb) {
    xa = l;
    xb = r;
    return true;
  });
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  i64 l = left, t = top, r = right, b = bottom;
  Normalise(l, t, r, b);
  if (l >= r) return;
  DrawShape(t, b,
            [&](i64 y, i64& xa, i64& xb) { return EllipseRow(l, t, r - l, b - t, y, xa, xb); });
}

void Canvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                       int cornerHeight) {
  i64 l = left, t = top, r = right, b = bottom;
  Normalise(l, t, r, b);
  if (l >= r) return;
  const i64 cw = std::clamp<i64>(std::abs(i64(cornerWidth)), 0, r - l);
  const i64 ch = std::clamp<i64>(std::abs(i64(cornerHeight)), 0, b - t);
  if (cw == 0 || ch == 0) {
    Rectangle(left, top, right, bottom);
    return;
  }
  DrawShape(t, b, [&](i64 y, i64& xa, i64& xb) {
    // Rows above the top corners' centre line take their ends from the corner ellipses,
    // likewise below the bottom ones; the rows between span the whole box.
    i64 ct;
    if (2 * y + 1 < 2 * t + ch) {
      ct = t;
    } else if (2 * y + 1 > 2 * b - ch) {
      ct = b - ch;
    } else {
      xa = l;
      xb = r;
      return true;
    }
    i64 a, unused;
    if (!EllipseRow(l, ct, cw, ch, y, a, unused)) a = l + cw / 2;
    i64 bb;
    if (!EllipseRow(r - cw, ct, cw, ch, y, unused, bb)) bb = r - cw / 2;
    xa = a;
    xb = bb;
    return xa < xb;
  });
}

void Canvas::FillEvenOdd(std::span<const Point> points, Color color) {
  Image& image = *target_;
  if (points.size() < 3) return;
  // Edges cover the rows y with ylo <= y < yhi (pixel centres on integer rows), so shared
  // vertices count once and horizontal edges not at all.
  edges_.clear();
  i64 yMin = std::numeric_limits<i64>::max();
  i64 yMax = std::numeric_limits<i64>::min();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i];
    const Point b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;
    const Point lo = a.y < b.y ? a : b;
    const Point hi = a.y < b.y ? b : a;
    const double slope = double(i64(hi.x) - lo.x) / double(i64(hi.y) - lo.y);
    edges_.push_back({lo.y, hi.y, double(lo.x), slope});
    yMin = std::min<i64>(yMin, lo.y);
    yMax = std::max<i64>(yMax, hi.y);
  }
  if (edges_.empty()) return;
  const i64 y0 = std::max<i64>(yMin, 0);
  const i64 y1 = std::min<i64>(yMax, image.Height());
  if (y0 >= y1) return;
  std::sort(edges_.begin(), edges_.end(),
            [](const Edge& a, const Edge& b) { return a.ylo < b.ylo; });
  std::size_t next = 0;
  active_.clear();
  const double limit = image.Width() + 2.0;
  for (i64 y = y0; y < y1; ++y) {
    while (next < edges_.size() && edges_[next].ylo <= y) active_.push_back(&edges_[next++]);
    std::erase_if(active_, [y](const Edge* e) { return e->yhi <= y; });
    crossings_.clear();
    for (const Edge* e : active_) crossings_.push_back(e->x + double(y - e->ylo) * e->slope);
    std::sort(crossings_.begin(), crossings_.end());
    for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
      // Pixel centres x with xa <= x < xb.
      const i64 xa = ClampToI64(std::ceil(crossings_[i] - kEdgeSlack), -1.0, limit);
      const i64 xb = ClampToI64(std::ceil(crossings_[i + 1] - kEdgeSlack), -1.0, limit);
      Span(image, drawn_, journal_, y, xa, xb, color);
    }
  }
}

void Canvas::Polygon(std::span<const Point> points) {
  if (brushStyle_ == BrushStyle::Solid) FillEvenOdd(points, brushColor_);
  DrawPolyline(points, true);
}

void Canvas::FillPolygon(std::span<const Point> points) {
  FillEvenOdd(points, brushColor_);
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  i64 l = left, t = top, r = right, b = bottom;
  Normalise(l, t, r, b);
  const i64 y0 = std::max<i64>(t, 0);
  const i64 y1 = std::min<i64>(b, target_->Height());
  for (i64 y = y0; y < y1; ++y) Span(*target_, drawn_, journal_, y, l, r, brushColor_);
}

namespace {

// Run scans for the flood fill, eight pixels a step where they can (the compiler turns the
// fixed-size inner loops into vector compares).
// First index in [i, end) whose pixel is not c, or end.
int SkipColor(const Color* p, int i, int end, Color c) {
  while (i + 8 <= end) {
    Color diff = 0;
    for (int k = 0; k < 8; ++k) diff |= p[i + k] ^ c;
    if (diff != 0) break;
    i += 8;
  }
  while (i < end && p[i] == c) ++i;
  return i;
}
// First index in [i, end) whose pixel is c, or end.
int FindColor(const Color* p, int i, int end, Color c) {
  while (i + 8 <= end) {
    int same = 0;
    for (int k = 0; k < 8; ++k) same |= p[i + k] == c;
    if (same != 0) break;
    i += 8;
  }
  while (i < end && p[i] != c) ++i;
  return i;
}
// Smallest j >= begin such that pixels [j, i) are all c.
int SkipColorBack(const Color* p, int i, int begin, Color c) {
  while (i - 8 >= begin) {
    Color diff = 0;
    for (int k = 1; k <= 8; ++k) diff |= p[i - k] ^ c;
    if (diff != 0) break;
    i -= 8;
  }
  while (i > begin && p[i - 1] == c) --i;
  return i;
}

}  // namespace

void Canvas::FloodFillSurface(int x, int y, Color surface) {
  Image& image = *target_;
  if (!image.Contains(x, y) || image.Row(y)[x] != surface) return;
  const Color fill = brushColor_;
  if (fill == surface) return;  // nothing would change
  const int width = image.Width();
  const int height = image.Height();
  // Scanline fill: each seed fills its whole run of the row, then seeds every run of the
  // surface colour touching it in the next row on, and in the row it came from only
  // beyond the run that seeded it (the part under that run is filled already).
  fillSeeds_.clear();
  fillSeeds_.push_back({x, y, x, x, 0});
  while (!fillSeeds_.empty()) {
    const FillSeed s = fillSeeds_.back();
    fillSeeds_.pop_back();
    Color* row = image.Row(s.y);
    if (row[s.x] != surface) continue;
    const int a = SkipColorBack(row, s.x, 0, surface);
    const int b = SkipColor(row, s.x + 1, width, surface);
    if (journal_ != nullptr) journal_->Keep(image, s.y, a, b);
    std::fill(row + a, row + b, fill);
    Mark(drawn_, s.y, a, b);
    auto seedRow = [&](int ny, int dir, int from, int to) {
      if (ny < 0 || ny >= height || from >= to) return;
      const Color* other = image.Row(ny);
      int i = FindColor(other, from, to, surface);
      while (i < to) {
        fillSeeds_.push_back({i, ny, a, b, dir});
        i = FindColor(other, SkipColor(other, i, to, surface), to, surface);
      }
    };
    if (s.dir == 0) {
      seedRow(s.y - 1, -1, a, b);
      seedRow(s.y + 1, 1, a, b);
    } else {
      seedRow(s.y + s.dir, s.dir, a, b);
      seedRow(s.y - s.dir, -s.dir, a, std::min(b, s.parentA));
      seedRow(s.y - s.dir, -s.dir, std::max(a, s.parentB), b);
    }
  }
}

void Canvas::FillPathRegion(const Path& path) {
  FillEvenOdd(path.flattened, brushColor_);
}

}  // namespace pirukado
