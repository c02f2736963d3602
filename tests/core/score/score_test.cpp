/*
 * Pins down the drawing score's data model: element sizes, the values of a fresh document, the
 * search for the last used frame and track, the table of drawing modes, and the copying of cells.
 * A score is a set of tracks, each holding parallel arrays indexed by frame, and a cell gathers
 * one frame's entries from those arrays. The mode tests query by raw code, including codes that
 * have no name, then walk the whole table to check that its columns agree.
 */
#include "core/score/score.h"

#include <gtest/gtest.h>

#include <set>

#include "core/score/document.h"

namespace pirukado {
namespace {

TEST(ScoreLayout, ElementWidthsMatchTheFileFormat) {
  Track t;
  EXPECT_EQ(sizeof t.points[0], 8u);
  EXPECT_EQ(sizeof t.penColors[0], 4u);
  EXPECT_EQ(sizeof t.penSizes[0], 1u);
  EXPECT_EQ(sizeof t.used[0], 1u);
  EXPECT_EQ(sizeof t.modes[0], 1u);
  EXPECT_EQ(sizeof t.rects[0], 16u);
}

TEST(ScoreModel, FreshDocumentIsEmptyWithStartValues) {
  Document doc;
  for (const Track& t : doc.score) {
    for (auto used : t.used) EXPECT_EQ(used, 0);
  }
  // An empty score gives 0, not -1, so a result of 0 alone does not prove that frame 0 is used.
  EXPECT_EQ(LastUsedFrame(doc.score), 0);
  EXPECT_EQ(LastUsedTrack(doc.score), 0);
  EXPECT_EQ(doc.background.Width(), 200);
  EXPECT_EQ(doc.background.Height(), 200);
  EXPECT_EQ(doc.background.Pixel(199, 199), kWhite);
  EXPECT_EQ(doc.view.laserOrigin, (Point{1, 1}));
  EXPECT_EQ(doc.clipboard.count, 0);
  EXPECT_FALSE(doc.penPicture.has_value());
}

TEST(ScoreModel, LastUsedFrameAndTrack) {
  Score s{};
  s[2].used[10] = 1;
  s[0].used[3] = 1;
  // The latest frame is taken across the tracks: 10 in track 2 beats 3 in track 0.
  EXPECT_EQ(LastUsedFrame(s), 10);
  EXPECT_EQ(LastUsedTrack(s), 2);
  // Any nonzero value marks a cell as used, not just 1.
  s[4].used[499] = 7;
  EXPECT_EQ(LastUsedFrame(s), 499);
  EXPECT_EQ(LastUsedTrack(s), 4);
}

TEST(ModeTable, NamesAndGridColours) {
  struct Case {
    int code;
    const char* name;  // nullptr: label unchanged
    // Black is a real colour here (codes 1 and 6 expect 0x000000), so "no colour" needs a value
    // below zero, and the field must be signed.
    long colour;       // -1: normal cell colour
  };
  const Case cases[] = {
      {0, "Pen", 0x0000FF},       {1, nullptr, 0x000000}, {2, "Fill", 0x00FFFF},
      {3, "Rect", 0x008000},      {4, "Arc", 0x808080},   {5, "FillRect", 0x00FF00},
      {6, "FillArc", 0x000000},   {7, nullptr, -1},       {8, "Bezire", 0xFF0000},
      {9, "PolyFill", 0xFF00FF},  {10, "Dot", 0xFFFF00},  {11, "Round", 0x000080},
      {12, "FilRound", 0x800080}, {13, nullptr, -1},      {255, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto name = ModeShownName(std::uint8_t(c.code));
    if (c.name) {
      // ASSERT leaves the test here, so an empty optional is never dereferenced below.
      ASSERT_TRUE(name.has_value());
      EXPECT_EQ(*name, c.name);
    } else {
      EXPECT_FALSE(name.has_value());
    }
    auto colour = ModeGridColor(std::uint8_t(c.code));
    if (c.colour < 0) {
      EXPECT_FALSE(colour.has_value());
    } else {
      ASSERT_TRUE(colour.has_value());
      EXPECT_EQ(*colour, Color(c.colour));
    }
  }
}

TEST(ModeTable, EveryToolHasAButtonWithItsOwnHint) {
  std::set<std::string_view> hints;
  for (const ModeInfo& m : ModeTable()) {
    if (m.hasToolButton) {
      // insert reports false in second when the hint is already in the set, so two tools sharing a
      // hint fail with the later one's code.
      EXPECT_TRUE(hints.insert(m.toolHint).second) << int(m.code);
    } else {
      EXPECT_TRUE(m.toolHint.empty()) << int(m.code);
    }
  }
  EXPECT_EQ(hints.size(), 12u);  // every tool but the polygon fill
}

// How each tool takes the mouse, what its cells keep, and which modes go on from the path
// before them, as the recorder, the editing commands and the status line read them.
TEST(ModeTable, GesturesAndPaths) {
  struct Case {
    int code;
    Gesture gesture;
    bool rectangleLike;
    bool continuesPath;
  };
  const Case cases[] = {
      {0, Gesture::Points, false, true},   {1, Gesture::Picker, false, false},
      {2, Gesture::Click, false, false},   {3, Gesture::Box, true, false},
      {4, Gesture::Box, true, false},      {5, Gesture::Box, true, false},
      {6, Gesture::Box, true, false},      {7, Gesture::PointEdit, false, false},
      {8, Gesture::Points, false, true},   {9, Gesture::None, false, false},
      {10, Gesture::Points, false, false}, {11, Gesture::Box, true, false},
      {12, Gesture::Box, true, false},     {13, Gesture::None, false, false},
      {255, Gesture::None, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto code = std::uint8_t(c.code);
    EXPECT_EQ(ModeGesture(code), c.gesture);
    EXPECT_EQ(IsRectangleLike(code), c.rectangleLike);
    EXPECT_EQ(ContinuesPath(code), c.continuesPath);
  }
  // A tool the user picks takes the mouse somehow; a mode made by a command does not.
  for (const ModeInfo& m : ModeTable()) {
    // Equality checks both directions: code 9 has Gesture::None and so must have no button, while
    // a mode with a gesture must have one.
    EXPECT_EQ(m.hasToolButton, m.gesture != Gesture::None) << int(m.code);
  }
}

TEST(Cells, GetAndSetMoveAllSevenFields) {
  Track a, b;
  // Neighbouring fields hold different values, so a swapped or dropped field shows up in the
  // comparison.
  Cell c{{-5, 7}, 0x123456, 0x654321, 9, 1, 3, {1, 2, 3, 4}};
  SetCell(a, 499, c);
  EXPECT_EQ(GetCell(a, 499), c);
  SetCell(b, 0, GetCell(a, 499));
  // Reading the arrays directly catches a swap that SetCell and GetCell would both make and so
  // hide in a round trip.
  EXPECT_EQ(b.rects[0], (Rect{1, 2, 3, 4}));
  EXPECT_EQ(b.points[0], (Point{-5, 7}));
}

}  // namespace
}  // namespace pirukado
