/*
 * Turns a line drawing into a score: its shapes are mapped onto the picture, their curves cut down
 * to few points, and the points made into runs of cells that are laid out on tracks and frames.
 * ScoreFromLineArt fixes the placement once, then repeats Builder::Build and Schedule with a
 * growing tolerance until every item is placed or the widest tolerance is reached. Only the last
 * round is written into the score, and shapes that lost a part are taken out again. The waits come
 * last because they depend on the cells that stayed.
 */
#include "core/lineart/line_art_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pirukado {

namespace {

// How the drawing sits on the picture: picture = offset + scale * drawing.
struct Placement {
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
  ArtPoint Map(ArtPoint p) const { return {offsetX + scale * p.x, offsetY + scale * p.y}; }
};

// A drawing whose rounded size equals the picture's keeps its coordinates. Otherwise it is scaled
// alike on both axes to fit inside a margin of 5% of the shorter side, and centred. For a 200 x
// 100 drawing on a 400 x 400 picture the margin is 20, the scale min(360 / 200, 360 / 100) = 1.8,
// and the offsets are 20 and 110.
Placement PlaceDrawing(const LineArt& art, int width, int height, bool& kept) {
  kept = std::lround(art.width) == width && std::lround(art.height) == height;
  // A drawing without a positive size is left unscaled too, which keeps the divisions below from a
  // zero; `kept` stays as computed.
  if (kept || !(art.width > 0 && art.height > 0)) return {};
  const double margin = std::round(0.05 * std::min(width, height));
  const double availW = std::max(1.0, width - 2 * margin);
  const double availH = std::max(1.0, height - 2 * margin);
  Placement p;
  p.scale = std::min(availW / art.width, availH / art.height);
  p.offsetX = (width - p.scale * art.width) / 2;
  p.offsetY = (height - p.scale * art.height) / 2;
  return p;
}

double Distance(ArtPoint a, ArtPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The subpath as a fine polyline in picture pixels, its curves flattened to a quarter pixel.
std::vector<ArtPoint> Flatten(const ArtSubpath& sub, const Placement& place, bool close) {
  std::vector<ArtPoint> out;
  // Points are mapped before flattening, so the quarter pixel is measured in the picture, whatever
  // the scale.
  ArtPoint current = place.Map(sub.start);
  out.push_back(current);
  for (const ArtSegment& s : sub.segments) {
    const ArtPoint end = place.Map(s.end);
    if (!s.cubic) {
      out.push_back(end);
    } else {
      const ArtPoint c1 = place.Map(s.control1);
      const ArtPoint c2 = place.Map(s.control2);
      // The second differences bound how far the chords stray from the curve.
      const double dd =
          std::max(std::hypot(current.x - 2 * c1.x + c2.x, current.y - 2 * c1.y + c2.y),
                   std::hypot(c1.x - 2 * c2.x + end.x, c1.y - 2 * c2.y + end.y));
      // A chord over 1/n of the curve strays by at most 0.75 * dd / n^2; this solves that for
      // 0.25. With dd = 12 the root is 6, so 6 chords. An evenly spaced straight curve has dd = 0
      // and still needs one chord, hence the lower bound.
      const int n = std::clamp(int(std::ceil(std::sqrt(dd * 0.75 / 0.25))), 1, 256);
      for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        out.push_back({u * u * u * current.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x +
                           t * t * t * end.x,
                       u * u * u * current.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                           t * t * t * end.y});
      }
    }
    current = end;
  }
  // The start is repeated only when the line does not already end there, so a ring never gets a
  // zero-length last edge.
  if ((sub.closed || close) && Distance(out.front(), out.back()) > 1e-9) out.push_back(out.front());
  return out;
}

double SegmentDistance(ArtPoint p, ArtPoint a, ArtPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Both ends at one point: there is no direction to project on, and the division below would be
  // by zero.
  if (len2 == 0) return Distance(p, a);
  // The clamp measures to the segment and not to the endless line through it. With a = (0, 0) and
  // b = (10, 0), the point (13, 4) gives t = 1 and a distance of 5, not 4.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// Douglas-Peucker simplification, iterative so that a long line cannot exhaust the stack.
std::vector<ArtPoint> Simplify(const std::vector<ArtPoint>& pts, double tolerance) {
  if (pts.size() <= 2) return pts;
  std::vector<bool> keep(pts.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, pts.size() - 1}};
  // A closed line starts and ends at one point: split it at its farthest point first.
  if (Distance(pts.front(), pts.back()) < 1e-9 && pts.size() > 3) {
    std::size_t far = 1;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
      if (Distance(pts[i], pts[0]) > Distance(pts[far], pts[0])) far = i;
    }
    // Kept whatever the tolerance, so a small ring does not collapse onto its start.
    keep[far] = true;
    spans = {{0, far}, {far, pts.size() - 1}};
  }
  // Each span is judged against the chord between its ends. For (0, 0), (5, 1), (10, 0) the middle
  // point is 1 away: a tolerance of 0.5 keeps it, a tolerance of 1 drops it. The order in which
  // spans are taken does not matter, since they only set marks and the output follows the index.
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    // Below any distance, so a span with no points between its ends is never split.
    double worst = -1;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      const double d = SegmentDistance(pts[i], pts[a], pts[b]);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    if (worst > tolerance) {
      keep[at] = true;
      spans.push_back({a, at});
      spans.push_back({at, b});
    }
  }
  std::vector<ArtPoint> out;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (keep[i]) out.push_back(pts[i]);
  }
  return out;
}

