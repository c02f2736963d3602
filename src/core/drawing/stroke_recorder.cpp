#include "core/drawing/stroke_recorder.h"

#include "core/drawing/tool_gesture.h"

namespace pirukado {

Point PicturePoint(int X, int Y, int zoom) {
  // C++ integer division truncates toward zero, as the stored coordinates expect.
  return Point{X / zoom - kPictureMargin, Y / zoom - kPictureMargin};
}

StrokeRecorder::StrokeRecorder() = default;
StrokeRecorder::~StrokeRecorder() = default;

ToolOutcome StrokeRecorder::MouseDown(Score& score, MouseButton b, int X, int Y,
                                      const ToolContext& ctx,
                                      const std::function<Color(int, int)>& shownPixel) {
  ToolOutcome out;
  // A second button pressed during a stroke must not restart it.
  if (stroke_.active) return out;

  // The pressed button's colour draws; the other one is the brush.
  const bool left = b == MouseButton::Left;
  stroke_.penColor = left ? ctx.drawColor : ctx.backColor;
  stroke_.brushColor = left ? ctx.backColor : ctx.drawColor;
  stroke_.penSize = static_cast<std::uint8_t>(ctx.penSize);
  stroke_.tool = ctx.tool;
  stroke_.track = ClampedTrack(ctx.grid.track);
  stroke_.frame = ClampedFrame(ctx.grid.frame);

  gesture_ = MakeToolGesture(ModeGesture(ctx.tool));
  gesture_->Press(stroke_, ToolEvent{score, b, X, Y, ctx}, shownPixel, out);
  return out;
}

ToolOutcome StrokeRecorder::MouseMove(Score& score, int X, int Y, const ToolContext& ctx) {
  ToolOutcome out;
  out.picturePoint = PicturePoint(X, Y, ctx.zoom);
  if (stroke_.active) gesture_->Drag(stroke_, ToolEvent{score, MouseButton::Left, X, Y, ctx}, out);
  return out;
}

ToolOutcome StrokeRecorder::MouseUp(Score& score, MouseButton b, int X, int Y,
                                    const ToolContext& ctx) {
  ToolOutcome out;
  const ToolEvent event{score, b, X, Y, ctx};
  if (stroke_.active) {
    gesture_->Release(stroke_, event, out);
  } else {
    // A release after a click, or a second button let go after the stroke ended: the
    // chosen tool's handler decides what it does.
    MakeToolGesture(ModeGesture(ctx.tool))->Release(stroke_, event, out);
  }
  return out;
}

}  // namespace pirukado
