#pragma once

#include <cstdint>
#include <functional>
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

// The mouse tools of the picture view as a state machine: the window forwards its mouse
// events with a snapshot of the controls and carries out the returned outcome.
class StrokeRecorder {
 public:
  // shownPixel(X, Y) reads the pixel of the shown display picture (margin, focus frame and
  // pointer cross included) — used by the picker only.
  ToolOutcome MouseDown(Score& score, MouseButton b, int X, int Y, const ToolContext& ctx,
                        const std::function<Color(int, int)>& shownPixel);
  ToolOutcome MouseMove(Score& score, int X, int Y, const ToolContext& ctx);
  ToolOutcome MouseUp(Score& score, MouseButton b, int X, int Y, const ToolContext& ctx);
  bool StrokeActive() const { return strokeActive_; }
  int RecordFrame() const { return recordFrame_; }

 private:
  bool strokeActive_ = false;
  int recordFrame_ = 0;
  std::uint8_t moveCount_ = 0;
  std::uint8_t sensitivity_ = 0;
  Color strokePenColor_ = 0;
  Color strokeBrushColor_ = 0;
  std::uint8_t strokePenSize_ = 0;
  Rect rubberRect_;    // display pixels
  Point rubberStart_;  // display pixels
  Point penPos_;       // where the next feedback line starts, display pixels
};

// Point-edit search: first used cell (tracks 0..4, frames 0..499) within 2 pixels on each axis,
// and the run of same-mode used cells around it.
std::optional<FoundRun> FindPointAt(const Score& score, Point p);

}  // namespace pirukado