Point Rounded(ArtPoint p) {
  return {std::int32_t(std::lround(p.x)), std::int32_t(std::lround(p.y))};
}

// A run of cells that must stay together on one track, in consecutive frames.
struct Item {
  // Runs in step with `lengths`: whoever adds a cell adds its length too, as ScoreFromLineArt
  // reads both with one index. An item must hold at least one cell before it reaches Schedule,
  // which looks at the first and the last.
  std::vector<Cell> cells;
  std::vector<double> lengths;  // how much line each cell draws, for the waits
  // Index into the drawing's shapes. Several items can share one, which is how a shape that lost a
  // part is found.
  int shape = 0;
};

// PolyFill is not a path cell here, so a run that ends in a polygon fill needs no empty frame
// after it.
bool IsPathCell(const Cell& c) {
  return c.used != 0 && (c.mode == ModeCode(DrawMode::Pen) || c.mode == ModeCode(DrawMode::Bezier));
}

Cell MakeCell(DrawMode mode, Point p, Color pen, Color brush, int width) {
  Cell c;
  c.point = p;
  c.penColor = pen;
  c.brushColor = brush;
  // Clamped before the narrowing to a byte, where a width of 300 would wrap to 44.
  c.penSize = std::uint8_t(std::clamp(width, 1, 99));
  c.used = 1;
  c.mode = ModeCode(mode);
  return c;
}

// Pen cells along the points; appended to `item`.
void AddLine(Item& item, const std::vector<ArtPoint>& pts, Color color, int width) {
  Point last{};
  bool any = false;
  ArtPoint lastExact{};
  for (const ArtPoint& p : pts) {
    const Point r = Rounded(p);
    // Points that round to the pixel of the last cell would spend a frame on nothing. The length
    // then runs from the last point that got a cell: x = 10.1, 10.4, 12.0 on one row gives cells
    // at 10 and 12, the second with length 1.9. `any` is needed because the first point may equal
    // the initial `last`.
    if (any && r == last) continue;
    item.cells.push_back(MakeCell(DrawMode::Pen, r, color, color, width));
    item.lengths.push_back(any ? Distance(p, lastExact) : 0);
    last = r;
    lastExact = p;
    any = true;
  }
}

