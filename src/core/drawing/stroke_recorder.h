#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/score/score.h"

namespace pirukado {

enum class MouseButton { Left, Right, Middle };

// Picture point of a control pixel: (X div zoom - 10, Y div zoom - 10). The division truncates
// toward zero, also for the negative coordinates a drag outside the control delivers.
Point PicturePoint(int X, int Y, int zoom);

// What the mouse tools need to know, read from the controls at the moment of the event.
struct ToolContext {
  GridPosition grid;         // current cell and selection of the score grid
  int zoom = 1;              // display pixels per picture pixel
  Color drawColor = kBlack;  // the drawing colour
  Color backColor = kWhite;  // the background colour
  int penSize = 1;           // the pen-size box
  int sensitivity = 0;       // the sensitivity box
  std::uint8_t tool = 0;     // the chosen tool
};

// One thing the window must show as quick feedback on the shown picture (display pixels).
struct FeedbackOp {
  enum class Kind { Line, FocusRect } kind = Kind::Line;
  Point from, to;  // Line: from -> to, pen colour/width below
  Color color = 0;
  int width = 1;
  Rect rect;  // FocusRect: toggle (draw = erase) a dotted inverted rectangle
};

struct FoundRun {
  int track = 0;
  int firstFrame = 0;
  int lastFrame = 0;
  friend bool operator==(const FoundRun&, const FoundRun&) = default;
};

// What the window must do after an event.
struct ToolOutcome {
  std::vector<FeedbackOp> feedback;
  std::optional<Point> picturePoint;    // mouse move: show in the mouse position labels
  std::optional<int> nextFrame;         // move the grid's current cell to this frame (same
                                        // track), repaint
  std::optional<GridPosition> newGrid;  // point-edit find: selection to set (scroll so its
                                        // first frame is the leftmost shown)
  std::optional<FoundRun> found;        // show "発見しました" then RefreshDisplay
  std::optional<Color> pickedColor;     // picker: the new drawing colour (pickedForDrawColor)
                                        // or background colour
  bool pickedForDrawColor = true;
  bool refresh = false;  // call RefreshDisplay
  bool scoreChanged = false;
  // The stroke reached the track's last frame: what came after was not recorded, and
  // nothing earlier in the track was touched. Say so.
  bool trackFull = false;
};

// What every stroke keeps from its press on, whatever its tool.
struct StrokeState {
  bool active = false;    // the button is held and the stroke goes on with the moves
  std::uint8_t tool = 0;  // the mode the stroke records, the tool it was pressed with
  int track = 0;          // where the stroke records
  int frame = 0;          // the frame it records into; after it ends, the next stroke's
  Color penColor = 0;     // the pressed button's colour
  Color brushColor = 0;   // the other button's colour
  std::uint8_t penSize = 0;
};

// The handler of a kind of gesture (tool_gesture.h).
class ToolGesture;

// The mouse tools of the picture view: the window forwards its mouse events with a snapshot
// of the controls and carries out the returned outcome. A press hands the stroke to the
// handler of the pressed tool's gesture (the mode table's row, tool_gesture.h); its moves
// and its release go to that handler, even if the chosen tool changes meanwhile.
class StrokeRecorder {
 public:
  StrokeRecorder();
  ~StrokeRecorder();
  StrokeRecorder(const StrokeRecorder&) = delete;
  StrokeRecorder& operator=(const StrokeRecorder&) = delete;

  // shownPixel(X, Y) reads the pixel of the shown display picture (margin, focus frame and
  // pointer cross included) — used by the picker only.
  ToolOutcome MouseDown(Score& score, MouseButton b, int X, int Y, const ToolContext& ctx,
                        const std::function<Color(int, int)>& shownPixel);
  ToolOutcome MouseMove(Score& score, int X, int Y, const ToolContext& ctx);
  ToolOutcome MouseUp(Score& score, MouseButton b, int X, int Y, const ToolContext& ctx);
  bool StrokeActive() const { return stroke_.active; }
  int RecordFrame() const { return stroke_.frame; }

 private:
  StrokeState stroke_;
  // The handler of the last press; a release without a stroke goes to the chosen tool's.
  std::unique_ptr<ToolGesture> gesture_;
};

// Point-edit search: first used cell (tracks 0..4, frames 0..499) within 2 pixels on each axis,
// and the run of same-mode used cells around it.
std::optional<FoundRun> FindPointAt(const Score& score, Point p);

}  // namespace pirukado
