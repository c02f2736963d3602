// Rectangles, ellipses and rounded rectangles, outlined or filled: a rubber band from the
// press to the mouse.
#include <algorithm>

#include "core/drawing/tool_gesture.h"

namespace pirukado {

namespace {

// The rubber band keeps display pixels; the stored rectangle is in picture pixels.
Rect NormalisedRect(Point a, Point b) {
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Drawing the band a second time erases it.
FeedbackOp ToggleBand(const Rect& band) {
  FeedbackOp op;
  op.kind = FeedbackOp::Kind::FocusRect;
  op.rect = band;
  return op;
}

}  // namespace

void BoxGesture::Press(StrokeState& stroke, const ToolEvent& event,
                       const std::function<Color(int, int)>&, ToolOutcome& out) {
  start_ = Point{event.X, event.Y};
  band_ = Rect{event.X, event.Y, event.X, event.Y};
  out.feedback.push_back(ToggleBand(band_));
  stroke.active = true;
  // The cell is used from the press on; its box and corner come with the release.
  RecordCell(stroke, event.score, stroke.frame, event.PictureAt(), stroke.penColor,
             stroke.brushColor);
  out.scoreChanged = true;
}

void BoxGesture::Drag(StrokeState&, const ToolEvent& event, ToolOutcome& out) {
  out.feedback.push_back(ToggleBand(band_));
  band_ = NormalisedRect(start_, Point{event.X, event.Y});
  out.feedback.push_back(ToggleBand(band_));
}

void BoxGesture::Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) {
  // Only a band this stroke started is stored: a stray release (a second button let go
  // after the stroke ended) must not write a stale box into the next cell.
  if (stroke.active) {
    out.feedback.push_back(ToggleBand(band_));
    const int zoom = event.ctx.zoom;
    const Point topLeft = PicturePoint(band_.left, band_.top, zoom);
    const Point bottomRight = PicturePoint(band_.right, band_.bottom, zoom);
    Track& track = event.score[stroke.track];
    track.rects[stroke.frame] = Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    track.points[stroke.frame] = topLeft;
    out.scoreChanged = true;
  }
  FinishStroke(stroke, out);
}

}  // namespace pirukado
