#pragma once

#include <string>

#include "core/score/score.h"

namespace pirukado {

// The score grid's current cell and anchor. The selection is the rectangle the two span;
// the commands that work on the current track rely on the current cell staying where a
// range drag began.
class GridCursor {
 public:
  GridPosition Position() const;               // Row, Col, normalised selection
  void Click(int col, int row);                // plain click: both corners
  void DragTo(int col, int row);               // drag / shift-click: anchor only moves
  void Arrow(int dCol, int dRow, bool shift);  // without shift both move; with shift current
                                               // moves, anchor stays
  void SetSelection(int leftCol, int topRow, int rightCol,
                    int bottomRow);   // anchor top-left, current bottom-right
  void SetCurrent(int col, int row);  // like Click (used by commands moving the cursor)
  // Puts the cursor back where Position() was read, its current cell and the far corner of
  // its selection (undo and redo return the user to the place of their step).
  void SetPosition(const GridPosition& position);

  int Col() const { return col_; }
  int Row() const { return row_; }
  int AnchorCol() const { return anchorCol_; }
  int AnchorRow() const { return anchorRow_; }

 private:
  int col_ = 1;
  int row_ = 0;
  int anchorCol_ = 1;
  int anchorRow_ = 0;
};

// Grid columns that hold frames, and the tracks as rows.
constexpr int kFirstFrameColumn = 1;
constexpr int kLastFrameColumn = kFrameCount;
constexpr int kGridColumnCount = kFrameCount + 1;

// Frames counted from 1, as the grid header and the P= text count them: the first and last
// selected frame and how many frames, as the selection text shows them.
struct SelectionFigures {
  int first = 1;
  int last = 1;
  int width = 1;
};
SelectionFigures FiguresOf(const GridSelection& s);
std::string SelectionText(const GridSelection& s);  // "L=<first> R=<last> W=<width>"
std::string PositionText(int column);               // "P=<column>" (-1 outside any cell)

}  // namespace pirukado
