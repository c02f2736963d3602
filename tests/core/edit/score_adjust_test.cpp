#include "core/edit/score_adjust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/error.h"
#include "support/score_fixtures.h"

namespace pirukado {
namespace {

using testing::At;
using testing::MarkedCell;
using testing::MarkedScore;

TEST(IntervalAdjustment, SampleOffsets) {
  struct Case {
    int width, count;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {10, 4, {0, 2, 5, 7}}, {3, 7, {0, 0, 0, 1, 1, 2, 2}}, {6, 3, {0, 2, 4}},
      {2, 4, {0, 0, 1, 1}},  {5, 5, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int i = 0; i < c.count; ++i) got.push_back(IntervalSampleOffset(c.width, c.count, i));
    EXPECT_EQ(got, c.offsets) << c.width << " -> " << c.count;
  }
  // The rounded quotient lies just below 1/41 (and just above 1/49), so the product
  // does not reach (or does reach) the exact 1.
  EXPECT_EQ(IntervalSampleOffset(2, 82, 41), 0);
  EXPECT_EQ(IntervalSampleOffset(2, 98, 49), 1);
}

// Frames first-2 .. first+9 of a track of marked cells, one letter per frame: the frame
// each cell came from, 'a' standing for frame first-2, and '.' for an empty cell.
std::string Letters(const Track& track, int trackIndex, int first) {
  std::string out;
  for (int f = first - 2; f <= first + 9; ++f) {
    const int source = track.points[f].x - trackIndex * 1000;
    out += track.used[f] ? char('a' + source - (first - 2)) : '.';
  }
  return out;
}

TEST(IntervalAdjustment, ResamplesTheRunOfTheCurrentTrack) {
  struct Case {
    const char* what;
    int width, count;
    const char* expected;  // the run starts at the third letter, 'c'
  };
  const Case cases[] = {
      {"same count keeps the cells", 6, 6, "abcdefghijkl"},
      {"6 into 3 keeps offsets 0, 2, 4 and empties the rest", 6, 3, "abceg...ijkl"},
      {"2 into 4 repeats each and overwrites after the run", 2, 4, "abccddghijkl"},
      {"10 into 4", 10, 4, "abcehj......"},
      {"3 into 7", 3, 7, "abcccddeejkl"},
  };
  const int first = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Score s = MarkedScore();
    const int last = first + c.width - 1;
    // Selection rows 0..4 with the current cell at its end: only the current track moves.
    EXPECT_TRUE(AdjustInterval(s, At(2, last, first, last, 0, 4), c.count));
    EXPECT_EQ(Letters(s[2], 2, first), c.expected);
    for (int t : {0, 1, 3, 4}) EXPECT_EQ(s[t], MarkedScore()[t]);
  }
}

TEST(IntervalAdjustment, MovesWholeCellsAndCopiesEmptyOnesAsEmpty) {
  Score s{};
  const Cell rect = MarkedCell(0, 10, DrawMode::FillRect);
  SetCell(s[0], 10, rect);
  // Frame 11 stays empty; 2 cells into 4 gives rect, rect, empty, empty.
  AdjustInterval(s, At(0, 10, 10, 11, 0, 0), 4);
  EXPECT_EQ(GetCell(s[0], 10), rect);
  EXPECT_EQ(GetCell(s[0], 11), rect);
  EXPECT_EQ(s[0].used[12], 0);
  EXPECT_EQ(s[0].used[13], 0);
}

TEST(IntervalAdjustment, SamplesPastTheLastFrameAreDropped) {
  Score s = MarkedScore();
  // Frames 495..499 into 10 cells: five land in 495..499, the other five have no frame.
  AdjustInterval(s, At(1, 495, 495, 499, 1, 1), 10);
  const int sources[] = {495, 495, 496, 496, 497};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetCell(s[1], 495 + i), MarkedCell(1, sources[i]));
  // Nothing wrapped onto the start of the track, nothing else moved.
  Score expected = MarkedScore();
  for (int i = 0; i < 5; ++i) SetCell(expected[1], 495 + i, MarkedCell(1, sources[i]));
  EXPECT_EQ(s, expected);
}

TEST(IntervalAdjustment, RefusesCountsOutsideTheBox) {
  for (int count : {0, -3, 500}) {
    Score s = MarkedScore();
    EXPECT_THROW(AdjustInterval(s, At(0, 0, 0, 9, 0, 0), count), Error);
    EXPECT_EQ(s, MarkedScore());
  }
}

TEST(ColorSet, GivesTheLeftButtonColouringToEverySelectedCell) {
  const Color draw = RGB(10, 20, 30);
  const Color back = RGB(40, 50, 60);
  Score s{};
  SetCell(s[1], 5, MarkedCell(1, 5, DrawMode::Fill));
  SetCell(s[1], 6, MarkedCell(1, 6, DrawMode::Pen));
  SetCell(s[1], 8, MarkedCell(1, 8, DrawMode::Pen));
  SetCell(s[0], 6, MarkedCell(0, 6, DrawMode::Pen));
  const Score before = s;
  // Rows 0..1 selected, current row 1; frame 7 is empty and is written too.
  EXPECT_TRUE(SetColors(s, At(1, 5, 5, 7, 0, 1), draw, back));
  EXPECT_EQ(s[1].brushColors[5], draw);
  EXPECT_EQ(s[1].penColors[5], back);
  for (int f : {6, 7}) {
    EXPECT_EQ(s[1].penColors[f], draw);
    EXPECT_EQ(s[1].brushColors[f], back);
  }
  EXPECT_EQ(s[1].used[7], 0);
  EXPECT_EQ(GetCell(s[1], 8), GetCell(before[1], 8));
  EXPECT_EQ(s[0], before[0]);
}

