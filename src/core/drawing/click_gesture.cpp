// The flood fill: one point where the button went down.
#include "core/drawing/tool_gesture.h"

namespace pirukado {

void ClickGesture::Press(StrokeState& stroke, const ToolEvent& event,
                         const std::function<Color(int, int)>&, ToolOutcome& out) {
  // The fill takes the pressed button's colour, kept in brushColors.
  RecordCell(stroke, event.score, stroke.frame, event.PictureAt(), stroke.brushColor,
             stroke.penColor);
  out.scoreChanged = true;
}

}  // namespace pirukado