// The fill of a shape with holes, rasterised by the even-odd rule over the picture, split
// into its connected parts; one seed per part, at the pixel farthest inside it.
std::vector<Point> FillSeeds(const std::vector<std::vector<ArtPoint>>& rings, int width,
                             int height) {
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  for (const auto& ring : rings) {
    for (const ArtPoint& p : ring) {
      l = std::min(l, p.x);
      r = std::max(r, p.x);
      t = std::min(t, p.y);
      b = std::max(b, p.y);
    }
  }
  // The rings' box, clipped to the picture, with exclusive right and lower ends. For x from -3.2
  // to 7.4 in a picture 100 wide it spans 0 to 9. A shape wholly outside the picture gives an
  // empty box and no seeds.
  const int x0 = std::max(0, int(std::floor(l))), x1 = std::min(width, int(std::ceil(r)) + 1);
  const int y0 = std::max(0, int(std::floor(t))), y1 = std::min(height, int(std::ceil(b)) + 1);
  if (x0 >= x1 || y0 >= y1) return {};
  const int w = x1 - x0, h = y1 - y0;
  std::vector<int> inside(std::size_t(w) * h, 0);
  std::vector<double> xs;
  for (int y = 0; y < h; ++y) {
    // Rows are sampled through the pixel centres.
    const double sy = y0 + y + 0.5;
    xs.clear();
    for (const auto& ring : rings) {
      for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const ArtPoint a = ring[i], c = ring[i + 1];
        // With `<=` on both ends, a corner shared by two edges is counted once, and a level edge
        // not at all, so c.y - a.y is never zero here. Closed rings therefore give an even number
        // of crossings.
        if ((a.y <= sy) != (c.y <= sy)) xs.push_back(a.x + (sy - a.y) * (c.x - a.x) / (c.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel is inside when its centre lies between a pair of crossings. With x0 = 0, crossings
      // at 2.3 and 5.7 fill pixels 2 to 5, whose centres are 2.5 to 5.5.
      const int from = std::max(0, int(std::ceil(xs[i] - 0.5)) - x0);
      const int to = std::min(w, int(std::ceil(xs[i + 1] - 0.5)) - x0);
      for (int x = from; x < to; ++x) inside[std::size_t(y) * w + x] = 1;
    }
  }
  // Distance to the outside (city-block), two passes.
  std::vector<int> dist(inside.size());
  const int big = 1 << 20;
  // This pass carries distances from the left and above, the next one from the right and below.
  // Across a tall strip 5 pixels wide the rows read 1 2 3 4 5 and then 1 2 3 2 1. Beyond the box
  // counts as outside, so pixels at its edge get 1.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = std::size_t(y) * w + x;
      if (!inside[i]) continue;
      int d = big;
      d = std::min(d, (x > 0 ? dist[i - 1] : 0) + 1);
      d = std::min(d, (y > 0 ? dist[i - w] : 0) + 1);
      dist[i] = d;
    }
  }
  // Must run after the first pass and in the opposite direction, since it lowers that pass's
  // values from neighbours that are already final.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      const std::size_t i = std::size_t(y) * w + x;
      if (!inside[i]) continue;
      dist[i] = std::min(dist[i], (x + 1 < w ? dist[i + 1] : 0) + 1);
      dist[i] = std::min(dist[i], (y + 1 < h ? dist[i + w] : 0) + 1);
    }
  }
  // Label the parts; keep the deepest pixel of each.
  std::vector<int> label(inside.size(), 0);
  std::vector<Point> seeds;
  std::vector<std::size_t> stack;
  for (std::size_t start = 0; start < inside.size(); ++start) {
    if (!inside[start] || label[start] != 0) continue;
    std::size_t best = start;
    stack.push_back(start);
    // Marked when pushed, not when popped, so no pixel enters the stack twice.
    label[start] = 1;
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      if (dist[i] > dist[best]) best = i;
      const int x = int(i % w), y = int(i / w);
      // A neighbour beyond the box is replaced by the pixel itself, which is already labelled and
      // so skipped.
      const std::size_t around[4] = {x > 0 ? i - 1 : i, x + 1 < w ? i + 1 : i, y > 0 ? i - w : i,
                                     y + 1 < h ? i + w : i};
      for (std::size_t n : around) {
        if (inside[n] && label[n] == 0) {
          label[n] = 1;
          stack.push_back(n);
        }
      }
    }
    // A part thinner than the outline around it is covered by the outline already.
    if (dist[best] >= 2) seeds.push_back({x0 + int(best % w), y0 + int(best / w)});
    // Bounds the frames one shape's flood fills can take, as all its seeds form a single item.
    if (seeds.size() >= 64) break;
  }
  return seeds;
}

// Makes the items for one tolerance. It only refers to the drawing and the placement, so both must
// outlive it.
struct Builder {
  const LineArt& art;
  const Placement& place;
  int width;
  int height;
  double tolerance;

  int PenWidth(const ArtShape& s) const {
    return std::clamp(int(std::lround(s.strokeWidth * place.scale)), 1, 99);
  }

  std::vector<ArtPoint> Line(const ArtSubpath& sub, bool close) const {
    return Simplify(Flatten(sub, place, close), tolerance);
  }

  // Each edge is rounded by itself, not as a corner plus a size, so boxes that share an edge in
  // the drawing still share it in the picture.
  Rect Box(const ArtShape& s) const {
    const ArtPoint a = place.Map({s.left, s.top}), b = place.Map({s.right, s.bottom});
    return {std::int32_t(std::lround(a.x)), std::int32_t(std::lround(a.y)),
            std::int32_t(std::lround(b.x)), std::int32_t(std::lround(b.y))};
  }

