/*
 * Keeps two corners of a block of grid cells, the current cell and the anchor, and clamps both to
 * the grid on every change. They are stored unordered; Position sorts them into a selection when
 * read, so the current cell may be any of its corners. The text functions work on such a sorted
 * selection.
 */
#include "core/drawing/grid_cursor.h"

#include <algorithm>

namespace pirukado {

namespace {

int ClampCol(int col) {
  return std::clamp(col, kFirstFrameColumn, kLastFrameColumn);
}
int ClampRow(int row) {
  return std::clamp(row, 0, kTrackCount - 1);
}

}  // namespace

GridPosition GridCursor::Position() const {
  GridPosition p;
  p.track = row_;
  p.Col = col_;
  p.selection.left = std::min(col_, anchorCol_);
  p.selection.right = std::max(col_, anchorCol_);
  p.selection.top = std::min(row_, anchorRow_);
  p.selection.bottom = std::max(row_, anchorRow_);
  return p;
}

void GridCursor::Click(int col, int row) {
  col_ = anchorCol_ = ClampCol(col);
  row_ = anchorRow_ = ClampRow(row);
}

void GridCursor::DragTo(int col, int row) {
  anchorCol_ = ClampCol(col);
  anchorRow_ = ClampRow(row);
}

void GridCursor::Arrow(int dCol, int dRow, bool shift) {
  col_ = ClampCol(col_ + dCol);
  row_ = ClampRow(row_ + dRow);
  if (!shift) {
    anchorCol_ = col_;
    anchorRow_ = row_;
  }
}

void GridCursor::SetSelection(int leftCol, int topRow, int rightCol, int bottomRow) {
  anchorCol_ = ClampCol(std::min(leftCol, rightCol));
  anchorRow_ = ClampRow(std::min(topRow, bottomRow));
  col_ = ClampCol(std::max(leftCol, rightCol));
  row_ = ClampRow(std::max(topRow, bottomRow));
}

void GridCursor::SetCurrent(int col, int row) {
  Click(col, row);
}

// Click must come first, since it puts both corners on the current cell; DragTo then moves the
// anchor to the opposite side. With columns 3 to 7 selected, a current column of 3 gives anchor 7,
// and 7 gives anchor 3.
void GridCursor::SetPosition(const GridPosition& position) {
  const GridSelection& s = position.selection;
  Click(position.Col, position.track);
  DragTo(position.Col == s.left ? s.right : s.left, position.track == s.top ? s.bottom : s.top);
}

// Both ends count, so columns 3 to 7 have width 5.
SelectionFigures FiguresOf(const GridSelection& s) {
  return {s.left, s.right, s.right - s.left + 1};
}

std::string SelectionText(const GridSelection& s) {
  const SelectionFigures f = FiguresOf(s);
  return "L=" + std::to_string(f.first) + " R=" + std::to_string(f.last) +
         " W=" + std::to_string(f.width);
}

std::string PositionText(int column) {
  return "P=" + std::to_string(column);
}

}  // namespace pirukado