TEST(PenSet, WritesEverySelectedCellOfTheCurrentTrack) {
  Score s = MarkedScore();
  s[3].used[21] = 0;
  EXPECT_TRUE(SetPenSize(s, At(3, 20, 20, 22, 2, 4), 7));
  for (int f = 0; f < kFrameCount; ++f) {
    const bool inside = f >= 20 && f <= 22;
    EXPECT_EQ(s[3].penSizes[f], inside ? 7 : MarkedCell(3, f).penSize) << f;
  }
  for (int t : {2, 4}) EXPECT_EQ(s[t], MarkedScore()[t]);
}

TEST(PointSet, MovesOnlyPenAndBezierPoints) {
  struct Case {
    DrawMode mode;
    std::uint8_t used;
    bool moves;
  };
  const Case cases[] = {
      {DrawMode::Pen, 1, true},  {DrawMode::Bezier, 1, true}, {DrawMode::Rect, 1, false},
      {DrawMode::Dot, 1, false}, {DrawMode::Fill, 1, false},  {DrawMode::Pen, 0, false},
  };
  for (const Case& c : cases) {
    Score s{};
    SetCell(s[4], 30, MarkedCell(4, 30, c.mode, c.used));
    const Score before = s;
    EXPECT_EQ(SetPoint(s, At(4, 30, 30, 35, 0, 4), Point{-5, 123456}), c.moves);
    Cell expected = MarkedCell(4, 30, c.mode, c.used);
    if (c.moves) expected.point = {-5, 123456};
    EXPECT_EQ(GetCell(s[4], 30), expected) << int(c.mode);
    SetCell(s[4], 30, GetCell(before[4], 30));
    EXPECT_EQ(s, before);
  }
}

TEST(TrackExchange, RowZeroDraggedOntoRowThree) {
  Score s = MarkedScore();
  EXPECT_TRUE(ExchangeTracks(s, 0, 3));
  const Score m = MarkedScore();
  EXPECT_EQ(s[0], m[3]);
  EXPECT_EQ(s[3], m[0]);
  for (int t : {1, 2, 4}) EXPECT_EQ(s[t], m[t]);
  EXPECT_FALSE(ExchangeTracks(s, 2, 2));
  EXPECT_THROW(ExchangeTracks(s, 0, 5), Error);
  EXPECT_THROW(ExchangeTracks(s, -1, 0), Error);
}

TEST(SelectStroke, SelectsTheRunOfLikeCellsAroundTheCurrentCell) {
  struct Case {
    const char* what;
    int frame;  // the double-clicked frame
    int first, last;
  };
  // Track 2: Pen 10..29 between empty cells; Bezier 40..44 then Pen 45..49 (two runs);
  // Dot 0..3 from the start; Pen 496..499 to the end, after a cell emptied with Pen
  // mode left in it at 495.
  Score s{};
  auto fill = [&](int from, int to, DrawMode mode) {
    for (int f = from; f <= to; ++f) SetCell(s[2], f, MarkedCell(2, f, mode));
  };
  fill(10, 29, DrawMode::Pen);
  fill(40, 44, DrawMode::Bezier);
  fill(45, 49, DrawMode::Pen);
  fill(0, 3, DrawMode::Dot);
  fill(495, 499, DrawMode::Pen);
  s[2].used[495] = 0;
  // Other tracks hold Pen cells everywhere: they must not widen the run.
  for (int t : {0, 1, 3, 4}) s[t] = MarkedScore()[t];
  const Case cases[] = {
      {"middle of a 20-cell stroke", 17, 10, 29},
      {"first cell of the stroke", 10, 10, 29},
      {"Bezire run ends at the Pen run", 42, 40, 44},
      {"Pen run starts after the Bezier run", 45, 45, 49},
      {"run from the start of the track", 2, 0, 3},
      {"run to the end, after an emptied cell", 497, 496, 499},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto next = SelectStroke(s, At(2, c.frame, c.frame, c.frame, 1, 3));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->track, 2);
    EXPECT_EQ(next->Col, c.last + 1);
    EXPECT_EQ(next->selection, (GridSelection{c.first + 1, 2, c.last + 1, 2}));
  }
  EXPECT_FALSE(SelectStroke(s, At(2, 30)));
  EXPECT_FALSE(SelectStroke(s, At(2, 495)));
}

TEST(FrameWait, WritesEverySelectedFrame) {
  FrameWaits waits{};
  // Columns 5..9 are frames 4..8; the selection's rows do not matter.
  const GridPosition pos = At(1, 4, 4, 8, 1, 3);
  // Typing "30" writes 3, then 30.
  EXPECT_TRUE(SetFrameWaits(waits, pos, 3));
  EXPECT_TRUE(SetFrameWaits(waits, pos, 30));
  for (int f = 0; f < kFrameCount; ++f) EXPECT_EQ(waits[f], f >= 4 && f <= 8 ? 30 : 0) << f;
  EXPECT_FALSE(SetFrameWaits(waits, pos, 30));
  // A number typed beyond the box's range is written as typed.
  EXPECT_TRUE(SetFrameWaits(waits, At(0, 0), 5000));
  EXPECT_EQ(waits[0], 5000);
}

}  // namespace
}  // namespace pirukado
