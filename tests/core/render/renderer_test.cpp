/*
 * Pins down how a score turns into pixels, from the path count of a single cell to a full score
 * drawn two ways. Small scores are built cell by cell, drawn on a white picture, and compared
 * either with rows of characters or with a picture made by direct Canvas calls. Within a frame the
 * tracks are drawn in ascending order, and frames follow each other on the same picture. What a
 * Pen, Bezier or PolyFill cell draws depends on the cells before it in its track, so the frame
 * numbers in each test matter as much as the points.
 */
#include "core/render/renderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bench/sample_scores.h"
#include "support/pixel_rows.h"

namespace pirukado {
namespace {

using Rows = std::vector<std::string>;
using testing::ImageOf;
using testing::RowsOf;

// The low byte is red and the high byte is blue.
constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;

// One used cell, as recording would write it.
void Put(Score& score, int track, int frame, DrawMode mode, Point p, Color pen = kBlack,
         Color brush = kBlue, int size = 1, Rect rect = {}) {
  Cell c;
  c.point = p;
  c.penColor = pen;
  c.brushColor = brush;
  c.penSize = std::uint8_t(size);
  c.used = 1;
  c.mode = ModeCode(mode);
  c.rect = rect;
  SetCell(score[track], frame, c);
}

void PutBox(Score& score, int track, int frame, DrawMode mode, Rect r, Color pen = kBlack,
            Color brush = kBlue, int size = 1) {
  // The cell's point is set to the box's top left corner, so both position fields are filled.
  Put(score, track, frame, mode, {r.left, r.top}, pen, brush, size, r);
}

void PutCode(Score& score, int track, int frame, std::uint8_t code, Point p = {}) {
  Put(score, track, frame, DrawMode::Pen, p);
  // The byte is overwritten after the cell is stored, which lets a test use codes that have no
  // DrawMode value.
  score[track].modes[frame] = code;
}

Image Draw(const Score& score, int w, int h, int lastTrack, int lastFrame, bool outlineOnly = false,
           const Overlays& overlays = {}) {
  // Each call starts on a fresh white picture and draws from frame 0, so results for different
  // last frames can be compared with each other.
  Image image(w, h, kWhite);
  Canvas canvas(image);
  DrawScore(score, lastTrack, lastFrame, canvas, outlineOnly, overlays);
  return image;
}

TEST(DrawFrame, RunCountsFollowTheCellsDrawn) {
  Score score{};
  const struct {
    int frame;
    std::uint8_t code;
    bool used;
    std::int32_t after;
  } steps[] = {
      {0, 0, true, 1},    // Pen opens a path
      {1, 8, true, 2},    // Bezier counts on
      {2, 8, true, 3},    //
      {3, 7, true, 3},    // a tool code leaves it as it is
      {4, 1, true, 3},    //
      {5, 13, true, 3},   // so do unknown codes
      {6, 255, true, 3},  //
      {7, 0, true, 1},    // Pen restarts the count
      {8, 3, true, 0},    // any shape closes the path
      {9, 8, true, 1},    // a Bezier run may start a path
      {10, 0, false, 0},  // an empty cell closes it, whatever its mode byte
      {11, 0, true, 1},   //
      {12, 2, true, 0},   // Fill
      {13, 10, true, 0},  // Dot
      {14, 8, true, 1},   //
      {15, 9, true, 0},   // PolyFill
  };
  for (const auto& s : steps) {
    PutCode(score, 0, s.frame, s.code, {s.frame, 0});
    // Clearing the flag after the cell is written leaves its mode byte in place, so only the flag
    // tells the cell is empty.
    score[0].used[s.frame] = s.used;
  }
  Image image(20, 5);
  Canvas canvas(image);
  // The counts start at zero and are carried from one DrawFrame call to the next; the steps
  // therefore have to run in frame order, without gaps.
  RunCounts runs{};
  for (const auto& s : steps) {
    DrawFrame(score, s.frame, 0, runs, false, canvas);
    EXPECT_EQ(runs[0], s.after) << "frame " << s.frame;
  }
}

TEST(DrawFrame, OnlyTracksUpToTheLastAreDrawnAndCounted) {
  Score score{};
  for (int t = 0; t < kTrackCount; ++t) Put(score, t, 0, DrawMode::Pen, {t, 0});
  Image image(5, 5);
  Canvas canvas(image);
  RunCounts runs{};
  // The last track is an index and is included: 2 draws tracks 0, 1 and 2, and the counts of
  // tracks 3 and 4 stay zero.
  DrawFrame(score, 0, 2, runs, false, canvas);
  EXPECT_EQ(runs, (RunCounts{1, 1, 1, 0, 0}));
}

TEST(DrawScore, PenPathOfOneCellLeavesNoMarkAndTwoCellsDrawOneSegment) {
  Score score{};
  Put(score, 0, 0, DrawMode::Pen, {1, 1});
  EXPECT_EQ(RowsOf(Draw(score, 6, 3, 0, 0)), (Rows{"......", "......", "......"}));
  Put(score, 0, 1, DrawMode::Pen, {4, 1});
  // A segment leaves out its end point: from x = 1 to x = 4 it marks columns 1, 2 and 3.
  EXPECT_EQ(RowsOf(Draw(score, 6, 3, 0, 1)), (Rows{"......", ".XXX..", "......"}));
}

TEST(DrawScore, PenSegmentsUseEachCellsColourAndWidth) {
  Score score{};
  Put(score, 0, 0, DrawMode::Pen, {1, 2});
  Put(score, 0, 1, DrawMode::Pen, {3, 2}, kRed, kBlue, 3);
  Put(score, 0, 2, DrawMode::Pen, {3, 0}, kGreen, kBlue, 1);
  // A segment takes the style of the cell it ends in. The red one, 3 wide, covers rows 1 to 3; the
  // green one then runs up from (3, 2) and stops short of (3, 0).
  EXPECT_EQ(RowsOf(Draw(score, 6, 5, 0, 2)),
            (Rows{"......", "RRRGR.", "RRRGR.", "RRRRR.", "......"}));
}

TEST(DrawScore, AnEmptyCellBreaksThePathAndDrawsNothingWhateverItHolds) {
  Score score{};
  Put(score, 0, 0, DrawMode::Pen, {0, 1});
  // The box would cover the whole picture if the cell were drawn, and its mode would close the
  // path.
  PutBox(score, 0, 1, DrawMode::FillRect, {0, 0, 6, 3});
  score[0].used[1] = 0;
  Put(score, 0, 2, DrawMode::Pen, {5, 1});
  EXPECT_EQ(RowsOf(Draw(score, 6, 3, 0, 2)), (Rows{"......", "......", "......"}));
}

TEST(DrawScore, ToolAndUnknownCodesKeepThePathOpen) {
  for (std::uint8_t code : {1, 7, 13, 200, 255}) {
    Score score{};
    Put(score, 0, 0, DrawMode::Pen, {0, 1});
    // The segment after such a cell starts from that cell's own point (the frame before).
    PutCode(score, 0, 1, code, {1, 1});
    Put(score, 0, 2, DrawMode::Pen, {5, 1});
    EXPECT_EQ(RowsOf(Draw(score, 6, 3, 0, 1)), (Rows{"......", "......", "......"})) << int(code);
    EXPECT_EQ(RowsOf(Draw(score, 6, 3, 0, 2)), (Rows{"......", ".XXXX.", "......"})) << int(code);
  }
}

TEST(DrawScore, TracksDrawInOrderAndLaterFramesCoverEarlierOnes) {
  Score score{};
  // The cell of track 4 is stored first on purpose: red still ends up over green in column 1, so
  // the track number decides the order, not the order of writing.
  PutBox(score, 4, 0, DrawMode::FillRect, {0, 0, 2, 2}, kRed, kRed);
  PutBox(score, 0, 0, DrawMode::FillRect, {1, 0, 3, 2}, kGreen, kGreen);
  // A later frame wins even on a lower track: blue on track 0 covers the red that track 4 drew in
  // frame 0.
  PutBox(score, 0, 1, DrawMode::FillRect, {0, 1, 4, 2}, kBlue, kBlue);
  const std::map<char, Color> legend = {{'.', kWhite}, {'R', kRed}, {'G', kGreen}, {'B', kBlue}};
  EXPECT_EQ(RowsOf(Draw(score, 4, 3, 4, 0), legend), (Rows{"RRG.", "RRG.", "...."}));
  EXPECT_EQ(RowsOf(Draw(score, 4, 3, 4, 1), legend), (Rows{"RRG.", "BBBB", "...."}));
  // Tracks beyond the last one asked for are left out.
  EXPECT_EQ(RowsOf(Draw(score, 4, 3, 3, 1), legend), (Rows{".GG.", "BBBB", "...."}));
}

TEST(DrawScore, RectangleLikeCellsOutlineAndFill) {
  Score score{};
  // Right and bottom lie outside the shape, so a box from 0 to 4 is four pixels wide and the next
  // one can start at 5 with a gap of one column.
  PutBox(score, 0, 0, DrawMode::Rect, {0, 0, 4, 4});
  PutBox(score, 1, 0, DrawMode::FillRect, {5, 0, 9, 4});
  PutBox(score, 2, 0, DrawMode::Ellipse, {0, 5, 6, 11});
  PutBox(score, 3, 0, DrawMode::FillEllipse, {7, 5, 13, 11});
  const Rows expected = {
      "XXXX.XXXX....", "X..X.XBBX....", "X..X.XBBX....", "XXXX.XXXX....",
      ".............", ".XXXX...XXXX.", "X....X.XBBBBX", "X....X.XBBBBX",
      "X....X.XBBBBX", "X....X.XBBBBX", ".XXXX...XXXX.",
  };
  EXPECT_EQ(RowsOf(Draw(score, 13, 11, 4, 0)), expected);
}

TEST(DrawScore, OutlineOnlyLeavesFillsOutButKeepsDots) {
  Score score{};
  PutBox(score, 0, 0, DrawMode::FillRect, {0, 0, 4, 4});
  Put(score, 1, 0, DrawMode::Pen, {5, 0});
  Put(score, 1, 1, DrawMode::Pen, {8, 0});
  Put(score, 1, 2, DrawMode::Pen, {8, 3});
  // Nothing of this cell shows in outline mode, not even the line it would trace; the black
  // segments of the Pen cells remain.
  Put(score, 1, 3, DrawMode::PolyFill, {}, kBlack, kRed);
  Put(score, 2, 0, DrawMode::Dot, {2, 6}, kRed, kBlue, 1);
  // The seed lies in the rectangle that track 0 fills in this same frame, so the blue inside turns
  // green. In outline mode the cell is skipped, and the inside stays white.
  Put(score, 3, 0, DrawMode::Fill, {2, 2}, kBlack, kGreen);
  const Rows outline = {
      "XXXX.XXXX", "X..X....X", "X..X....X", "XXXX.....", ".........", ".RR......", ".RR......",
  };
  EXPECT_EQ(RowsOf(Draw(score, 9, 7, 4, 3, true)), outline);
  const Rows filled = {
      "XXXX.XXXX", "XGGX..RRX", "XGGX...RX", "XXXX....R", ".........", ".RR......", ".RR......",
  };
  EXPECT_EQ(RowsOf(Draw(score, 9, 7, 4, 3, false)), filled);
}

struct RoundCase {
  Rect box;
  int corner;
};

class RoundCornerTest : public ::testing::TestWithParam<RoundCase> {};

// The one is added before dividing, and the division drops the remainder: a shorter side of 20
// gives 21 / 4 = 5, 19 gives 20 / 4 = 5, 23 gives 24 / 4 = 6, and 2 gives 3 / 4 = 0, a square
// corner.
TEST_P(RoundCornerTest, CornerIsAQuarterOfTheShorterSidePlusOne) {
  const RoundCase& c = GetParam();
  Score score{};
  PutBox(score, 0, 0, DrawMode::RoundRect, c.box);
  // The filled shape is the same box moved down by 50, which keeps the two apart: the lowest box
  // ends at 41 and the highest copy starts at 51.
  PutBox(score, 1, 0, DrawMode::FillRoundRect,
         {c.box.left, c.box.top + 50, c.box.right, c.box.bottom + 50});
  Image expected(60, 100, kWhite);
  Canvas canvas(expected);
  // The clear brush leaves the inside white for the plain shape. No pen is set, so the canvas's
  // initial pen has to match the black pen of size 1 that the cells carry.
  canvas.SetBrush(kBlue, BrushStyle::Clear);
  canvas.RoundRect(c.box.left, c.box.top, c.box.right, c.box.bottom, c.corner, c.corner);
  canvas.SetBrush(kBlue, BrushStyle::Solid);
  canvas.RoundRect(c.box.left, c.box.top + 50, c.box.right, c.box.bottom + 50, c.corner, c.corner);
  EXPECT_EQ(Draw(score, 60, 100, 4, 0), expected);
}

INSTANTIATE_TEST_SUITE_P(DrawScore, RoundCornerTest,
                         ::testing::Values(RoundCase{{1, 1, 41, 21}, 5},   // 40 x 20
                                           RoundCase{{1, 1, 41, 20}, 5},   // 40 x 19
                                           RoundCase{{1, 1, 24, 41}, 6},   // 23 x 40
                                           RoundCase{{1, 1, 3, 30}, 0}));  // 2 x 29

TEST(DrawScore, DotIsADiscOfThePenColourWhateverThePenSize) {
  Score score{};
  // The cell's pen size serves as the radius: centre 3 and size 3 cover columns and rows 0 to 5.
  // The blue brush is not used.
  Put(score, 0, 0, DrawMode::Dot, {3, 3}, kRed, kBlue, 3);
  Put(score, 1, 0, DrawMode::Dot, {8, 1}, kRed, kBlue, 0);  // radius 0: nothing
  EXPECT_EQ(RowsOf(Draw(score, 9, 7, 4, 0)),
            (Rows{".RRRR....", "RRRRRR...", "RRRRRR...", "RRRRRR...", "RRRRRR...", ".RRRR....",
                  "........."}));
}

TEST(DrawScore, FillTakesTheAreaAroundItsSeed) {
  Score score{};
  PutBox(score, 0, 0, DrawMode::Rect, {0, 0, 4, 4});
  // The rectangle is drawn in frame 0, so its border is already there to hold the green in.
  Put(score, 0, 1, DrawMode::Fill, {1, 1}, kBlack, kGreen);
  Put(score, 1, 1, DrawMode::Fill, {-1, 2}, kBlack, kRed);  // seed outside: nothing
  // This seed lies outside the rectangle, so the blue runs around it and leaves the green inside
  // alone.
  Put(score, 2, 1, DrawMode::Fill, {5, 5}, kBlack, kBlue);
  EXPECT_EQ(RowsOf(Draw(score, 6, 6, 4, 1)),
            (Rows{"XXXXBB", "XGGXBB", "XGGXBB", "XXXXBB", "BBBBBB", "BBBBBB"}));
}

TEST(DrawScore, BezierRunDrawsEveryThirdPointFromThePathStart) {
  const Point pts[] = {{1, 10},  {1, 1},  {10, 1}, {18, 1}, {18, 10},
                       {10, 14}, {4, 14}, {1, 12}, {6, 8},  {12, 6}};
  Score score{};
  for (int f = 0; f < 10; ++f) Put(score, 0, f, DrawMode::Bezier, pts[f]);
  Image previous(20, 16, kWhite);
  for (int f = 0; f < 10; ++f) {
    const Image now = Draw(score, 20, 16, 0, f);
    // A curve appears when the run length reaches a multiple of three, here in frames 2, 5 and 8.
    // The tenth point, in frame 9, waits for two more and changes nothing.
    if ((f + 1) % 3 == 0) {
      // The whole chain from the first point, as PolyBezierTo draws it.
      Image expected(20, 16, kWhite);
      Canvas canvas(expected);
      // The first point is both the start and the first control point: the first curve starts at
      // pts[0], is steered by pts[0] and pts[1], and ends at pts[2]. Later curves take three new
      // points each.
      canvas.MoveTo(pts[0].x, pts[0].y);
      canvas.PolyBezierTo(std::span(pts, std::size_t(f + 1)));
      EXPECT_EQ(now, expected) << "frame " << f;
      EXPECT_NE(now, previous) << "frame " << f;
    } else {
      EXPECT_EQ(now, previous) << "frame " << f;
    }
    previous = now;
  }
}

TEST(DrawScore, PenAndBezierCellsJoinIntoOnePath) {
  Score score{};
  // A Pen point starts the chain: the first curve appears at the second Bezier cell.
  Put(score, 0, 0, DrawMode::Pen, {1, 8});
  // The Pen cell counts as one, so this cell makes two, too few for a curve, and the next makes
  // three.
  Put(score, 0, 1, DrawMode::Bezier, {1, 1});
  Put(score, 0, 2, DrawMode::Bezier, {8, 1});
  // A Pen cell after the chain continues from its last point with a straight line.
  Put(score, 0, 3, DrawMode::Pen, {8, 8});
  Image expected(10, 10, kWhite);
  Canvas canvas(expected);
  const Point chain[] = {{1, 8}, {1, 1}, {8, 1}};
  canvas.MoveTo(1, 8);
  canvas.PolyBezierTo(chain);
  EXPECT_EQ(Draw(score, 10, 10, 0, 1), Image(10, 10, kWhite));
  EXPECT_EQ(Draw(score, 10, 10, 0, 2), expected);
  // The canvas still stands at (8, 1), where the curve ended, so the line needs no MoveTo.
  canvas.LineTo(8, 8);
  EXPECT_EQ(Draw(score, 10, 10, 0, 3), expected);
}

TEST(DrawScore, PolyFillAfterPenFillsWithBrushAndTracesOpenWithPen) {
  Score score{};
  Put(score, 0, 0, DrawMode::Pen, {1, 1});
  Put(score, 0, 1, DrawMode::Pen, {5, 1});
  Put(score, 0, 2, DrawMode::Pen, {5, 5});
  Put(score, 0, 3, DrawMode::Pen, {1, 5});
  // The cell's own point is not a corner; the shape comes from the cells before it. The red line
  // leaves out its end point, so (1, 5) stays blue.
  Put(score, 0, 4, DrawMode::PolyFill, {}, kRed, kBlue);
  // The closing edge keeps the brush colour of the filled polygon's border.
  EXPECT_EQ(RowsOf(Draw(score, 7, 7, 0, 4)),
            (Rows{".......", ".RRRRR.", ".BBBBR.", ".BBBBR.", ".BBBBR.", ".BRRRR.", "......."}));
}

TEST(DrawScore, PolyFillAfterPenIsThePolygonInBrushColourThenTheOpenLine) {
  // The plain sequence: a polygon bordered in the brush colour, then the pen's polyline.
  const std::vector<std::vector<Point>> shapes = {
      {{2, 2}, {20, 3}, {18, 17}, {3, 12}},
      {{1, 1}, {20, 18}, {20, 1}, {1, 18}, {10, 2}},  // crossing itself
      {{3, 3}, {17, 15}},
      {{9, 9}},
  };
  for (int width : {1, 2, 5}) {
    for (const auto& shape : shapes) {
      Score score{};
      int f = 0;
      for (Point p : shape) Put(score, 0, f++, DrawMode::Pen, p, kRed, kBlue, 1);
      Put(score, 0, f, DrawMode::PolyFill, {}, kRed, kGreen, width);
      // The picture before the PolyFill is the base, because the thin red segments of the Pen
      // cells are already on it and stay wherever the fill does not cover them.
      Image expected = Draw(score, 22, 20, 0, f - 1);
      Canvas canvas(expected);
      canvas.SetBrush(kGreen);
      // The border has the pen's width but the brush's colour. The red line must come after it, or
      // the border would cover the line.
      canvas.SetPen(kGreen, width);
      canvas.Polygon(shape);
      canvas.SetPen(kRed, width);
      canvas.Polyline(shape);
      EXPECT_EQ(Draw(score, 22, 20, 0, f), expected) << width << " " << shape.size();
    }
  }
}

TEST(DrawScore, PolyFillTakesTheBezierPointBeforeALineRun) {
  Score score{};
  // Without this point only (5, 1) and (5, 5) would be left, which enclose no area.
  Put(score, 0, 0, DrawMode::Bezier, {1, 1});
  Put(score, 0, 1, DrawMode::Pen, {5, 1});
  Put(score, 0, 2, DrawMode::Pen, {5, 5});
  Put(score, 0, 3, DrawMode::PolyFill, {}, kRed, kBlue);
  EXPECT_EQ(RowsOf(Draw(score, 7, 7, 0, 3)),
            (Rows{".......", ".RRRRR.", "..BBBR.", "...BBR.", "....BR.", ".....B.", "......."}));
}

TEST(DrawScore, PolyFillAfterBezierFillsTheClosedChainAndOutlinesIt) {
  Score score{};
  // A Pen point, then a Bezier run: four points would not fit whole curves, so the Pen
  // point must be taken in to make six.
  const Point pts[] = {{1, 1}, {1, 1}, {9, 1}, {9, 1}, {9, 9}, {9, 9}};
  Put(score, 0, 0, DrawMode::Pen, pts[0]);
  for (int f = 1; f < 6; ++f) Put(score, 0, f, DrawMode::Bezier, pts[f]);
  Put(score, 0, 6, DrawMode::PolyFill, {}, kRed, kGreen);
  Image expected(11, 11, kWhite);
  Canvas canvas(expected);
  canvas.MoveTo(1, 1);
  canvas.PolyBezierTo(pts);  // the chain drawn by the last Bezier cell
  canvas.SetBrush(kGreen);
  // The fill comes before the red outline, so the outline stays on top. The outline itself is
  // open: no red is drawn from (9, 9) back to (1, 1).
  Canvas::Path path = canvas.BeginPath(pts[0]);
  canvas.PathBezierTo(path, pts);
  canvas.FillPathRegion(path);
  canvas.SetPen(kRed, 1);
  canvas.MoveTo(1, 1);
  canvas.PolyBezierTo(pts);
  const Image drawn = Draw(score, 11, 11, 0, 6);
  EXPECT_EQ(drawn, expected);
  // The straight chain makes a right triangle under the diagonal closing edge.
  EXPECT_EQ(drawn.Pixel(8, 4), kGreen);
  EXPECT_EQ(drawn.Pixel(3, 6), kWhite);
}

TEST(DrawScore, PolyFillInFrameZeroOrAfterAnEmptyCellDrawsNothing) {
  Score score{};
  Put(score, 0, 0, DrawMode::PolyFill, {}, kRed, kBlue);
  PutBox(score, 1, 0, DrawMode::FillRect, {0, 0, 2, 2});
  Put(score, 2, 0, DrawMode::Pen, {0, 3});
  Put(score, 2, 1, DrawMode::Pen, {4, 3});
  Put(score, 2, 2, DrawMode::Pen, {4, 0});
  score[2].used[3] = 0;
  // The mode byte of the empty cell says Pen, so only the used flag can stop the fill from taking
  // up the path before it.
  score[2].modes[3] = ModeCode(DrawMode::Pen);
  Put(score, 2, 4, DrawMode::PolyFill, {}, kRed, kBlue);
  EXPECT_EQ(RowsOf(Draw(score, 6, 5, 4, 4)),
            (Rows{"XX....", "XX..X.", "....X.", "XXXXX.", "......"}));
}

TEST(DrawScore, PolyFillAfterAnyOtherModeDrawsNothing) {
  Score score{};
  Put(score, 0, 0, DrawMode::Pen, {0, 0});
  Put(score, 0, 1, DrawMode::Pen, {4, 0});
  Put(score, 0, 2, DrawMode::Pen, {4, 4});
  // Radius 0 draws nothing, yet this cell is the one just before the PolyFill, and its mode rules
  // out a fill from the three Pen points.
  Put(score, 0, 3, DrawMode::Dot, {9, 9}, kBlack, kBlue, 0);
  Put(score, 0, 4, DrawMode::PolyFill, {}, kRed, kBlue);
  EXPECT_EQ(Draw(score, 6, 6, 0, 4), Draw(score, 6, 6, 0, 3));
}

TEST(DrawScore, CellsFarOutsideThePictureDrawNothingAndDoNotCrash) {
  // The distance between these two limits does not fit in an int, so sums and differences of
  // coordinates must not be taken in plain int.
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  Score score{};
  int f = 0;
  // Lines, curves and a closed chain all far above the picture, with the widest pen.
  for (Point p : {Point{kMin, kMin}, Point{kMax, kMin}, Point{kMin, kMin + 90}}) {
    // 255 is the largest size the cell's one-byte field can hold.
    Put(score, 0, f++, DrawMode::Pen, p, kBlack, kBlue, 255);
  }
  for (Point p : {Point{kMax, kMin + 50}, Point{kMin, kMin}, Point{kMax, kMin + 10},
                  Point{kMin, kMin + 30}}) {
    Put(score, 0, f++, DrawMode::Bezier, p, kBlack, kBlue, 99);
  }
  Put(score, 0, f++, DrawMode::PolyFill, {});
  Put(score, 1, 0, DrawMode::Dot, {kMin, kMax}, kBlack, kBlue, 255);
  Put(score, 1, 1, DrawMode::Dot, {kMax, kMin}, kBlack, kBlue, 255);
  // The corners are swapped, left greater than right and top greater than bottom, and the shape
  // must still cover the area between them.
  PutBox(score, 1, 2, DrawMode::FillRoundRect, {kMax, kMax, kMin, kMin});
  PutBox(score, 1, 3, DrawMode::FillEllipse, {kMax, 3, kMax, 3});
  // This seed comes after the blue rectangle and lies outside the picture, so it must leave the
  // blue untouched.
  Put(score, 1, 4, DrawMode::Fill, {kMin, kMin});
  const Image drawn = Draw(score, 8, 8, 4, kLastFrame);
  // The huge rounded rectangle covers the picture with its brush; nothing else reaches it.
  EXPECT_EQ(drawn, Image(8, 8, kBlue));
}

TEST(DrawScore, AFullScoreDrawsTheSameFrameByFrame) {
  // The display draws the score from scratch, the GIF build frame by frame on one picture.
  const Score score = MakeFullScore();
  const Image whole = Draw(score, 160, 120, 4, kLastFrame);
  Image stepwise(160, 120, kWhite);
  Canvas canvas(stepwise);
  // One set of counts serves the whole loop; resetting it between frames would cut Bezier runs
  // short.
  RunCounts runs{};
  for (int f = 0; f < kFrameCount; ++f) DrawFrame(score, f, 4, runs, false, canvas);
  EXPECT_EQ(whole, stepwise);
  // Guards against both ways agreeing only because neither drew anything.
  EXPECT_NE(whole, Image(160, 120, kWhite));
}

// Sets up a score whose frame 1 has a Pen, a Bezier and a Dot cell on separate tracks. A lone
// Bezier point and a dot of radius 0 leave no mark, so without overlays only the Pen segment from
// (1, 1) to (2, 4) shows.
class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() {
    Put(score, 0, 0, DrawMode::Pen, {1, 1});
    Put(score, 0, 1, DrawMode::Pen, {2, 4});
    Put(score, 1, 1, DrawMode::Bezier, {5, 5});
    Put(score, 2, 1, DrawMode::Dot, {7, 5}, kBlack, kBlue, 0);
    // Pixel (0, 0) gives the transparent colour: green.
    pen = ImageOf({"GRR", "GRG"}, {{'G', kGreen}, {'R', kRed}});
  }
  Score score{};
  Image pen;
  const std::map<char, Color> legend = {{'.', kWhite}, {'X', kBlack}, {'R', kRed}, {'B', kBlue}};
};

TEST_F(OverlayTest, PenPictureSitsWithItsBottomLeftOnThePenPoint) {
  Overlays o;
  o.penView = true;
  // Overlays holds a pointer, so the picture must outlive the drawing; here it belongs to the
  // fixture.
  o.penPicture = &pen;
  // The picture is 3 by 2 and the pen point is (2, 4), so it takes columns 2 to 4 and rows 2 and
  // 3, ending just above the point. Its green pixels let the black line show through at (2, 3).
  EXPECT_EQ(RowsOf(Draw(score, 9, 7, 4, 1, false, o), legend),
            (Rows{".........", ".X.......", ".X.RR....", "..XR.....", ".........", ".........",
                  "........."}));
}

TEST_F(OverlayTest, LaserRunsFromThePenPointToTheOrigin) {
  Overlays o;
  o.laserView = true;
  o.laserColor = kBlue;
  o.laserOrigin = {8, 4};
  o.penView = true;  // without a pen picture only the laser shows
  // The laser starts on the pen point and leaves out its end: from x = 2 to x = 8 it marks columns
  // 2 to 7.
  EXPECT_EQ(RowsOf(Draw(score, 9, 7, 4, 1, false, o), legend),
            (Rows{".........", ".X.......", ".X.......", "..X......", "..BBBBBB.", ".........",
                  "........."}));
}

TEST_F(OverlayTest, OnlyPenCellsOfTheLastFrameWithinTheLastTrackGetOverlays) {
  Overlays o;
  o.penView = true;
  o.penPicture = &pen;
  o.laserView = true;
  o.laserColor = kBlue;
  o.laserOrigin = {0, 6};
  const Image withOverlays = Draw(score, 9, 7, 4, 1, false, o);
  // If the overlays made no difference here, the equalities below would prove nothing.
  ASSERT_NE(withOverlays, Draw(score, 9, 7, 4, 1));
  // The Bezier and Dot cells of frame 1 get none, nor the Pen cell of frame 0 when frame 1
  // is the last, nor a Pen cell in a track past the last one drawn.
  Score others = score;
  // With this cell empty, frame 1 keeps only its Bezier and Dot cells, and the remaining Pen cell
  // lies in frame 0.
  others[0].used[1] = 0;
  EXPECT_EQ(Draw(others, 9, 7, 4, 1, false, o), Draw(others, 9, 7, 4, 1));
  Score beyond{};
  // A single Pen cell leaves no mark of its own, so any pixel that differs from white must come
  // from an overlay.
  Put(beyond, 3, 0, DrawMode::Pen, {4, 4});
  EXPECT_EQ(Draw(beyond, 9, 7, 2, 0, false, o), Image(9, 7, kWhite));
  EXPECT_NE(Draw(beyond, 9, 7, 3, 0, false, o), Image(9, 7, kWhite));
}

}  // namespace
}  // namespace pirukado
