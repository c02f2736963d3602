// Point edit: moving the selected points, and finding the stroke under a right click.
#include "core/drawing/tool_gesture.h"

namespace pirukado {

void PointEditGesture::Press(StrokeState&, const ToolEvent&, const std::function<Color(int, int)>&,
                             ToolOutcome&) {}

// A right click only reports the run it hit and leaves the score alone; any other button moves
// points.
void PointEditGesture::Release(StrokeState&, const ToolEvent& event, ToolOutcome& out) {
  const ToolContext& ctx = event.ctx;
  const int zoom = ctx.zoom;
  if (event.button == MouseButton::Right) {
    const std::optional<FoundRun> run = FindPointAt(event.score, event.PictureAt());
    if (!run) return;
    GridPosition g;
    g.track = run->track;
    // The current cell becomes the run's last frame, while the selection spans the whole run on
    // its one track.
    g.frame = run->lastFrame;
    g.selection = GridSelection{run->firstFrame, run->track, run->lastFrame, run->track};
    out.newGrid = g;
    out.found = run;
    out.refresh = true;
    return;
  }
  // The current cell's point goes to the mouse, and every selected cell of its track
  // moves with it.
  Track& track = event.score[ClampedTrack(ctx.grid.track)];
  const int current = ClampedFrame(ctx.grid.frame);
  // With no point in the current cell there is no offset to measure, so nothing moves, even if
  // other selected cells are used.
  if (!track.used[current]) return;
  const Point p = track.points[current];
  // Display pixels are divided by the zoom before the margin comes off: at zoom 4, X 83 counts as
  // 20.
  const int dx = event.X / zoom - p.x - kPictureMargin;
  const int dy = event.Y / zoom - p.y - kPictureMargin;
  const int last = ClampedFrame(ctx.grid.selection.lastFrame);
  for (int f = ClampedFrame(ctx.grid.selection.firstFrame); f <= last; ++f) {
    if (!track.used[f]) continue;
    track.points[f].x += dx;
    track.points[f].y += dy;
    // Moving opposite sides by the same amount keeps the box's size and its place relative to the
    // point.
    if (IsRectangleLike(track.modes[f])) {
      Rect& r = track.rects[f];
      r.left += dx;
      r.right += dx;
      r.top += dy;
      r.bottom += dy;
    }
  }
  out.refresh = true;
  out.scoreChanged = true;
}

// The lowest track wins, then the earliest frame, when several points lie close to p.
std::optional<FoundRun> FindPointAt(const Score& score, Point p) {
  for (int t = 0; t < kTrackCount; ++t) {
    const Track& track = score[t];
    for (int f = 0; f < kFrameCount; ++f) {
      if (!track.used[f]) continue;
      const Point q = track.points[f];
      // The bounds are strict: for p.x 10, q.x may be 8 to 12.
      if (!(p.x - 3 < q.x && q.x < p.x + 3 && p.y - 3 < q.y && q.y < p.y + 3)) continue;
      const std::uint8_t mode = track.modes[f];
      // An unused cell or another mode ends the run; the distance between points does not matter.
      auto sameRun = [&](int g) { return track.used[g] && track.modes[g] == mode; };
      int last = f;
      while (last < kLastFrame && sameRun(last + 1)) ++last;
      int first = f;
      while (first > 0 && sameRun(first - 1)) --first;
      return FoundRun{t, first, last};
    }
  }
  return std::nullopt;
}

}  // namespace pirukado
