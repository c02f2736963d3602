/*
 * Checks three kinds of score edit: flips and rotations of cell coordinates within a picture,
 * scaling of the coordinates together with the picture, and turning the current cell into a
 * PolyFill cell. The tests mostly place hand-built cells, run one edit and compare whole cells or
 * whole scores, so fields that should stay are checked along with those that move. Which
 * coordinates move depends on the cell's mode: rectangle modes move point and rect, point modes
 * the point alone, and PolyFill neither.
 */
#include "core/edit/score_transform.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "support/score_fixtures.h"

namespace pirukado {
namespace {

using testing::At;
using testing::MarkedCell;
using testing::MarkedScore;

constexpr GeometricTransform kAll[] = {
    GeometricTransform::FlipLeftRight, GeometricTransform::FlipUpDown,
    GeometricTransform::RotateLeft, GeometricTransform::RotateRight};

// Colours and pen size come from the same marked cell on each call, so an input and its expected
// result differ just in the coordinates passed here.
Cell RectCell(Point p, Rect r, DrawMode mode = DrawMode::Rect) {
  Cell c = MarkedCell(0, 0, mode);
  c.point = p;
  c.rect = r;
  return c;
}

// A one-column selection means the whole score.
const GridPosition kWholeScore = At(0, 0);

// One transform with the point and rect expected after it, for a cell that starts with point (10,
// 20).
struct TransformCase {
  GeometricTransform transform;
  Point point;
  Rect rect;
};

TEST(ScoreTransform, RectangleCellOnA200By100Picture) {
  // With width 200, a left-right flip maps x to 199 - x: the edges 10 and 50 become 189 and 149
  // and trade places, so left stays below right. The up-down flip uses 99 - y in the same way.
  // RotateLeft sends (x, y) to (y, 199 - x) and RotateRight sends it to (199 - y, x); both measure
  // from the width, which makes each undo the other.
  const TransformCase cases[] = {
      {GeometricTransform::FlipLeftRight, {189, 20}, {149, 20, 189, 60}},
      {GeometricTransform::FlipUpDown, {10, 79}, {10, 39, 50, 79}},
      {GeometricTransform::RotateLeft, {20, 189}, {20, 149, 60, 189}},
      {GeometricTransform::RotateRight, {179, 10}, {139, 10, 179, 50}},
  };
  for (const TransformCase& c : cases) {
    for (DrawMode mode : {DrawMode::Rect, DrawMode::FillRoundRect}) {
      Score s{};
      SetCell(s[2], 7, RectCell({10, 20}, {10, 20, 50, 60}, mode));
      EXPECT_TRUE(TransformScoreBlock(s, kWholeScore, 200, 100, c.transform));
      // Colours, size, mode and Used stay.
      EXPECT_EQ(GetCell(s[2], 7), RectCell(c.point, c.rect, mode)) << int(c.transform);
    }
  }
}

TEST(ScoreTransform, PointModesMoveOnlyTheirPoint) {
  const TransformCase cases[] = {
      {GeometricTransform::FlipLeftRight, {189, 20}, {}},
      {GeometricTransform::FlipUpDown, {10, 79}, {}},
      {GeometricTransform::RotateLeft, {20, 189}, {}},
      {GeometricTransform::RotateRight, {179, 10}, {}},
  };
  for (const TransformCase& c : cases) {
    for (DrawMode mode : {DrawMode::Pen, DrawMode::Fill, DrawMode::Bezier, DrawMode::Dot}) {
      Score s{};
      // Point modes must leave the rect alone, so it gets values that any of the four transforms
      // would alter. The empty rects in the cases above are not read.
      const Rect stale{1, 2, 3, 4};
      SetCell(s[0], 0, RectCell({10, 20}, stale, mode));
      TransformScoreBlock(s, kWholeScore, 200, 100, c.transform);
      EXPECT_EQ(GetCell(s[0], 0), RectCell(c.point, stale, mode));
    }
  }
}

TEST(ScoreTransform, PolyFillToolCodesUnknownCodesAndEmptyCellsKeepEverything) {
  Score s{};
  const std::uint8_t codes[] = {1, 7, 9, 13, 255};
  for (int i = 0; i < 5; ++i) {
    Cell c = RectCell({10, 20}, {10, 20, 50, 60});
    // The raw code is stored directly, as the mode field is a byte that can hold values outside
    // the drawing modes.
    c.mode = codes[i];
    SetCell(s[i], 3, c);
  }
  Cell emptied = RectCell({10, 20}, {10, 20, 50, 60});
  // The mode is still Rect, which would be transformed, so the cleared used flag is the sole
  // reason this cell must stay.
  emptied.used = 0;
  SetCell(s[0], 4, emptied);
  const Score before = s;
  for (GeometricTransform t : kAll) {
    EXPECT_FALSE(TransformScoreBlock(s, kWholeScore, 200, 100, t));
    EXPECT_EQ(s, before);
  }
}

// Any coordinates at all, the extremes included: each flip done twice and each rotation
// followed by the other give back every field.
TEST(ScoreTransform, InversesRestoreEveryCoordinate) {
  // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  const DrawMode modes[] = {DrawMode::Pen, DrawMode::Rect, DrawMode::FillEllipse, DrawMode::Dot};
  Score s{};
  for (Track& t : s) {
    for (int f = 0; f < kFrameCount; ++f) {
      Cell c = MarkedCell(0, f, modes[rng() % 4]);
      c.point = {std::int32_t(rng()), std::int32_t(rng())};
      // The edges are random, so left often exceeds right. A transform that sorted them would lose
      // that order and could not be undone.
      c.rect = {std::int32_t(rng()), std::int32_t(rng()), std::int32_t(rng()), std::int32_t(rng())};
      SetCell(t, f, c);
    }
  }
  const Score original = s;
  using GT = GeometricTransform;
  const std::pair<GT, GT> pairs[] = {{GT::FlipLeftRight, GT::FlipLeftRight},
                                     {GT::FlipUpDown, GT::FlipUpDown},
                                     {GT::RotateLeft, GT::RotateRight},
                                     {GT::RotateRight, GT::RotateLeft}};
  // Each pair starts from the score the previous pair restored. The inequality in between rules
  // out transforms that do nothing.
  for (auto [there, back] : pairs) {
    TransformScoreBlock(s, kWholeScore, 200, 100, there);
    EXPECT_NE(s, original);
    TransformScoreBlock(s, kWholeScore, 200, 100, back);
    EXPECT_EQ(s, original) << int(there);
  }
}

TEST(ScoreTransform, BlockFollowsTheSelection) {
  struct Case {
    const char* what;
    GridPosition pos;
    ScoreBlock block;
  };
  const Case cases[] = {
      {"one column, one row", At(3, 40), ScoreBlock{}},
      {"one column over rows 1..4", At(1, 40, 40, 40, 1, 4), ScoreBlock{}},
      {"columns 10..11 over rows 2..3", At(2, 9, 9, 10, 2, 3), ScoreBlock{2, 3, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A default ScoreBlock covers the whole score, even when the single selected column spans
    // several rows. Wider selections count frames from 0, so columns 10..11 give frames 9..10.
    EXPECT_EQ(TransformBlockOf(c.pos.selection), c.block);
    Score s = MarkedScore();
    TransformScoreBlock(s, c.pos, 200, 100, GeometricTransform::FlipUpDown);
    for (int t = 0; t < kTrackCount; ++t) {
      for (int f = 0; f < kFrameCount; ++f) {
        const bool inside = t >= c.block.firstTrack && t <= c.block.lastTrack &&
                            f >= c.block.firstFrame && f <= c.block.lastFrame;
        // The flip maps y to 99 - y, which no whole number equals, so a point differs from its
        // mark exactly when its cell was transformed.
        ASSERT_EQ(s[t].points[f] != MarkedCell(t, f).point, inside) << t << " " << f;
      }
    }
  }
}

TEST(ScoreScale, CoordinatesRoundWithTheExtendedProductAndHalvesToEven) {
  struct Case {
    int percent;
    std::int32_t in;
    std::int32_t out;
  };
  // Exact halves go to the even neighbour: 50% of 3 is 1.5 and gives 2, while 50% of 5 is 2.5 and
  // also gives 2. In the later rows the stored factor decides: 0.3 lies just below its decimal
  // value, so 5 gives slightly under 1.5 and rounds to 1, while 0.1 lies just above, so 5 gives
  // slightly over 0.5 and rounds up to 1.
  const Case cases[] = {
      {50, 101, 50},
      {50, 33, 16},
      {50, 3, 2},
      {50, 5, 2},
      {50, 7, 4},
      {50, 9, 4},
      {150, 3, 4},
      {150, 5, 8},
      {150, -3, -4},
      {150, -5, -8},
      // 0.3, 0.1 and 0.7 are not exact as doubles; the product does not round them back.
      {30, 5, 1},
      {10, 5, 1},
      {70, 5, 3},
      {100, -7, -7},
      {300, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleCoordinate(c.in, ScaleFactorOf(c.percent)), c.out)
        << c.in << " at " << c.percent << "%";
  }
  // Beyond the 32-bit range the result holds at its limit.
  EXPECT_EQ(ScaleCoordinate(2000000000, 3.0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(ScaleCoordinate(-2000000000, 3.0), -2147483647 - 1);
}

TEST(ScoreScale, ScalesPointsRectanglesAndThePicture) {
  Score s{};
  SetCell(s[0], 0, RectCell({101, 33}, {3, 5, 7, 9}));
  SetCell(s[4], 499, RectCell({101, 33}, {3, 5, 7, 9}, DrawMode::Pen));
  Cell poly = RectCell({101, 33}, {3, 5, 7, 9}, DrawMode::PolyFill);
  SetCell(s[1], 1, poly);
  Image picture(200, 200);
  ScaleScoreAndPicture(s, picture, 50);
  // The rect edges 3, 5, 7, 9 halve to 1.5, 2.5, 3.5, 4.5 and round to 2, 2, 4, 4.
  EXPECT_EQ(GetCell(s[0], 0), RectCell({50, 16}, {2, 2, 4, 4}));
  EXPECT_EQ(GetCell(s[4], 499), RectCell({50, 16}, {3, 5, 7, 9}, DrawMode::Pen));
  EXPECT_EQ(GetCell(s[1], 1), poly);
  EXPECT_EQ(picture.Width(), 100);
  EXPECT_EQ(picture.Height(), 100);
}

TEST(ScoreScale, PictureSizeNeverFallsBelowOnePixel) {
  struct Case {
    int w, h, percent, outW, outH;
  };
  // For 2 by 1 at 20% the sizes 0.4 and 0.2 round to 0 and are raised to 1.
  const Case cases[] = {
      {2, 1, 20, 1, 1},       {3, 7, 20, 1, 1}, {200, 100, 150, 300, 150},
      {201, 99, 50, 100, 50},  // 100.5 and 49.5 go to the even neighbours
      {5, 5, 30, 1, 1},       {5, 5, 70, 3, 3},
  };
  for (const Case& c : cases) {
    Score s{};
    Image picture(c.w, c.h);
    ScaleScoreAndPicture(s, picture, c.percent);
    EXPECT_EQ(picture.Width(), c.outW) << c.w << "x" << c.h << " at " << c.percent;
    EXPECT_EQ(picture.Height(), c.outH) << c.w << "x" << c.h << " at " << c.percent;
  }
}

// Pictures written as rows of characters, one colour per letter.
Image FromRows(const std::vector<std::string>& rows) {
  // The width comes from the first row, so at least one row is needed and the others must be as
  // long.
  Image img(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) img.SetPixel(x, y, Color(rows[y][x]));
  }
  return img;
}

TEST(ScoreScale, StretchTakesThePixelUnderEachCentre) {
  // Column x reads the source at (x + 0.5) * 4 / 2, giving 1 and 3; the single row reads at 0.5 *
  // 2 = 1. That picks f and h from the second row.
  EXPECT_EQ(StretchImage(FromRows({"abcd", "efgh"}), 2, 1), FromRows({"fh"}));
  EXPECT_EQ(StretchImage(FromRows({"ab", "cd"}), 3, 3), FromRows({"abb", "cdd", "cdd"}));
  EXPECT_EQ(StretchImage(FromRows({"ab", "cd"}), 4, 2), FromRows({"aabb", "ccdd"}));
  EXPECT_EQ(StretchImage(FromRows({"abc"}), 1, 1), FromRows({"b"}));
}

TEST(ScoreScale, RefusesAPictureTooLargeToStoreAndChangesNothing) {
  Score s = MarkedScore();
  Image picture(10000, 1);
  // The new width would be 20000. The score must be unchanged too, so the size has to be refused
  // before any cell is scaled.
  EXPECT_THROW(ScaleScoreAndPicture(s, picture, 200), Error);
  EXPECT_EQ(picture.Width(), 10000);
  EXPECT_EQ(s, MarkedScore());
  EXPECT_THROW(ScaleScoreAndPicture(s, picture, 0), Error);
}

TEST(LineToPolygon, ColumnsOneTwoAndFiveHundred) {
  const Color draw = RGB(1, 2, 3);
  const Color back = RGB(4, 5, 6);
  struct Case {
    int frame;
    bool changes;
    int nextCol;
  };
  // Grid columns are frames plus one: frame 1 is column 2 and moves on to 3, frame 499 is column
  // 500 and has no next column, and frame 0 is refused.
  const Case cases[] = {{0, false, 0}, {1, true, 3}, {499, true, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Score s = MarkedScore();
    s[3].used[c.frame] = 0;  // the command does not care what the cell held
    const Score before = s;
    const GridPosition pos = At(3, c.frame, c.frame, c.frame, 1, 3);
    auto next = LineToPolygon(s, pos, draw, back, 42);
    if (!c.changes) {
      EXPECT_FALSE(next);
      EXPECT_EQ(s, before);
      continue;
    }
    ASSERT_TRUE(next);
    // Starting from the marked cell requires point and rect to survive and used to be set again.
    Cell expected = MarkedCell(3, c.frame);
    expected.mode = ModeCode(DrawMode::PolyFill);
    expected.penColor = draw;
    expected.brushColor = back;
    expected.penSize = 42;
    EXPECT_EQ(GetCell(s[3], c.frame), expected);
    EXPECT_EQ(next->track, 3);
    EXPECT_EQ(next->Col, c.nextCol);
    if (c.frame == kLastFrame) {
      // At the end of the track the position comes back whole, three-row selection included;
      // elsewhere the selection shrinks to the next cell.
      EXPECT_EQ(*next, pos);
    } else {
      EXPECT_EQ(next->selection, (GridSelection{c.nextCol, 3, c.nextCol, 3}));
    }
    // Nothing else changed.
    SetCell(s[3], c.frame, GetCell(before[3], c.frame));
    EXPECT_EQ(s, before);
  }
}

}  // namespace
}  // namespace pirukado
