#include "core/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pirukado {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Slack for pixel centres lying exactly on a shape's edge, which floating point may put a
// hair outside; picture coordinates are small after clipping, so this never adds a pixel.
constexpr double kEdgeSlack = 1e-7;

// Doubles far outside the picture are clamped before they become integers: converting an
// out-of-range double is undefined.
i64 ClampToI64(double v, double lo, double hi) {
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
void Span(Image& image, Rect& box, PixelJournal* journal, i64 y, i64 x0, i64 x1, Color color) {
  if (y < 0 || y >= image.Height()) return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, image.Width());
  if (x0 >= x1) return;
  if (journal != nullptr) journal->Keep(image, int(y), int(x0), int(x1));
  std::fill(image.Row(int(y)) + x0, image.Row(int(y)) + x1, color);
  Mark(box, y, x0, x1);
}

// One-pixel line from (x0, y0) toward (x1, y1), end pixel left out. Pixel i along the major
// axis sits at minor offset round(i * minor / major), halves rounded away from the start.
// Only the steps that fall inside the picture are visited, so huge coordinates cost nothing.
// Both coordinates move one way only, so the first and the last pixel written span the box.
void ThinLine(Image& image, Rect& box, PixelJournal* journal, i64 x0, i64 y0, i64 x1, i64 y1,
              Color color) {
  const i64 dx = x1 - x0;
  const i64 dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  // Work in (major, minor) coordinates; `limit` is the picture size along each axis.
  const i64 major0 = xMajor ? x0 : y0;
  const i64 minor0 = xMajor ? y0 : x0;
  const i64 dMajor = xMajor ? dx : dy;
  const i64 dMinor = xMajor ? dy : dx;
  const i64 majorLimit = xMajor ? image.Width() : image.Height();
  const i64 minorLimit = xMajor ? image.Height() : image.Width();
  const i64 n = std::abs(dMajor);
  const i64 m = std::abs(dMinor);
  const i64 sMajor = dMajor > 0 ? 1 : -1;
  const i64 sMinor = dMinor >= 0 ? 1 : -1;

  // Steps i in [first, last] keep the major coordinate inside the picture.
  i64 first = 0;
  i64 last = n - 1;
  if (sMajor > 0) {
    first = std::max(first, -major0);
    last = std::min(last, majorLimit - 1 - major0);
  } else {
    first = std::max(first, major0 - (majorLimit - 1));
    last = std::min(last, major0);
  }
  if (first > last) return;

  const i64 twoN = 2 * n;
  const i128 num = i128(2) * i128(first) * i128(m) + i128(n);
  i64 q = i64(num / twoN);
  i64 r = i64(num % twoN);
  const i64 twoM = 2 * m;
  int firstX = 0, firstY = 0, lastX = 0, lastY = -1;
  for (i64 i = first; i <= last; ++i) {
    const i64 major = major0 + sMajor * i;
    const i64 minor = minor0 + sMinor * q;
    if (minor >= 0 && minor < minorLimit) {
      const int px = int(xMajor ? major : minor), py = int(xMajor ? minor : major);
      if (journal != nullptr) journal->Keep(image, py, px, px + 1);
      image.Row(py)[px] = color;
      if (lastY < 0) {
        firstX = px;
        firstY = py;
      }
      lastX = px;
      lastY = py;
    } else if ((sMinor > 0 && minor >= minorLimit) || (sMinor < 0 && minor < 0)) {
      break;  // the line has left the picture for good
    }
    r += twoM;
    if (r >= twoN) {
      r -= twoN;
      ++q;
    }
  }
  if (lastY < 0) return;
  Mark(box, std::min(firstY, lastY), std::min(firstX, lastX), std::max(firstX, lastX) + 1);
  Mark(box, std::max(firstY, lastY), std::min(firstX, lastX), std::max(firstX, lastX) + 1);
}

// Liang-Barsky clip of a segment to a box; false when nothing is left.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = bx - ax;
  const double dy = by - ay;
  auto edge = [&](double p, double q) {
    if (p == 0.0) return q >= 0.0;
    const double t = q / p;
    if (p < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, ax - lo_x) || !edge(dx, hi_x - ax) || !edge(-dy, ay - lo_y) ||
      !edge(dy, hi_y - ay)) {
    return false;
  }
  const double sx = ax;
  const double sy = ay;
  if (t1 < 1.0) {
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
  }
  if (t0 > 0.0) {
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
  }
  return true;
}

// Floor and ceiling of values already clamped to a small range, without a library call.
i64 FloorSmall(double v) {
  const i64 i = i64(v);
  return double(i) > v ? i - 1 : i;
}
i64 CeilSmall(double v) {
  const i64 i = i64(v);
  return double(i) < v ? i + 1 : i;
}

