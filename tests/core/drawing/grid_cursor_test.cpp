#include "core/drawing/grid_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pirukado {
namespace {

using Step = std::function<void(GridCursor&)>;

// The cases are written in frames and tracks from 0.
Step Click(int frame, int track) {
  return [=](GridCursor& c) { c.Click(frame, track); };
}
Step Drag(int frame, int track) {
  return [=](GridCursor& c) { c.DragTo(frame, track); };
}
Step Arrow(int dFrame, int dTrack, bool shift) {
  return [=](GridCursor& c) { c.Arrow(dFrame, dTrack, shift); };
}
Step Select(int firstFrame, int firstTrack, int lastFrame, int lastTrack) {
  return [=](GridCursor& c) { c.Select({firstFrame, firstTrack, lastFrame, lastTrack}); };
}

TEST(GridCursorTest, StartsAtFrameZeroOfTrackZero) {
  const GridPosition p = GridCursor().Position();
  EXPECT_EQ(p.frame, 0);
  EXPECT_EQ(p.track, 0);
  EXPECT_EQ(p.selection, (GridSelection{0, 0, 0, 0}));
}

TEST(GridCursorTest, CurrentCellAndAnchorFollowTheRules) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int frame, track;
    GridSelection selection;
  };
  const Case cases[] = {
      {"plain click moves both corners", {Click(39, 2)}, 39, 2, {39, 2, 39, 2}},
      {"drag from track 3 up to track 1 keeps the current cell where it began",
       {Click(9, 3), Drag(11, 2), Drag(19, 1)},
       9,
       3,
       {9, 1, 19, 3}},
      {"drag back over the start shrinks the selection",
       {Click(9, 3), Drag(19, 1), Drag(4, 3)},
       9,
       3,
       {4, 3, 9, 3}},
      {"shift-click moves the anchor only", {Click(29, 0), Drag(24, 4)}, 29, 0, {24, 0, 29, 4}},
      {"arrow without shift moves both",
       {Click(9, 1), Drag(14, 3), Arrow(1, 0, false)},
       10,
       1,
       {10, 1, 10, 1}},
      {"shift+down from track 1 moves the current cell to track 3",
       {Click(6, 1), Arrow(0, 1, true), Arrow(0, 1, true)},
       6,
       3,
       {6, 1, 6, 3}},
      {"shift+left leaves the anchor", {Click(6, 1), Arrow(-2, 0, true)}, 4, 1, {4, 1, 6, 1}},
      {"a command's selection puts the current cell bottom-right",
       {Click(99, 0), Select(3, 1, 6, 1)},
       6,
       1,
       {3, 1, 6, 1}},
      {"shift+arrow after a command grows from its top-left",
       {Select(3, 1, 6, 2), Arrow(1, 0, true)},
       7,
       2,
       {3, 1, 7, 2}},
      {"the edges clamp", {Click(-1, 9), Arrow(-1, 1, false)}, 0, 4, {0, 4, 0, 4}},
      {"last frame", {Click(499, 0), Arrow(1, 0, false), Drag(600, -2)}, 499, 0, {499, 0, 499, 0}},
  };
  for (const Case& c : cases) {
    GridCursor cursor;
    for (const Step& step : c.steps) step(cursor);
    const GridPosition p = cursor.Position();
    EXPECT_EQ(p.frame, c.frame) << c.what;
    EXPECT_EQ(p.track, c.track) << c.what;
    EXPECT_EQ(p.selection, c.selection) << c.what;
  }
}

// Undo puts the cursor back where a step began: the same current cell and selection, and
// the anchor in its corner, so that shift and an arrow go on from there as before.
TEST(GridCursorTest, APositionReadCanBePutBack) {
  const std::vector<std::vector<Step>> cases = {
      {Click(39, 2)},
      {Click(9, 3), Drag(19, 1)},
      {Click(29, 0), Drag(24, 4)},
      {Click(6, 3), Drag(8, 1)},
      {Select(3, 1, 6, 2)},
      {Click(499, 4), Drag(489, 0)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    GridCursor original;
    for (const Step& step : cases[i]) step(original);
    GridCursor restored;
    restored.Click(249, 2);
    restored.SetPosition(original.Position());
    EXPECT_EQ(restored.Position(), original.Position()) << "case " << i;
    original.Arrow(-1, 1, true);
    restored.Arrow(-1, 1, true);
    EXPECT_EQ(restored.Position(), original.Position()) << "case " << i << " after shift";
  }
}

TEST(GridCursorTest, TextsCountFramesAndColumns) {
  EXPECT_EQ(SelectionText(GridSelection{0, 0, 0, 0}), "L=1 R=1 W=1");
  EXPECT_EQ(SelectionText(GridSelection{9, 0, 18, 4}), "L=10 R=19 W=10");
  EXPECT_EQ(PositionText(1), "P=1");
  EXPECT_EQ(PositionText(0), "P=0");
  EXPECT_EQ(PositionText(-1), "P=-1");
}

}  // namespace
}  // namespace pirukado
