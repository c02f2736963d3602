// The picker: a colour from the shown picture.
#include "core/drawing/tool_gesture.h"

namespace pirukado {

void PickerGesture::Press(StrokeState&, const ToolEvent& event,
                          const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) {
  if (!shownPixel) return;
  out.pickedColor = shownPixel(event.X, event.Y);
  out.pickedForDrawColor = event.button == MouseButton::Left;
}

void PickerGesture::Release(StrokeState&, const ToolEvent&, ToolOutcome&) {}

}  // namespace pirukado
