/*
 * Replays clicks, drags, arrow keys and set selections on a GridCursor and checks the current cell
 * and selection that result. Each input is wrapped in a Step, so a case is a list of steps run in
 * order on a fresh cursor and judged by its Position(). The selection spans the current cell and
 * an anchor: a drag moves the anchor, an arrow with shift moves the current cell, and a click
 * moves both. A position read from one cursor is also put into another, which must then react in
 * the same way.
 */
#include "core/drawing/grid_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pirukado {
namespace {

using Step = std::function<void(GridCursor&)>;

// The step captures its numbers by value, so it stays valid in the case tables after this call
// returns.
Step Click(int col, int row) {
  return [=](GridCursor& c) { c.Click(col, row); };
}
Step Drag(int col, int row) {
  return [=](GridCursor& c) { c.DragTo(col, row); };
}
Step Arrow(int dCol, int dRow, bool shift) {
  return [=](GridCursor& c) { c.Arrow(dCol, dRow, shift); };
}
Step Select(int l, int t, int r, int b) {
  return [=](GridCursor& c) { c.SetSelection(l, t, r, b); };
}

TEST(GridCursorTest, StartsAtColumnOneOfRowZero) {
  const GridPosition p = GridCursor().Position();
  EXPECT_EQ(p.Col, 1);
  EXPECT_EQ(p.track, 0);
  EXPECT_EQ(p.selection, (GridSelection{1, 0, 1, 0}));
}

// The expected selection is left, top, right, bottom in sorted order, whichever way the drag went:
// from (10, 3) to (20, 1) gives {10, 1, 20, 3}, with the current cell still at (10, 3).
TEST(GridCursorTest, CurrentCellAndAnchorFollowTheRules) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int col, row;
    GridSelection selection;
  };
  // Columns clamp to 1..500 and rows to 0..4: a click at (0, 9) lands on (1, 4), and the arrow
  // after it, left and down, stays there.
  const Case cases[] = {
      {"plain click moves both corners", {Click(40, 2)}, 40, 2, {40, 2, 40, 2}},
      {"drag from row 3 up to row 1 keeps the current cell where it began",
       {Click(10, 3), Drag(12, 2), Drag(20, 1)},
       10,
       3,
       {10, 1, 20, 3}},
      {"drag back over the start shrinks the selection",
       {Click(10, 3), Drag(20, 1), Drag(5, 3)},
       10,
       3,
       {5, 3, 10, 3}},
      {"shift-click moves the anchor only", {Click(30, 0), Drag(25, 4)}, 30, 0, {25, 0, 30, 4}},
      {"arrow without shift moves both",
       {Click(10, 1), Drag(15, 3), Arrow(1, 0, false)},
       11,
       1,
       {11, 1, 11, 1}},
      {"shift+down from row 1 moves the current cell to row 3",
       {Click(7, 1), Arrow(0, 1, true), Arrow(0, 1, true)},
       7,
       3,
       {7, 1, 7, 3}},
      {"shift+left leaves the anchor", {Click(7, 1), Arrow(-2, 0, true)}, 5, 1, {5, 1, 7, 1}},
      {"a command's selection puts the current cell bottom-right",
       {Click(100, 0), Select(4, 1, 7, 1)},
       7,
       1,
       {4, 1, 7, 1}},
      {"shift+arrow after a command grows from its top-left",
       {Select(4, 1, 7, 2), Arrow(1, 0, true)},
       8,
       2,
       {4, 1, 8, 2}},
      {"the fixed column and the edges clamp",
       {Click(0, 9), Arrow(-1, 1, false)},
       1,
       4,
       {1, 4, 1, 4}},
      {"right edge", {Click(500, 0), Arrow(1, 0, false), Drag(600, -2)}, 500, 0, {500, 0, 500, 0}},
      {"set current is a click",
       {Click(3, 3), Drag(9, 4), [](GridCursor& c) { c.SetCurrent(50, 2); }},
       50,
       2,
       {50, 2, 50, 2}},
  };
  for (const Case& c : cases) {
    GridCursor cursor;
    for (const Step& step : c.steps) step(cursor);
    const GridPosition p = cursor.Position();
    EXPECT_EQ(p.Col, c.col) << c.what;
    EXPECT_EQ(p.track, c.row) << c.what;
    EXPECT_EQ(p.selection, c.selection) << c.what;
  }
}

// Undo puts the cursor back where a step began: the same current cell and selection, and
// the anchor in its corner, so that shift and an arrow go on from there as before.
TEST(GridCursorTest, APositionReadCanBePutBack) {
  const std::vector<std::vector<Step>> cases = {
      {Click(40, 2)},
      {Click(10, 3), Drag(20, 1)},
      {Click(30, 0), Drag(25, 4)},
      {Click(7, 3), Drag(9, 1)},
      {Select(4, 1, 7, 2)},
      {Click(500, 4), Drag(490, 0)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    GridCursor original;
    for (const Step& step : cases[i]) step(original);
    GridCursor restored;
    // Moves the second cursor well away first, so that SetPosition has to replace both corners and
    // not just leave a starting state.
    restored.Click(250, 2);
    restored.SetPosition(original.Position());
    EXPECT_EQ(restored.Position(), original.Position()) << "case " << i;
    // Shift and an arrow move only the current corner, which shows where the anchor is. After a
    // click at (10, 3) and a drag to (20, 1) the selection must become {9, 1, 20, 4}.
    original.Arrow(-1, 1, true);
    restored.Arrow(-1, 1, true);
    EXPECT_EQ(restored.Position(), original.Position()) << "case " << i << " after shift";
  }
}

// The width counts both end columns, 19 - 10 + 1 = 10, and ignores the rows. Positions are printed
// as given, also 0 and -1.
TEST(GridCursorTest, TextsCountFramesAndColumns) {
  EXPECT_EQ(SelectionText(GridSelection{1, 0, 1, 0}), "L=1 R=1 W=1");
  EXPECT_EQ(SelectionText(GridSelection{10, 0, 19, 4}), "L=10 R=19 W=10");
  EXPECT_EQ(PositionText(1), "P=1");
  EXPECT_EQ(PositionText(0), "P=0");
  EXPECT_EQ(PositionText(-1), "P=-1");
}

}  // namespace
}  // namespace pirukado
