/*
 * Builds the handler for a gesture and holds the steps the recording ones share. RecordCell fills
 * one cell of the stroke's track, while the default Release runs FinishStroke, which clears the
 * active flag and moves the frame on. A handler without its own Drag ignores moves.
 */
#include "core/drawing/tool_gesture.h"

namespace pirukado {

void ToolGesture::Drag(StrokeState&, const ToolEvent&, ToolOutcome&) {}

// Indexes without a bounds check, relying on MouseDown having clamped track and frame. The cell's
// rect keeps its old value.
void RecordingGesture::RecordCell(const StrokeState& stroke, Score& score, int frame, Point at,
                                  Color penColor, Color brushColor) {
  Track& track = score[stroke.track];
  track.penSizes[frame] = stroke.penSize;
  track.used[frame] = 1;
  track.points[frame] = at;
  track.penColors[frame] = penColor;
  track.brushColors[frame] = brushColor;
  track.modes[frame] = stroke.tool;
}

void RecordingGesture::FinishStroke(StrokeState& stroke, ToolOutcome& out) {
  stroke.active = false;
  if (stroke.frame < kLastFrame) {
    ++stroke.frame;
  } else {
    out.trackFull = true;
  }
  // MouseDown reads its frame from the grid again, so the next stroke advances only once the
  // window applies this.
  out.nextFrame = stroke.frame;
  out.refresh = true;
}

void RecordingGesture::Release(StrokeState& stroke, const ToolEvent&, ToolOutcome& out) {
  FinishStroke(stroke, out);
}

void NoGesture::Press(StrokeState&, const ToolEvent&, const std::function<Color(int, int)>&,
                      ToolOutcome&) {}

void NoGesture::Release(StrokeState&, const ToolEvent&, ToolOutcome&) {}

std::unique_ptr<ToolGesture> MakeToolGesture(Gesture gesture) {
  switch (gesture) {
    case Gesture::Points:
      return std::make_unique<PointsGesture>();
    case Gesture::Click:
      return std::make_unique<ClickGesture>();
    case Gesture::Box:
      return std::make_unique<BoxGesture>();
    case Gesture::Picker:
      return std::make_unique<PickerGesture>();
    case Gesture::PointEdit:
      return std::make_unique<PointEditGesture>();
    case Gesture::None:
      break;
  }
  // Values outside the enum land here too, so the recorder can call the result without a null
  // check.
  return std::make_unique<NoGesture>();
}

}  // namespace pirukado