  // One cell carries both the interior and the edge. When no fill is to be drawn the stroke is
  // read untested, so the shape must have one.
  Item BoxItem(const ArtShape& s, int index, bool withFill, bool withStroke) const {
    const bool ellipse = s.kind == ArtShapeKind::Ellipse;
    const Rect box = Box(s);
    DrawMode mode;
    Color pen, brush;
    int w = 1;
    if (withFill && s.fill) {
      mode = ellipse ? DrawMode::FillEllipse : DrawMode::FillRect;
      brush = *s.fill;
      // Without a stroke the edge takes the fill colour at width 1, so no foreign line shows.
      pen = withStroke && s.stroke ? *s.stroke : *s.fill;
      if (withStroke && s.stroke) w = PenWidth(s);
    } else {
      mode = ellipse ? DrawMode::Ellipse : DrawMode::Rect;
      pen = brush = *s.stroke;
      w = PenWidth(s);
    }
    Item item;
    item.shape = index;
    Cell c = MakeCell(mode, {box.left, box.top}, pen, brush, w);
    c.rect = box;
    item.cells.push_back(c);
    // A quarter of the perimeter: a box of 100 x 60 counts as 80 pixels of line for the waits.
    item.lengths.push_back(2.0 * ((box.right - box.left) + (box.bottom - box.top)) / 4);
    return item;
  }

  // Each subpath is an item of its own, so several can be drawn on different tracks at once. One
  // that shrinks to a single pixel is left out. The shape must have a stroke.
  void Outlines(const ArtShape& s, int index, std::vector<Item>& out) const {
    for (const ArtSubpath& sub : s.subpaths) {
      Item item;
      item.shape = index;
      AddLine(item, Line(sub, false), *s.stroke, PenWidth(s));
      if (item.cells.size() >= 2) out.push_back(std::move(item));
    }
  }

  // The fill of a shape, drawn over its outline (which it draws again in the outline colour,
  // or in the fill colour when the shape has no stroke).
  void Fill(const ArtShape& s, int index, bool outlineDrawn, std::vector<Item>& out) const {
    const Color edge = s.stroke ? *s.stroke : *s.fill;
    const int w = s.stroke ? PenWidth(s) : 1;
    if (s.subpaths.size() == 1) {
      Item item;
      item.shape = index;
      AddLine(item, Line(s.subpaths.front(), true), edge, w);
      // Fewer than three cells enclose no area.
      if (item.cells.size() < 3) return;
      // The fill belongs to the same item as its outline, so no other item can come between them
      // on the track.
      item.cells.push_back(MakeCell(DrawMode::PolyFill, item.cells.back().point, edge, *s.fill, w));
      // A fill draws no line, so it is given the time of 30 pixels.
      item.lengths.push_back(30);
      out.push_back(std::move(item));
      return;
    }
    // With holes: outlines bound the flood fills seeded inside.
    std::vector<std::vector<ArtPoint>> rings;
    for (const ArtSubpath& sub : s.subpaths) {
      // Closed whatever the drawing says, because FillSeeds only looks at edges between
      // neighbouring points of a ring.
      rings.push_back(Line(sub, true));
      if (!outlineDrawn) {
        Item item;
        item.shape = index;
        AddLine(item, rings.back(), edge, w);
        if (item.cells.size() >= 2) out.push_back(std::move(item));
      }
    }
    const std::vector<Point> seeds = FillSeeds(rings, width, height);
    if (seeds.empty()) return;
    Item item;
    item.shape = index;
    for (const Point& p : seeds) {
      item.cells.push_back(MakeCell(DrawMode::Fill, p, edge, *s.fill, 1));
      item.lengths.push_back(30);
    }
    out.push_back(std::move(item));
  }