// The pixels whose centres lie within width/2 of the segment: a capsule, so round ends,
// and round joins where segments meet. Each row of the capsule is one interval: the hull
// of the row's pieces of the two end discs and of the band along the segment.
// Each row's pixels go to emit(y, x0, x1) as [x0, x1), already clipped to the picture.
template <typename Emit>
void WideLine(const Image& image, i64 x0, i64 y0, i64 x1, i64 y1, int width, Emit emit) {
  const double r = width / 2.0;
  const double r2 = r * r;
  double ax = double(x0), ay = double(y0), bx = double(x1), by = double(y1);
  const double margin = r + 2.0;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, image.Width() + margin,
                   image.Height() + margin)) {
    return;
  }
  const i64 yFirst = std::max<i64>(0, CeilSmall(std::min(ay, by) - r - kEdgeSlack));
  const i64 yLast =
      std::min<i64>(image.Height() - 1, FloorSmall(std::max(ay, by) + r + kEdgeSlack));
  const double limit = image.Width() + 2.0;
  auto put = [&](i64 y, double lo, double hi) __attribute__((always_inline)) {
    const i64 from = std::max<i64>(CeilSmall(std::clamp(lo - kEdgeSlack, -1.0, limit)), 0);
    const i64 to =
        std::min<i64>(FloorSmall(std::clamp(hi + kEdgeSlack, -1.0, limit)) + 1, image.Width());
    if (from < to) emit(y, from, to);
  };
  // Half the width of an end disc at row offset e, or a negative value past the disc.
  auto disc = [&](double e) __attribute__((always_inline)) {
    const double rest = r2 - e * e;
    return rest >= -kEdgeSlack ? std::sqrt(std::max(0.0, rest)) : -1.0;
  };
  const double dx = bx - ax;
  const double dy = by - ay;

  if (dy == 0.0) {
    // Level (or a single point): the discs widen the run between the ends.
    const double left = std::min(ax, bx);
    const double right = std::max(ax, bx);
    for (i64 y = yFirst; y <= yLast; ++y) {
      const double h = disc(double(y) - ay);
      if (h >= 0.0) put(y, left - h, right + h);
    }
    return;
  }
  const double top = std::min(ay, by);
  const double bottom = std::max(ay, by);
  if (dx == 0.0) {
    for (i64 y = yFirst; y <= yLast; ++y) {
      const double fy = double(y);
      const double h = fy < top ? disc(fy - top) : fy > bottom ? disc(fy - bottom) : r;
      if (h >= 0.0) put(y, ax - h, ax + h);
    }
    return;
  }
  // Row e = y - ay of the band along the segment: |(x - ax) dy - e dx| <= r len gives x in
  // ax + e dx / dy +- r len / |dy|; 0 <= (x - ax) dx + e dy <= len2 gives x between
  // ax - e dy / dx and that plus len2 / dx.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double len2 = dx * dx + dy * dy;
  const double alongX = dx / dy;
  const double halfBand = r * std::sqrt(len2) / std::abs(dy);
  const double acrossX = -dy / dx;
  const double projLen = len2 / dx;
  const double projLo = std::min(0.0, projLen);
  const double projHi = std::max(0.0, projLen);
  for (i64 y = yFirst; y <= yLast; ++y) {
    const double e = double(y) - ay;
    const double mid = ax + e * alongX;
    const double p = ax + e * acrossX;
    double lo = std::max(mid - halfBand, p + projLo);
    double hi = std::min(mid + halfBand, p + projHi);
    if (lo > hi) {
      lo = kInf;
      hi = -kInf;
    }
    const double ha = disc(e);
    if (ha >= 0.0) {
      lo = std::min(lo, ax - ha);
      hi = std::max(hi, ax + ha);
    }
    const double hb = disc(double(y) - by);
    if (hb >= 0.0) {
      lo = std::min(lo, bx - hb);
      hi = std::max(hi, bx + hb);
    }
    if (lo <= hi) put(y, lo, hi);
  }
}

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

void Canvas::MoveTo(int x, int y) {
  position_ = {x, y};
}

void Canvas::LineTo(int x, int y) {
  Segment(position_, {x, y});
  position_ = {x, y};
}

void Canvas::Segment(Point a, Point b) {
  if (penWidth_ <= 1) {
    ThinLine(*target_, drawn_, journal_, a.x, a.y, b.x, b.y, penColor_);
  } else {
    Image& image = *target_;
    const Color color = penColor_;
    std::vector<RowRun>* record = recording_;
    Rect& box = drawn_;
    PixelJournal* journal = journal_;
    WideLine(
        image, a.x, a.y, b.x, b.y,
        penWidth_, [&](i64 y, i64 x0, i64 x1) __attribute__((always_inline)) {
          if (journal != nullptr) journal->Keep(image, int(y), int(x0), int(x1));
          std::fill(image.Row(int(y)) + x0, image.Row(int(y)) + x1, color);
          Mark(box, y, x0, x1);
          if (record != nullptr) record->push_back({int(y), int(x0), int(x1)});
        });
  }
}

void Canvas::DrawPolyline(std::span<const Point> points, bool closed) {
  if (points.size() < 2) return;
  for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
  if (closed) Segment(points.back(), points.front());
}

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

void Canvas::Polyline(std::span<const Point> points) {
  DrawPolyline(points, false);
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

std::optional<Color> Canvas::PixelAt(int x, int y) const {
  if (!target_->Contains(x, y)) return std::nullopt;
  return target_->Row(y)[x];
}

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

void Canvas::FillPathRegion(const Path& path) {
  FillEvenOdd(path.flattened, brushColor_);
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
