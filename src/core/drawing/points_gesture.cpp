// Pen, Bézier and dots: a point every few moves while the button is held.
#include "core/drawing/tool_gesture.h"

namespace pirukado {

void PointsGesture::Press(StrokeState& stroke, const ToolEvent& event,
                          const std::function<Color(int, int)>&, ToolOutcome& out) {
  moveCount_ = 0;
  sensitivity_ = static_cast<std::uint8_t>(event.ctx.sensitivity);
  lastAt_ = Point{event.X, event.Y};
  stroke.active = true;
  RecordCell(stroke, event.score, stroke.frame, event.PictureAt(), stroke.penColor,
             stroke.brushColor);
  out.scoreChanged = true;
}

void PointsGesture::Drag(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) {
  if (moveCount_ == sensitivity_ && stroke.frame == kLastFrame) {
    // The track ends here: the rest of the stroke is not recorded, and no cell before the
    // stroke is touched.
    out.trackFull = true;
  } else if (moveCount_ == sensitivity_) {
    FeedbackOp line;
    line.kind = FeedbackOp::Kind::Line;
    line.from = lastAt_;
    line.to = Point{event.X, event.Y};
    line.color = stroke.penColor;
    line.width = stroke.penSize * event.ctx.zoom;
    out.feedback.push_back(line);
    lastAt_ = Point{event.X, event.Y};

    ++stroke.frame;
    RecordCell(stroke, event.score, stroke.frame, event.PictureAt(), stroke.penColor,
               stroke.brushColor);
    out.scoreChanged = true;
  }
  ++moveCount_;
  if (moveCount_ > sensitivity_) moveCount_ = 0;
}

}  // namespace pirukado