  std::vector<Item> Build(bool outlinesFirst) const {
    std::vector<Item> items;
    const int n = int(art.shapes.size());
    auto boxed = [&](const ArtShape& s) { return s.kind != ArtShapeKind::Path; };
    if (!outlinesFirst) {
      for (int i = 0; i < n; ++i) {
        const ArtShape& s = art.shapes[i];
        if (boxed(s)) {
          items.push_back(BoxItem(s, i, true, true));
          continue;
        }
        const bool compound = s.subpaths.size() > 1;
        // A filled shape with one subpath is skipped here because Fill draws its outline anyway.
        // One with several needs its outlines now, as Fill relies on them to bound the flood.
        if (s.stroke && (!s.fill || compound)) Outlines(s, i, items);
        if (s.fill) Fill(s, i, s.stroke.has_value(), items);
      }
      return items;
    }
    for (int i = 0; i < n; ++i) {
      const ArtShape& s = art.shapes[i];
      if (!s.stroke) continue;
      if (boxed(s)) {
        items.push_back(BoxItem(s, i, false, true));
      } else {
        Outlines(s, i, items);
      }
    }
    for (int i = 0; i < n; ++i) {
      const ArtShape& s = art.shapes[i];
      if (!s.fill) continue;
      if (boxed(s)) {
        // The fill cell brings its edge along, so it is given the stroke again to keep the
        // outline's colour and width.
        items.push_back(BoxItem(s, i, true, true));
      } else {
        Fill(s, i, s.stroke.has_value(), items);
      }
    }
    return items;
  }
};

struct Placed {
  int track;
  int frame;
};

// Puts each item on the track where it can start soonest, in the drawing's order. Two path
// items in a row on one track are kept one empty frame apart, or the second would continue
// the first's line. Items that do not fit are left out (placed[i].track == -1).
int Schedule(const std::vector<Item>& items, int pens, std::vector<Placed>& placed) {
  std::array<int, kTrackCount> next{};
  std::array<bool, kTrackCount> endsPath{};
  placed.assign(items.size(), {-1, 0});
  int end = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const bool startsPath = IsPathCell(item.cells.front());
    // A flood fill spreads over whatever is drawn around its seed by then: it waits until
    // every line before it, on every track, is drawn.
    const bool flood = item.cells.front().mode == ModeCode(DrawMode::Fill);
    int best = -1, bestStart = 0;
    for (int t = 0; t < pens; ++t) {
      // After a line that ended in frame 9, next[t] is 10: another line starts in frame 11, a
      // rectangle in frame 10.
      int start = next[t] + (endsPath[t] && startsPath ? 1 : 0);
      if (flood) start = std::max(start, end);
      if (start + int(item.cells.size()) > kFrameCount) continue;
      // On a tie the lower track wins.
      if (best < 0 || start < bestStart) {
        best = t;
        bestStart = start;
      }
    }
    // The tracks stay as they were, so a shorter item later in the drawing may still fit.
    if (best < 0) continue;
    placed[i] = {best, bestStart};
    next[best] = bestStart + int(item.cells.size());
    endsPath[best] = IsPathCell(item.cells.back());
    end = std::max(end, next[best]);
  }
  return end;
}

}  // namespace

