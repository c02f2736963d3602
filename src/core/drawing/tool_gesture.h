#pragma once

// The handlers behind the stroke recorder, one per kind of gesture in the mode table
// (Gesture in core/score/score.h). The recorder picks the handler of the tool a press is
// made with; that handler then takes the stroke's moves and its release.
//
// Adding a tool that takes the mouse like an existing one needs no new handler: its row in
// the mode table names the gesture. A new kind of gesture is one class here, its file,
// and its line in MakeToolGesture.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/drawing/stroke_recorder.h"

namespace pirukado {

// The grid keeps its cursor inside the score; a stray context must still not index outside.
inline int ClampedFrame(int frame) {
  return frame < 0 ? 0 : frame > kLastFrame ? kLastFrame : frame;
}
inline int ClampedTrack(int track) {
  return track < 0 ? 0 : track >= kTrackCount ? kTrackCount - 1 : track;
}

// One mouse event as a handler sees it: the score it records into, the button (a press or
// release) and the position in display pixels, and the controls at that moment.
struct ToolEvent {
  Score& score;
  MouseButton button = MouseButton::Left;
  int X = 0;
  int Y = 0;
  const ToolContext& ctx;
  Point PictureAt() const { return PicturePoint(X, Y, ctx.zoom); }
};

class ToolGesture {
 public:
  virtual ~ToolGesture() = default;
  // The button went down. shownPixel reads the shown picture (for the picker).
  virtual void Press(StrokeState& stroke, const ToolEvent& event,
                     const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) = 0;
  // The mouse moved while the stroke is active.
  virtual void Drag(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out);
  // A button went up: the end of the stroke, or (stroke not active) a release after a
  // click or a stray release of a second button.
  virtual void Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) = 0;
};

// What the gestures that record share: the cell written where the button went down, and
// the end of the stroke, which moves recording on to the next frame.
class RecordingGesture : public ToolGesture {
 public:
  // Ends the stroke (FinishStroke).
  void Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;

 protected:
  // Writes a used cell of the stroke's tool, pen size and the given colours.
  static void RecordCell(const StrokeState& stroke, Score& score, int frame, Point at,
                         Color penColor, Color brushColor);
  // Ends the stroke: the next one goes on in the next frame; after the track's last frame
  // the cursor stays there and the outcome says the track is full.
  static void FinishStroke(StrokeState& stroke, ToolOutcome& out);
};

// Pen, Bézier and dots: a point at the press, then one every (sensitivity + 1) moves, each
// in the next frame, with a feedback line from the last recorded point.
class PointsGesture : public RecordingGesture {
 public:
  void Press(StrokeState& stroke, const ToolEvent& event,
             const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) override;
  void Drag(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;

 private:
  int moveCount_ = 0;
  int sensitivity_ = 0;
  Point lastAt_;  // where the next feedback line starts, display pixels
};

// The flood fill: one point where the button went down, keeping the pressed button's
// colour as its fill colour (in brushColors) and the other as its pen colour.
class ClickGesture : public RecordingGesture {
 public:
  void Press(StrokeState& stroke, const ToolEvent& event,
             const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) override;
};

// Rectangles, ellipses and rounded rectangles, outlined or filled: a rubber band from the
// press to the mouse, whose box (in picture pixels, put in order) is stored at the release
// with its top-left corner as the cell's point.
class BoxGesture : public RecordingGesture {
 public:
  void Press(StrokeState& stroke, const ToolEvent& event,
             const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) override;
  void Drag(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;
  void Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;

 private:
  Point start_;  // display pixels
  Rect band_;    // display pixels, as shown
};

// The picker: the left button takes the shown pixel as the drawing colour, the others as
// the background colour. It records nothing.
class PickerGesture : public ToolGesture {
 public:
  void Press(StrokeState& stroke, const ToolEvent& event,
             const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) override;
  void Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;
};

// Point edit, all at the release: the right button finds the stroke at the mouse and
// selects it; the others move the selected cells of the current track so that the current
// cell's point lands under the mouse.
class PointEditGesture : public ToolGesture {
 public:
  void Press(StrokeState& stroke, const ToolEvent& event,
             const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) override;
  void Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;
};

// Modes without a tool (the polygon fill, unknown codes): the mouse records nothing.
class NoGesture : public ToolGesture {
 public:
  void Press(StrokeState& stroke, const ToolEvent& event,
             const std::function<Color(int, int)>& shownPixel, ToolOutcome& out) override;
  void Release(StrokeState& stroke, const ToolEvent& event, ToolOutcome& out) override;
};

// A fresh handler for a kind of gesture.
std::unique_ptr<ToolGesture> MakeToolGesture(Gesture gesture);

}  // namespace pirukado
