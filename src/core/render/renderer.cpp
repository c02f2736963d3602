#include "core/render/renderer.h"

#include <algorithm>
#include <limits>
#include <span>

#include "core/common/numbers.h"

namespace pirukado {

namespace {

// Recorded points may sit anywhere in 32-bit range; a shape reaching past it lies far
// outside any picture, so clamping keeps the arithmetic defined without changing pixels.
bool IsMode(const Track& track, int frame, DrawMode mode) {
  return track.modes[frame] == ModeCode(mode);
}

// The line run ending just before the PolyFill cell at `frame` (with the Bézier point that
// may start it), closed into a polygon: filled and bordered in the brush colour, then
// traced open in the pen colour.
void FillLinePolygon(const Track& track, int frame, Canvas& canvas) {
  int start = frame;
  while (start > 0 && IsUsedMode(track, start - 1, DrawMode::Pen)) --start;
  if (start > 0 && IsUsedMode(track, start - 1, DrawMode::Bezier)) --start;
  const std::span<const Point> vertices(track.points.data() + start, std::size_t(frame - start));
  if (vertices.size() < 2) return;  // a polygon of one point draws nothing
  // The polygon's border in the brush colour lies under the same edges drawn again with
  // the pen, except for the closing edge: drawing only that one gives the same pixels.
  canvas.FillPolygon(vertices);
  canvas.SetPenColor(track.brushColors[frame]);
  const Point closing[] = {vertices.back(), vertices.front()};
  canvas.Polyline(closing);
  canvas.SetPenColor(track.penColors[frame]);
  canvas.Polyline(vertices);
}

// The Bézier run ending just before the PolyFill cell (with the Pen point that may start
// it): its chain closed by a straight edge and filled with the brush, then the chain again
// with the pen as outline.
void FillBezierPolygon(const Track& track, int frame, Canvas& canvas) {
  int start = frame;
  while (start > 0 && IsUsedMode(track, start - 1, DrawMode::Bezier)) --start;
  if (start > 0 && IsUsedMode(track, start - 1, DrawMode::Pen)) --start;
  const std::span<const Point> points(track.points.data() + start, std::size_t(frame - start));
  if (points.empty()) return;
  Canvas::Path path = canvas.BeginPath(points.front());
  canvas.PathBezierTo(path, points);
  canvas.FillPathRegion(path);
  canvas.MoveTo(points.front().x, points.front().y);
  canvas.PolyBezierTo(points);
}

void DrawBox(const Rect& r, DrawMode mode, Canvas& canvas) {
  switch (mode) {
    case DrawMode::Rect:
    case DrawMode::FillRect:
      canvas.Rectangle(r.left, r.top, r.right, r.bottom);
      break;
    case DrawMode::Ellipse:
    case DrawMode::FillEllipse:
      canvas.Ellipse(r.left, r.top, r.right, r.bottom);
      break;
    default: {
      const std::int64_t side =
          std::min(std::int64_t(r.right) - r.left, std::int64_t(r.bottom) - r.top);
      const int corner = ClampedToInt((side + 1) / 4);
      canvas.RoundRect(r.left, r.top, r.right, r.bottom, corner, corner);
      break;
    }
  }
}

}  // namespace

void DrawFrame(const Score& score, int frame, int lastTrack, RunCounts& runCounts, bool outlineOnly,
               Canvas& canvas) {
  if (frame < 0 || frame >= kFrameCount) return;
  lastTrack = std::min(lastTrack, kTrackCount - 1);
  for (int t = 0; t <= lastTrack; ++t) {
    const Track& track = score[t];
    std::int32_t& run = runCounts[t];
    if (track.used[frame] == 0) {
      run = 0;
      continue;
    }
    canvas.SetPen(track.penColors[frame], track.penSizes[frame]);
    canvas.SetBrush(track.brushColors[frame], BrushStyle::Solid);
    const Point p = track.points[frame];
    const auto mode = static_cast<DrawMode>(track.modes[frame]);
    switch (mode) {
      case DrawMode::Pen:
        if (run != 0 && frame > 0) {
          const Point from = track.points[frame - 1];
          canvas.MoveTo(from.x, from.y);
          canvas.LineTo(p.x, p.y);
        } else {
          canvas.MoveTo(p.x, p.y);
        }
        run = 1;
        break;
      case DrawMode::Fill:
        if (!outlineOnly) {
          if (const auto surface = canvas.PixelAt(p.x, p.y)) {
            canvas.FloodFillSurface(p.x, p.y, *surface);
          }
        }
        run = 0;
        break;
      case DrawMode::Rect:
      case DrawMode::FillRect:
      case DrawMode::Ellipse:
      case DrawMode::FillEllipse:
      case DrawMode::RoundRect:
      case DrawMode::FillRoundRect: {
        const bool outline = outlineOnly || mode == DrawMode::Rect || mode == DrawMode::Ellipse ||
                             mode == DrawMode::RoundRect;
        if (outline) canvas.SetBrushStyle(BrushStyle::Clear);
        DrawBox(track.rects[frame], mode, canvas);
        canvas.SetBrushStyle(BrushStyle::Solid);
        run = 0;
        break;
      }
      case DrawMode::Bezier: {
        // The run counts the path's points before this one; a caller that skipped frames
        // cannot make it reach before frame 0.
        const int c = std::clamp<std::int32_t>(run, 0, frame);
        if (c >= 2) {
          const std::span<const Point> chain(track.points.data() + (frame - c), std::size_t(c) + 1);
          canvas.MoveTo(chain.front().x, chain.front().y);
          canvas.PolyBezierTo(chain);  // draws only when c + 1 is a multiple of 3
        }
        run = c + 1;
        break;
      }
      case DrawMode::PolyFill:
        run = 0;
        if (frame == 0 || outlineOnly) break;
        if (IsMode(track, frame - 1, DrawMode::Pen)) {
          FillLinePolygon(track, frame, canvas);
        } else if (IsMode(track, frame - 1, DrawMode::Bezier)) {
          FillBezierPolygon(track, frame, canvas);
        }
        break;
      case DrawMode::Dot: {
        const std::int64_t s = track.penSizes[frame];
        canvas.SetPenWidth(1);
        canvas.SetBrushColor(track.penColors[frame]);
        canvas.Ellipse(ClampedToInt(p.x - s), ClampedToInt(p.y - s), ClampedToInt(p.x + s),
                       ClampedToInt(p.y + s));
        run = 0;
        break;
      }
      default:
        // Tool codes that record nothing, and unknown codes: no mark, path left open.
        break;
    }
  }
}

void DrawOverlays(const Score& score, int frame, int lastTrack, const Overlays& overlays,
                  Canvas& canvas) {
  if (frame < 0 || frame >= kFrameCount) return;
  lastTrack = std::min(lastTrack, kTrackCount - 1);
  for (int t = 0; t <= lastTrack; ++t) {
    const Track& track = score[t];
    if (!IsUsedMode(track, frame, DrawMode::Pen)) continue;
    const Point p = track.points[frame];
    const Image* pen = overlays.penPicture;
    if (overlays.penView && pen != nullptr && !pen->Empty()) {
      canvas.Draw(p.x, ClampedToInt(std::int64_t(p.y) - pen->Height()), *pen, pen->Row(0)[0]);
    }
    if (overlays.laserView) {
      canvas.SetPen(overlays.laserColor, 1);
      canvas.MoveTo(p.x, p.y);
      canvas.LineTo(overlays.laserOrigin.x, overlays.laserOrigin.y);
    }
  }
}

void DrawScore(const Score& score, int lastTrack, int lastFrame, Canvas& canvas, bool outlineOnly,
               const Overlays& overlays) {
  if (lastFrame < 0) return;
  lastFrame = std::min(lastFrame, kLastFrame);
  RunCounts runCounts{};
  for (int f = 0; f <= lastFrame; ++f)
    DrawFrame(score, f, lastTrack, runCounts, outlineOnly, canvas);
  DrawOverlays(score, lastFrame, lastTrack, overlays, canvas);
}

}  // namespace pirukado