LineArtImport ScoreFromLineArt(const LineArt& art, int pictureWidth, int pictureHeight,
                               const LineArtImportOptions& options) {
  LineArtImport result;
  LineArtImportSummary& sum = result.summary;
  sum.shapes = int(art.shapes.size());
  sum.skipped = art.skipped;
  const Placement place = PlaceDrawing(art, pictureWidth, pictureHeight, sum.keptCoordinates);
  sum.scale = place.scale;
  const int pens = std::clamp(options.pens, 1, kTrackCount);

  // Widen the tolerance until every item is placed; past the widest, leave out what does
  // not fit.
  const double widest = 16;
  double tolerance = std::clamp(options.tolerance, 0.05, widest);
  std::vector<Item> items;
  std::vector<Placed> placed;
  // From 0.5 the tolerance goes 0.75, 1.125 and so on, and lands exactly on 16 in the tenth round
  // at the latest, where the loop ends. `items` and `placed` come from the same round and must
  // stay paired.
  for (;;) {
    Builder builder{art, place, pictureWidth, pictureHeight, tolerance};
    items = builder.Build(options.outlinesFirst);
    Schedule(items, pens, placed);
    const bool all =
        std::all_of(placed.begin(), placed.end(), [](const Placed& p) { return p.track >= 0; });
    if (all || tolerance >= widest) break;
    tolerance = std::min(widest, tolerance * 1.5);
    sum.toleranceWidened = true;
  }
  sum.tolerance = tolerance;

  std::vector<bool> dropped(art.shapes.size(), false);
  std::array<std::array<double, kFrameCount>, kTrackCount> lengths{};
  // Every placed item is written first, as a missing part may turn up after other parts of its
  // shape.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (placed[i].track < 0) {
      dropped[items[i].shape] = true;
      continue;
    }
    Track& track = result.score[placed[i].track];
    for (std::size_t k = 0; k < items[i].cells.size(); ++k) {
      const int frame = placed[i].frame + int(k);
      SetCell(track, frame, items[i].cells[k]);
      lengths[placed[i].track][frame] = items[i].lengths[k];
      ++sum.cellsUsed;
    }
  }
  // A shape is dropped whole: leave out what was placed of a shape that lost a part.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (placed[i].track < 0 || !dropped[items[i].shape]) continue;
    for (std::size_t k = 0; k < items[i].cells.size(); ++k) {
      // Clearing the flag and the length is enough to take the cell out of the frame count and the
      // waits. The frames stay empty; nothing moves up.
      result.score[placed[i].track].used[placed[i].frame + k] = 0;
      lengths[placed[i].track][placed[i].frame + k] = 0;
      --sum.cellsUsed;
    }
  }
  sum.shapesDropped = int(std::count(dropped.begin(), dropped.end(), true));
  sum.framesUsed = 0;
  for (int t = 0; t < kTrackCount; ++t) {
    for (int f = 0; f < kFrameCount; ++f) {
      if (result.score[t].used[f] != 0) sum.framesUsed = std::max(sum.framesUsed, f + 1);
    }
  }

  // Waits: each frame lasts as long as the longest line drawn in it takes at the pace,
  // never less than 2 hundredths (viewers stretch shorter GIF delays to a tenth).
  std::array<double, kFrameCount> weight{};
  double total = 0;
  for (int f = 0; f < sum.framesUsed; ++f) {
    // Pens draw side by side, so the longest line sets the frame's weight: 40 and 10 pixels weigh
    // 40, not 50.
    for (int t = 0; t < kTrackCount; ++t) weight[f] = std::max(weight[f], lengths[t][f]);
    total += weight[f];
  }
  // Hundredths of a second per pixel. 10 seconds over a total of 500 pixels give 2, so a line of
  // 40 pixels takes 80. Without a total time, 0.5 seconds per 100 pixels is 0.5 hundredths per
  // pixel, and the same line takes 20. A total weight of zero also goes this way, avoiding a
  // division by zero.
  const double perPixel = options.totalSeconds > 0 && total > 0
                              ? options.totalSeconds * 100 / total
                              : std::max(0.0, options.secondsPer100Pixels);
  for (int f = 0; f < sum.framesUsed; ++f) {
    const double hundredths =
        options.totalSeconds > 0 ? weight[f] * perPixel : weight[f] * perPixel;
    result.waits[f] = std::clamp(int(std::lround(hundredths)), 2, 1000);
    // Adds the waits after rounding and clamping, so the summary reports what the score holds.
    sum.seconds100 += result.waits[f];
  }
  return result;
}

std::string EnglishSummary(const LineArtImportSummary& s) {
  char tolerance[32];
  std::snprintf(tolerance, sizeof tolerance, "%.2f", s.tolerance);
  // The time is put together from whole hundredths with a padding zero, so 1205 reads "12.05".
  std::string text =
      std::to_string(s.shapes - s.shapesDropped) + " of " + std::to_string(s.shapes) +
      " shapes in " + std::to_string(s.cellsUsed) + " cells over " + std::to_string(s.framesUsed) +
      " frames; tolerance " + tolerance + " px" + (s.toleranceWidened ? " (widened to fit)" : "") +
      "; " + std::to_string(s.seconds100 / 100) + "." + (s.seconds100 % 100 < 10 ? "0" : "") +
      std::to_string(s.seconds100 % 100) + " s.";
  if (s.keptCoordinates) {
    text += " Coordinates kept as drawn.";
  } else {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.3g", s.scale);
    text += std::string(" Scaled by ") + scale + " to fit the picture.";
  }
  if (s.shapesDropped > 0) {
    text += " Left out for want of room: " + std::to_string(s.shapesDropped) + " shapes.";
  }
  if (!s.skipped.empty()) {
    text += " Not drawn:";
    for (std::size_t i = 0; i < s.skipped.size(); ++i) {
      text += (i == 0 ? " " : ", ") + s.skipped[i].what + " (" +
              std::to_string(s.skipped[i].count) + ")";
    }
    text += ".";
  }
  return text;
}

}  // namespace pirukado
