// Canvas lines: one-pixel lines, wide lines with round ends and joins, polylines.
#include "core/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/render/canvas_pixels.h"

namespace pirukado {

using namespace canvas_pixels;

namespace {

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

}  // namespace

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

void Canvas::Polyline(std::span<const Point> points) {
  DrawPolyline(points, false);
}

}  // namespace pirukado
