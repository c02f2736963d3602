/*
 * Replays the score frame by frame and turns what the used cells draw into a list of vector items
 * in drawing order, with a flag per frame that says whether the GIF's picture changes there. In
 * each frame Cell first records the items of the tracks, then DrawFrame paints the frame into the
 * running bitmap, then NoteChange compares the result with the frame before. That order matters,
 * as a flood fill reads its area from the bitmap as it stood before the frame. Pen and Bézier
 * cells extend an earlier stroke where this leaves the stacking intact; other drawing modes add
 * items of their own.
 */
#include "core/export/svg_scene.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "core/common/numbers.h"
#include "core/export/region_outline.h"
#include "core/gif/frame_optimizer.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "core/render/still.h"

namespace pirukado {

namespace {

// Inclusive bounds of the points, widened by half the pen and two more pixels: width 3 gives a
// margin of 3, so a lone point at (10, 10) gives 7 .. 13 both ways. Bounds that are too small
// would let NothingAbove miss an overlap. Bézier control points can be passed as they are, since a
// curve stays within their hull. At least one point is required.
Rect Around(std::span<const Point> points, int width) {
  const std::int64_t margin = width / 2 + 2;
  std::int64_t l = points[0].x, t = points[0].y, r = l, b = t;
  for (const Point& p : points) {
    l = std::min<std::int64_t>(l, p.x);
    r = std::max<std::int64_t>(r, p.x);
    t = std::min<std::int64_t>(t, p.y);
    b = std::max<std::int64_t>(b, p.y);
  }
  // The sums are made in 64 bits and clamped here, so points near the limits of int do not wrap
  // round.
  return {ClampedToInt(l - margin), ClampedToInt(t - margin), ClampedToInt(r + margin),
          ClampedToInt(b + margin)};
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Both rectangles are inclusive, so sharing a single row or column of pixels already counts.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The state of one pass over the score. A recorder serves for a single Run, which moves the scene
// out of it, and it refers to the document, which must outlive it.
class SceneRecorder {
 public:
  explicit SceneRecorder(const Document& doc)
      : doc_(doc),
        score_(doc.score),
        lastFrame_(LastUsedFrame(doc.score)),
        lastTrack_(LastUsedTrack(doc.score)),
        overlays_(OverlaysOf(doc)) {
    // -1 stands for no stroke yet; the zeros the array starts with would name item 0.
    openStroke_.fill(-1);
  }

  AnimationScene Run(const ExportProgress& progress) {
    if (progress) progress(0, lastFrame_);
    drawn_ = doc_.background;
    RunCounts counts{};
    // Frame 0 keeps this value, as NoteChange returns for it before setting the flag.
    scene_.changed.assign(std::size_t(lastFrame_) + 1, true);
    for (int f = 0; f <= lastFrame_; ++f) {
      // Each track's cell sees the run count its track had before this frame.
      const RunCounts before = counts;
      for (int t = 0; t <= lastTrack_; ++t) Cell(t, f, before);
      Canvas canvas(drawn_);
      DrawFrame(score_, f, lastTrack_, counts, false, canvas);
      NoteChange(f);
      if (progress) progress(f, lastFrame_);
    }
    return std::move(scene_);
  }

 private:
  void Cell(int t, int f, const RunCounts& before) {
    const Track& track = score_[std::size_t(t)];
    if (track.used[f] == 0) return;
    const Color pen = track.penColors[f], brush = track.brushColors[f];
    const int width = track.penSizes[f];
    const Point p = track.points[f];
    const auto mode = static_cast<DrawMode>(track.modes[f]);
    switch (mode) {
      case DrawMode::Pen:
        // The first point of a run records nothing, since a segment needs the point of the frame
        // before as its start.
        if (before[std::size_t(t)] != 0 && f > 0) Segment(t, f, track.points[f - 1], p, pen, width);
        break;
      case DrawMode::Fill:
        FloodFill(t, f, p, brush, before);
        break;
      case DrawMode::Rect:
      case DrawMode::FillRect:
      case DrawMode::Ellipse:
      case DrawMode::FillEllipse:
      case DrawMode::RoundRect:
      case DrawMode::FillRoundRect: {
        const Rect& r = track.rects[f];
        MetaOp op = Stamp(pen, width, brush);
        op.brushClear =
            mode == DrawMode::Rect || mode == DrawMode::Ellipse || mode == DrawMode::RoundRect;
        op.box = r;
        if (mode == DrawMode::Rect || mode == DrawMode::FillRect) {
          op.kind = MetaOpKind::Rectangle;
        } else if (mode == DrawMode::Ellipse || mode == DrawMode::FillEllipse) {
          op.kind = MetaOpKind::Ellipse;
        } else {
          op.kind = MetaOpKind::RoundRect;
          const std::int64_t side =
              std::min(std::int64_t(r.right) - r.left, std::int64_t(r.bottom) - r.top);
          // A quarter of the shorter side: a box 20 wide and 10 high gives (10 + 1) / 4 = 2 for
          // both corner sizes.
          op.cornerWidth = op.cornerHeight = ClampedToInt((side + 1) / 4);
        }
        // Around sorts the edges, so a rectangle stored with left and right swapped still gets
        // proper bounds.
        const Point corners[] = {{r.left, r.top}, {r.right, r.bottom}};
        Shapes(t, f, {op}, Around(corners, width));
        break;
      }
      case DrawMode::Bezier: {
        // The clamp keeps f - c from falling below frame 0. A curve is complete at c = 2, 5, 8 and
        // so on: with f = 5 and c = 5 the chain is the six points of frames 0 .. 5, which make two
        // curves.
        const int c = std::clamp<std::int32_t>(before[std::size_t(t)], 0, f);
        if (c >= 2 && (c + 1) % 3 == 0) {
          Chain(t, f, f - c, std::span(track.points.data() + (f - c), std::size_t(c) + 1), pen,
                width);
        }
        break;
      }
      case DrawMode::PolyFill:
        // The tests below read the cell of the frame before, which frame 0 does not have.
        if (f == 0) break;
        if (track.modes[f - 1] == ModeCode(DrawMode::Pen)) {
          LinePolygon(t, f);
        } else if (track.modes[f - 1] == ModeCode(DrawMode::Bezier)) {
          BezierPolygon(t, f);
        }
        break;
      case DrawMode::Dot: {
        const std::int64_t s = width;
        MetaOp op = Stamp(pen, 1, pen);
        op.kind = MetaOpKind::Ellipse;
        // The pen size serves as the radius: size 3 at (10, 10) gives a box from 7 to 13.
        op.box = {ClampedToInt(p.x - s), ClampedToInt(p.y - s), ClampedToInt(p.x + s),
                  ClampedToInt(p.y + s)};
        const Point corners[] = {{op.box.left, op.box.top}, {op.box.right, op.box.bottom}};
        Shapes(t, f, {op}, Around(corners, 1));
        break;
      }
      default:
        break;
    }
  }

  static MetaOp Stamp(Color pen, int width, Color brush) {
    MetaOp op;
    op.penColor = pen;
    op.penWidth = width;
    op.brushColor = brush;
    return op;
  }

  // Nothing drawn after the item overlaps `area`, so the item may grow there and still lie
  // under everything drawn after it.
  bool NothingAbove(int item, const Rect& area) const {
    // This relies on the items being in drawing order, which Add keeps by appending.
    for (std::size_t i = std::size_t(item) + 1; i < scene_.items.size(); ++i) {
      if (Overlap(scene_.items[i].bounds, area)) return false;
    }
    return true;
  }

  // The track's latest stroke if its kind, colour and width match, else null. Position and
  // stacking are left for the caller to check. The pointer leads into scene_.items, so it must not
  // be used after Add, which may move the items.
  SceneItem* OpenStroke(int t, Color pen, int width, bool curve) {
    const int index = openStroke_[std::size_t(t)];
    if (index < 0) return nullptr;
    SceneItem& item = scene_.items[std::size_t(index)];
    const MetaOp& op = item.ops[0];
    const bool isCurve = op.kind == MetaOpKind::PolyBezier;
    if (isCurve != curve || op.penColor != pen || op.penWidth != width) return nullptr;
    return &item;
  }

  // Grows the open polyline if it ends where this segment starts and no later item touches the new
  // segment. Otherwise a new item is started, because a segment joined to the old one would lie
  // under what was drawn in between. segmentFrames holds one entry per segment: three points
  // joined in frames 1 and 2 give {1, 2}.
  void Segment(int t, int f, Point from, Point to, Color pen, int width) {
    const Point ends[] = {from, to};
    const Rect area = Around(ends, width);
    if (SceneItem* open = OpenStroke(t, pen, width, false)) {
      if (open->ops[0].points.back() == from && NothingAbove(openStroke_[std::size_t(t)], area)) {
        open->ops[0].points.push_back(to);
        open->segmentFrames.push_back(f);
        open->bounds = Union(open->bounds, area);
        return;
      }
    }
    SceneItem item;
    item.kind = SceneItem::Kind::Stroke;
    item.track = t;
    item.frame = f;
    item.ops.push_back(Stamp(pen, width, 0));
    item.ops[0].kind = MetaOpKind::Polyline;
    item.ops[0].points = {from, to};
    item.segmentFrames = {f};
    item.bounds = area;
    Add(std::move(item), t);
  }

  // The renderer draws the whole chain again whenever a curve is completed: the new curve
  // extends the stroke unless something drawn since overlaps the chain, which the redrawn
  // chain then covers.
  void Chain(int t, int f, int start, std::span<const Point> chain, Color pen, int width) {
    const Rect area = Around(chain, width);
    const std::size_t curves = chain.size() / 3;
    if (SceneItem* open = OpenStroke(t, pen, width, true)) {
      // It must be the same run with exactly one curve more than the stroke holds: a chain of six
      // points has two curves and extends a stroke of one.
      if (open->chainStart == start && open->segmentFrames.size() + 1 == curves &&
          NothingAbove(openStroke_[std::size_t(t)], area)) {
        auto& points = open->ops[0].points;
        points.insert(points.end(), chain.end() - 3, chain.end());
        open->segmentFrames.push_back(f);
        open->bounds = Union(open->bounds, area);
        return;
      }
    }
    SceneItem item;
    item.kind = SceneItem::Kind::Stroke;
    item.track = t;
    item.frame = f;
    item.chainStart = start;
    item.ops.push_back(Stamp(pen, width, 0));
    item.ops[0].kind = MetaOpKind::PolyBezier;
    // The first point goes in twice, as the start and as the first control point, so six chain
    // points become the seven that two joined curves need. An extension then has to append just
    // the last three.
    item.ops[0].points.push_back(chain.front());
    item.ops[0].points.insert(item.ops[0].points.end(), chain.begin(), chain.end());
    // The whole chain is drawn anew in this frame, so all its curves appear together, above the
    // older item.
    item.segmentFrames.assign(curves, f);
    item.bounds = area;
    Add(std::move(item), t);
  }

  void Shapes(int t, int f, std::vector<MetaOp> ops, const Rect& bounds) {
    SceneItem item;
    item.kind = SceneItem::Kind::Shapes;
    item.track = t;
    item.frame = f;
    item.ops = std::move(ops);
    item.bounds = bounds;
    // No stroke is registered, so the track's open stroke can still grow later if nothing covers
    // the place.
    Add(std::move(item), -1);
  }

  void Add(SceneItem item, int strokeTrack) {
    scene_.items.push_back(std::move(item));
    if (strokeTrack >= 0) openStroke_[std::size_t(strokeTrack)] = int(scene_.items.size()) - 1;
  }

  // The Pen run before the PolyFill cell (with the Bézier point that may start it) as a
  // polygon filled and bordered in the brush colour, then traced open with the pen.
  void LinePolygon(int t, int f) {
    const Track& track = score_[std::size_t(t)];
    int start = f;
    while (start > 0 && IsUsedMode(track, start - 1, DrawMode::Pen)) --start;
    if (start > 0 && IsUsedMode(track, start - 1, DrawMode::Bezier)) --start;
    // The PolyFill cell's own point is not a vertex: a run that starts in frame 1 and is filled in
    // frame 4 gives the points of frames 1, 2 and 3.
    if (f - start < 2) return;
    const std::vector<Point> vertices(track.points.begin() + start, track.points.begin() + f);
    const int width = track.penSizes[f];
    MetaOp polygon = Stamp(track.brushColors[f], width, track.brushColors[f]);
    polygon.kind = MetaOpKind::Polygon;
    polygon.points = vertices;
    MetaOp outline = Stamp(track.penColors[f], width, 0);
    outline.kind = MetaOpKind::Polyline;
    outline.points = vertices;
    Shapes(t, f, {polygon, outline}, Around(vertices, width));
  }

  // The Bézier run before the PolyFill cell (with the Pen point that may start it): the
  // chain closed by a straight edge and filled, then the chain again with the pen.
  void BezierPolygon(int t, int f) {
    const Track& track = score_[std::size_t(t)];
    int start = f;
    while (start > 0 && IsUsedMode(track, start - 1, DrawMode::Bezier)) --start;
    if (start > 0 && IsUsedMode(track, start - 1, DrawMode::Pen)) --start;
    const std::size_t n = std::size_t(f - start);
    if (n == 0 || n % 3 != 0) return;  // a chain that does not fit draws nothing
    // The first point is doubled as in Chain, so a run of six points gives seven, which is two
    // curves.
    std::vector<Point> chain{track.points[std::size_t(start)]};
    chain.insert(chain.end(), track.points.begin() + start, track.points.begin() + f);
    const int width = track.penSizes[f];
    MetaOp region = Stamp(track.penColors[f], width, track.brushColors[f]);
    region.kind = MetaOpKind::BezierRegion;
    region.points = chain;
    MetaOp outline = Stamp(track.penColors[f], width, 0);
    outline.kind = MetaOpKind::PolyBezier;
    outline.points = chain;
    Shapes(t, f, {region, outline}, Around(chain, width));
  }

  // The flood fill takes its area in the picture as drawn so far: the frames before and,
  // in this frame, the tracks before this one.
  void FloodFill(int t, int f, Point seed, Color brush, const RunCounts& before) {
    const Image* surface = &drawn_;
    Image partial;
    if (t > 0) {
      partial = drawn_;
      // A copy, as `before` must stay unchanged for the tracks still to be recorded.
      RunCounts counts = before;
      Canvas canvas(partial);
      DrawFrame(score_, f, t - 1, counts, false, canvas);
      surface = &partial;
    }
    // A seed outside the picture takes no area, and one already in the brush colour would change
    // no pixel, so neither adds an item.
    if (!surface->Contains(seed.x, seed.y) || surface->Row(seed.y)[seed.x] == brush) return;
    const PixelMask mask = FloodArea(*surface, seed);
    SceneItem item;
    item.kind = SceneItem::Kind::Area;
    item.track = t;
    item.frame = f;
    item.area = OutlineLoops(mask);
    item.areaColor = brush;
    // Inside out at first, so the first Union yields the other rectangle unchanged.
    item.bounds = {mask.width, mask.height, -1, -1};
    for (const auto& loop : item.area) {
      for (const Point& p : loop) {
        // A corner (x, y) touches the pixels on both sides of it, hence x - 1 .. x. A lone pixel
        // (5, 5) has corners 5 and 6 and gets the bounds 4 .. 6, a pixel to spare before it.
        item.bounds = Union(item.bounds, Rect{p.x - 1, p.y - 1, p.x, p.y});
      }
    }
    Add(std::move(item), -1);
  }

  // Where this is false, NoteChange compares drawn_ itself and saves copying the picture.
  bool HasOverlay(int f) const {
    if (!(overlays_.penView && overlays_.penPicture) && !overlays_.laserView) return false;
    for (int t = 0; t <= lastTrack_; ++t) {
      if (IsUsedMode(score_[std::size_t(t)], f, DrawMode::Pen)) return true;
    }
    return false;
  }

  // Compares the GIF's picture of this frame with the one before, as the GIF build does.
  void NoteChange(int f) {
    const Image* shown = &drawn_;
    if (HasOverlay(f)) {
      // Overlays belong to one frame: drawn into drawn_ they would stay in later frames and alter
      // the areas of flood fills.
      withOverlays_ = drawn_;
      Canvas canvas(withOverlays_);
      DrawOverlays(score_, f, lastTrack_, overlays_, canvas);
      shown = &withOverlays_;
    }
    if (f == 0) {
      previous_ = *shown;
      return;
    }
    const Rect r = FindChangedRect(*shown, previous_);
    const bool changed = r.right >= r.left && r.bottom >= r.top;
    scene_.changed[std::size_t(f)] = changed;
    if (!changed) return;
    // The pictures are equal outside the inclusive rectangle, so copying it alone brings previous_
    // up to date.
    const std::size_t count = std::size_t(r.right - r.left + 1);
    for (int y = r.top; y <= r.bottom; ++y) {
      std::copy_n(shown->Row(y) + r.left, count, previous_.Row(y) + r.left);
    }
  }

  const Document& doc_;
  const Score& score_;
  int lastFrame_;
  int lastTrack_;
  Overlays overlays_;
  // The drawing so far, without overlays.
  Image drawn_;
  Image withOverlays_;
  // The picture of the frame before, overlays included.
  Image previous_;
  AnimationScene scene_;
  // For each track, the index in scene_.items of its latest stroke, or -1. An index stays valid
  // when the vector grows.
  std::array<int, kTrackCount> openStroke_{};
};

}  // namespace

AnimationScene RecordScene(const Document& doc, const ExportProgress& progress) {
  return SceneRecorder(doc).Run(progress);
}

}  // namespace pirukado
