/*
 * Checks a canvas that draws straight into an Image, often by comparing the whole picture with
 * rows of letters: '.' is white, X black, R red and B blue. The canvas holds a pen, a brush, a
 * position and runs of a wide Bezier chain between calls, so some tests run the same steps on one
 * lasting canvas and on new ones. Others set random drawings against a plain reference fill, a
 * copy of the picture from before, or the box of changed pixels. Extreme coordinates recur, since
 * drawing must clip to the picture without overflowing.
 */
#include "core/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/pixel_rows.h"

namespace pirukado {
namespace {

using Rows = std::vector<std::string>;
using testing::ImageOf;
using testing::RowsOf;

// A Color holds red in its lowest byte and blue in its third, so the hex digits read blue, green,
// red.
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;
// The ends of the int range. A difference such as kMax - kMin does not fit in an int, so shapes
// with these corners show whether the canvas computes its spans in a wider type or clips first.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

Image White(int w, int h) {
  return Image(w, h, kWhite);
}

// One line and the picture it should leave. The expected rows also set the size of the picture, so
// they must be of equal length and there must be at least one; the name becomes part of the test's
// name, so it must be unique and hold just letters, digits or underscores.
struct LineCase {
  const char* name;
  Point from;
  Point to;
  int width;
  Rows expected;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, DrawsExpectedPixels) {
  const LineCase& c = GetParam();
  Image image = White(int(c.expected[0].size()), int(c.expected.size()));
  Canvas canvas(image);
  canvas.SetPen(kBlack, c.width);
  canvas.MoveTo(c.from.x, c.from.y);
  canvas.LineTo(c.to.x, c.to.y);
  EXPECT_EQ(RowsOf(image), c.expected);
  // The position moves to the end point even though a thin line leaves that pixel out, and even
  // when the end lies far outside the picture. The next LineTo starts there and draws the pixel,
  // so joined thin lines have no gap.
  EXPECT_EQ(canvas.Position(), c.to);
}

// A thin line draws its first pixel but not its last, so direction matters: from (1,1) to (4,1) it
// covers x = 1, 2, 3, and the other way round x = 4, 3, 2. In ShallowSlope y is x / 3 rounded: x =
// 0 and 1 give row 0, x = 2 to 4 give row 1, and x = 5 gives row 2. The disc of width 5 reaches
// 2.5 pixels: (1,0) is 2.24 away from its centre and drawn, (0,0) is 2.83 away and not.
INSTANTIATE_TEST_SUITE_P(
    Canvas, LineTest,
    ::testing::Values(
        LineCase{"HorizontalLeavesEndPixelOut",
                 {1, 1},
                 {4, 1},
                 1,
                 {"......", ".XXX..", "......", "......"}},
        LineCase{"LeftwardLeavesEndPixelOut",
                 {4, 1},
                 {1, 1},
                 1,
                 {"......", "..XXX.", "......", "......"}},
        LineCase{"Vertical", {2, 0}, {2, 3}, 1, {"..X...", "..X...", "..X...", "......"}},
        LineCase{"Diagonal", {0, 0}, {4, 4}, 1, {"X.....", ".X....", "..X...", "...X..", "......"}},
        LineCase{"ShallowSlope", {0, 0}, {6, 2}, 1, {"XX.....", "..XXX..", ".....X.", "......."}},
        LineCase{
            "SteepUpward", {1, 4}, {2, 0}, 1, {"......", "..X...", "..X...", ".X....", ".X...."}},
        LineCase{"ZeroWidthIsOnePixel", {0, 1}, {3, 1}, 0, {"....", "XXX.", "...."}},
        LineCase{"SinglePointDrawsNothing", {2, 2}, {2, 2}, 1, {"....", "....", "....", "...."}},
        // Width 2: pixels within distance 1 of the segment, round at both ends.
        LineCase{"WidthTwoHorizontal",
                 {2, 2},
                 {4, 2},
                 2,
                 {"......", "..XXX.", ".XXXXX", "..XXX.", "......"}},
        // Width 3: within 1.5, so the ends reach a row beyond the end points (whose pixels
        // are drawn too).
        LineCase{"WidthThreeVertical",
                 {2, 1},
                 {2, 3},
                 3,
                 {".XXX..", ".XXX..", ".XXX..", ".XXX..", ".XXX.."}},
        LineCase{"WidthFourDiagonal",
                 {1, 1},
                 {4, 4},
                 4,
                 {"XXX.....", "XXXX....", "XXXXX...", ".XXXXX..", "..XXXXX.", "...XXX..",
                  "....X...", "........"}},
        LineCase{"WideSinglePointIsADisc",
                 {2, 2},
                 {2, 2},
                 5,
                 {".XXX.", "XXXXX", "XXXXX", "XXXXX", ".XXX."}},
        // Far-away ends: only the part inside the picture is visited and drawn.
        LineCase{"HugeDiagonal",
                 {kMin, kMin},
                 {kMax, kMax},
                 1,
                 {"X....", ".X...", "..X..", "...X.", "....X"}},
        LineCase{
            "HugeHorizontal", {-2000000000, 1}, {2000000000, 1}, 1, {".....", "XXXXX", "....."}},
        LineCase{
            "HugeWide", {-2000000000, 1}, {2000000000, 1}, 3, {"XXXXX", "XXXXX", "XXXXX", "....."}},
        LineCase{"OutsideDrawsNothing", {-50, -3}, {50, -3}, 3, {"...", "..."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, LineClippedAtTheEdgeKeepsItsSlope) {
  // The visible part of a line that starts far outside equals the same part of the line
  // drawn whole on a big picture.
  Image big = White(40, 20);
  // The line enters this picture near (0,0) and leaves it at the right edge near y = 4.5. Clipping
  // that rounded the entry point and started a new slope from there could shift some of these
  // pixels.
  Image small = White(10, 6);
  // Neither canvas is given a pen, so the count of black pixels below relies on a new canvas
  // starting with a black one.
  Canvas bigCanvas(big);
  Canvas smallCanvas(small);
  for (Canvas* c : {&bigCanvas, &smallCanvas}) {
    c->MoveTo(-27, -13);
    c->LineTo(39, 19);
  }
  for (int y = 0; y < small.Height(); ++y) {
    for (int x = 0; x < small.Width(); ++x) EXPECT_EQ(small.Pixel(x, y), big.Pixel(x, y));
  }
  // Two blank pictures would pass the comparison above as well, so at least one black pixel must
  // be there.
  int drawn = 0;
  for (Color c : small.Pixels()) drawn += c == kBlack;
  EXPECT_GT(drawn, 0);
}

// One closed shape and the picture it should leave. The corner comes last with a default so that
// rectangles and ellipses can leave it out; the round rectangle uses it as both width and height
// of its corner ellipse.
struct ShapeCase {
  const char* name;
  enum Kind { kRectangle, kEllipse, kRoundRect } kind;
  Rect box;
  int penWidth;
  BrushStyle brush;
  Rows expected;
  int corner = 0;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, DrawsExpectedPixels) {
  const ShapeCase& c = GetParam();
  Image image = White(int(c.expected[0].size()), int(c.expected.size()));
  Canvas canvas(image);
  // Black pen and blue brush tell the outline (X) from the inside (B) in the result, while a clear
  // brush must leave the white of the picture showing.
  canvas.SetPen(kBlack, c.penWidth);
  canvas.SetBrush(kBlue, c.brush);
  const Rect& r = c.box;
  switch (c.kind) {
    case ShapeCase::kRectangle:
      canvas.Rectangle(r.left, r.top, r.right, r.bottom);
      break;
    case ShapeCase::kEllipse:
      canvas.Ellipse(r.left, r.top, r.right, r.bottom);
      break;
    case ShapeCase::kRoundRect:
      canvas.RoundRect(r.left, r.top, r.right, r.bottom, c.corner, c.corner);
      break;
  }
  EXPECT_EQ(RowsOf(image), c.expected);
}

// Right and bottom are exclusive: the box {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3. The
// pen is laid inwards from the box, so width 2 on a 6 x 6 box leaves a 2 x 2 inside. In
// HugeRectangle the left, right and top borders fall outside the picture, and the bottom of 3 puts
// the one visible border in row 2.
INSTANTIATE_TEST_SUITE_P(
    Canvas, ShapeTest,
    ::testing::Values(ShapeCase{"RectangleRightAndBottomExclusive",
                                ShapeCase::kRectangle,
                                {1, 1, 5, 4},
                                1,
                                BrushStyle::Solid,
                                {"......", ".XXXX.", ".XBBX.", ".XXXX.", "......"}},
                      ShapeCase{"RectangleClearBrushKeepsInside",
                                ShapeCase::kRectangle,
                                {1, 1, 5, 4},
                                1,
                                BrushStyle::Clear,
                                {"......", ".XXXX.", ".X..X.", ".XXXX.", "......"}},
                      ShapeCase{"RectangleWidePenStaysInside",
                                ShapeCase::kRectangle,
                                {0, 0, 6, 6},
                                2,
                                BrushStyle::Solid,
                                {"XXXXXX", "XXXXXX", "XXBBXX", "XXBBXX", "XXXXXX", "XXXXXX"}},
                      ShapeCase{"RectangleGivenBackwardsIsNormalised",
                                ShapeCase::kRectangle,
                                {5, 4, 1, 1},
                                1,
                                BrushStyle::Solid,
                                {"......", ".XXXX.", ".XBBX.", ".XXXX.", "......"}},
                      ShapeCase{"RectangleOfZeroWidthDrawsNothing",
                                ShapeCase::kRectangle,
                                {2, 1, 2, 4},
                                3,
                                BrushStyle::Solid,
                                {"....", "....", "....", "....", "...."}},
                      ShapeCase{"HugeRectangleShowsOnlyItsInside",
                                ShapeCase::kRectangle,
                                {kMin, -1, kMax, 3},
                                1,
                                BrushStyle::Solid,
                                {"BBBBBB", "BBBBBB", "XXXXXX", "......"}},
                      ShapeCase{"EllipseSixBySix",
                                ShapeCase::kEllipse,
                                {0, 0, 6, 6},
                                1,
                                BrushStyle::Solid,
                                {".XXXX.", "XBBBBX", "XBBBBX", "XBBBBX", "XBBBBX", ".XXXX."}},
                      ShapeCase{"EllipseSevenByFive",
                                ShapeCase::kEllipse,
                                {0, 0, 7, 5},
                                1,
                                BrushStyle::Solid,
                                {".XXXXX.", "XBBBBBX", "XBBBBBX", "XBBBBBX", ".XXXXX."}},
                      ShapeCase{"EllipseWidePenWithClearBrush",
                                ShapeCase::kEllipse,
                                {0, 0, 8, 8},
                                2,
                                BrushStyle::Clear,
                                {"..XXXX..", ".XXXXXX.", "XX....XX", "XX....XX", "XX....XX",
                                 "XX....XX", ".XXXXXX.", "..XXXX.."}},
                      ShapeCase{"EllipseOfZeroHeightDrawsNothing",
                                ShapeCase::kEllipse,
                                {0, 2, 4, 2},
                                1,
                                BrushStyle::Solid,
                                {"....", "....", "...."}},
                      ShapeCase{"HugeEllipseCoversThePicture",
                                ShapeCase::kEllipse,
                                {kMin, kMin, kMax, kMax},
                                1,
                                BrushStyle::Solid,
                                {"BBBB", "BBBB", "BBBB"}},
                      ShapeCase{
                          "RoundRectCutsItsCorners",
                          ShapeCase::kRoundRect,
                          {0, 0, 8, 6},
                          1,
                          BrushStyle::Solid,
                          {".XXXXXX.", "XBBBBBBX", "XBBBBBBX", "XBBBBBBX", "XBBBBBBX", ".XXXXXX."},
                          6},
                      ShapeCase{"RoundRectWithoutCornersIsARectangle",
                                ShapeCase::kRoundRect,
                                {0, 0, 4, 3},
                                1,
                                BrushStyle::Solid,
                                {"XXXX", "XBBX", "XXXX"},
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, RoundRectCornersAreTheQuartersOfTheCornerEllipse) {
  // With corner ellipse as large as the box, a rounded rectangle is that ellipse.
  Image round = White(9, 7);
  Image ellipse = White(9, 7);
  // The temporaries start with the same pen and brush, so a difference can come from the shape
  // alone. The picture can be read after they are gone because they draw straight into it.
  Canvas(round).RoundRect(0, 0, 9, 7, 9, 7);
  Canvas(ellipse).Ellipse(0, 0, 9, 7);
  EXPECT_EQ(RowsOf(round), RowsOf(ellipse));
}

TEST(Canvas, PolygonIsFilledEvenOddAndOutlined) {
  Image image = White(7, 7);
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  // The corner points belong to the polygon, so it reaches column 5 and row 5. A Rectangle with
  // the same numbers would stop at 4, since its right and bottom are exclusive.
  const Point square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  canvas.Polygon(square);
  EXPECT_EQ(RowsOf(image),
            (Rows{".......", ".XXXXX.", ".XBBBX.", ".XBBBX.", ".XBBBX.", ".XXXXX.", "......."}));
}

TEST(Canvas, PolygonGoingRoundTwiceLeavesItsInsideEmpty) {
  // Under the even-odd rule a twice-wound square is outside everywhere.
  Image image = White(6, 6);
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  // Going left to right, a row inside the square crosses the left side twice before it reaches the
  // inside. Two is even, so these pixels count as outside; the outline is drawn regardless of the
  // filling rule.
  const Point twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
  canvas.Polygon(twice);
  EXPECT_EQ(RowsOf(image), (Rows{"XXXXX.", "X...X.", "X...X.", "X...X.", "XXXXX.", "......"}));
}

TEST(Canvas, CrossedPolygonFillsBothLobes) {
  Image image = White(7, 7);
  Canvas canvas(image);
  canvas.SetPen(kRed, 1);
  canvas.SetBrush(kBlue);
  // The diagonals cross at (3,3), and the two lobes are wound in opposite directions. A row enters
  // either lobe after an odd number of crossings, so both are filled, while the gaps above and
  // below the crossing stay white.
  const Point bowtie[] = {{0, 0}, {6, 6}, {6, 0}, {0, 6}};
  canvas.Polygon(bowtie);
  EXPECT_EQ(RowsOf(image),
            (Rows{"R.....R", "RR...RR", "RBR.RBR", "RBBRBBR", "RBR.RBR", "RR...RR", "R.....R"}));
}

TEST(Canvas, PolygonWithClearBrushIsOnlyItsOutline) {
  Image image = White(5, 5);
  Canvas canvas(image);
  canvas.SetBrush(kBlue, BrushStyle::Clear);
  const Point square[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  canvas.Polygon(square);
  EXPECT_EQ(RowsOf(image), (Rows{"XXXX.", "X..X.", "X..X.", "XXXX.", "....."}));
}

TEST(Canvas, PolylineStaysOpen) {
  Image image = White(5, 5);
  Canvas canvas(image);
  // The same points as the polygon above, but no line leads back to the first one. The last point
  // (0,3) also stays white, because the final line leaves its end pixel out, whereas (3,0) and
  // (3,3) are drawn as the starts of the lines that follow.
  const Point corner[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  canvas.Polyline(corner);
  EXPECT_EQ(RowsOf(image), (Rows{"XXXX.", "...X.", "...X.", ".XXX.", "....."}));
}

TEST(Canvas, PolygonsOfFewPointsAndHugeOnesDoNotCrash) {
  Image image = White(4, 4);
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  canvas.Polygon({});
  const Point one[] = {{1, 1}};
  canvas.Polygon(one);
  canvas.Polyline(one);
  EXPECT_EQ(RowsOf(image), (Rows{"....", "....", "....", "...."}));
  // The outline runs along the limits of int, far outside the picture, so only the brush shows.
  // The sides are longer than an int can hold.
  const Point huge[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
  canvas.Polygon(huge);
  EXPECT_EQ(RowsOf(image), (Rows{"BBBB", "BBBB", "BBBB", "BBBB"}));
}

TEST(Canvas, FillRectCoversHalfOpenBoxWithBrush) {
  Image image = White(5, 4);
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  // Covers columns 1 to 3 and rows 1 to 2. The pen plays no part here: there is no black outline,
  // unlike with Rectangle.
  canvas.FillRect(1, 1, 4, 3);
  // Reaches far past the picture on three sides, and clipping leaves just row 3.
  canvas.FillRect(kMin, 3, kMax, kMax);
  EXPECT_EQ(RowsOf(image), (Rows{".....", ".BBB.", ".BBB.", "BBBBB"}));
}

TEST(Canvas, FloodFillTakesTheFourConnectedArea) {
  Image image = ImageOf({
      "..X...",
      "..X...",
      "XXX.X.",
      "...X..",
      "..X...",
      ".X....",
  });
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  // The last argument is the colour to be replaced, not the colour of a border at which to stop.
  canvas.FloodFillSurface(0, 0, kWhite);
  // The diagonal gaps do not let the fill through.
  EXPECT_EQ(RowsOf(image), (Rows{"BBX...", "BBX...", "XXX.X.", "...X..", "..X...", ".X...."}));
  // This fill goes down from (3,1) to (3,2) and stops there: (2,3) touches that pixel only
  // diagonally, between the black pixels (2,2) and (3,3). The white area at the lower left
  // therefore stays white.
  canvas.FloodFillSurface(5, 0, kWhite);
  EXPECT_EQ(RowsOf(image), (Rows{"BBXBBB", "BBXBBB", "XXXBXB", "...XBB", "..XBBB", ".XBBBB"}));
}

TEST(Canvas, FloodFillDoesNothingForSeedsOutsideOrOfAnotherColour) {
  const Image start = ImageOf({"..X", "..X", "XXX"});
  Image image = start;
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  // The first three points lie just past an edge; the last would overflow an index calculated
  // before the range check.
  for (Point p : {Point{-1, 0}, Point{3, 0}, Point{0, 3}, Point{kMin, kMax}}) {
    canvas.FloodFillSurface(p.x, p.y, kWhite);
  }
  canvas.FloodFillSurface(0, 0, kBlack);  // the seed is white, not black
  EXPECT_EQ(image, start);
  canvas.SetBrush(kWhite);
  canvas.FloodFillSurface(0, 0, kWhite);  // filling with the surface colour changes nothing
  EXPECT_EQ(image, start);
}

// The plainest possible four-connected fill, as a reference for the scanline one.
void ReferenceFill(Image& image, int x, int y, Color surface, Color fill) {
  // With equal colours a painted pixel would still look unvisited, and neighbours would go on
  // putting each other back into the queue.
  if (!image.Contains(x, y) || image.Pixel(x, y) != surface || surface == fill) return;
  std::deque<Point> queue{{x, y}};
  image.SetPixel(x, y, fill);
  while (!queue.empty()) {
    const Point p = queue.front();
    queue.pop_front();
    for (Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
      const Point n{p.x + d.x, p.y + d.y};
      if (image.Contains(n.x, n.y) && image.Pixel(n.x, n.y) == surface) {
        // Painted when it is queued, not when it is taken out, so that no pixel enters the queue a
        // second time through another neighbour.
        image.SetPixel(n.x, n.y, fill);
        queue.push_back(n);
      }
    }
  }
}

TEST(Canvas, FloodFillMatchesAPlainFillOnMazes) {
  // A fixed seed gives the same mazes on each run, so a round named in a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    // Widths run from 1 to 40 and heights from 1 to 30, so single rows and columns can occur too.
    const int w = 1 + int(random() % 40);
    const int h = 1 + int(random() % 30);
    Image image(w, h, kWhite);
    // Between 30 and 59 percent of the pixels are black, which breaks the white into winding areas
    // instead of one open field.
    const unsigned density = 30 + random() % 30;
    for (Color& c : image.Pixels()) c = random() % 100 < density ? kBlack : kWhite;
    Image expected = image;
    const int x = int(random() % unsigned(w));
    const int y = int(random() % unsigned(h));
    // The seed may fall on black as well as white, and that colour is then the one replaced. Blue
    // occurs in neither, so both fills have at least the seed to paint.
    const Color surface = image.Pixel(x, y);
    ReferenceFill(expected, x, y, surface, kBlue);
    Canvas canvas(image);
    canvas.SetBrush(kBlue);
    canvas.FloodFillSurface(x, y, surface);
    ASSERT_EQ(RowsOf(image), RowsOf(expected)) << "round " << round;
  }
}

TEST(Canvas, PixelAtReadsInsideOnly) {
  Image image = ImageOf({".X", "R."});
  Canvas canvas(image);
  EXPECT_EQ(canvas.PixelAt(1, 0), kBlack);
  EXPECT_EQ(canvas.PixelAt(0, 1), kRed);
  // Outside the picture the canvas answers with an empty optional, where Image::Pixel would throw.
  EXPECT_EQ(canvas.PixelAt(2, 0), std::nullopt);
  EXPECT_EQ(canvas.PixelAt(0, -1), std::nullopt);
  EXPECT_EQ(canvas.PixelAt(kMin, kMax), std::nullopt);
}

TEST(Canvas, BezierCountsThatDoNotFitDrawNothing) {
  const Point pts[] = {{0, 0}, {2, 5}, {5, 5}, {7, 0}, {9, 3}, {11, 5}, {11, 0}};
  for (std::size_t n = 0; n <= 7; ++n) {
    Image image = White(12, 6);
    Canvas canvas(image);
    // A chain is one start point and three more for each curve, so 1, 4 and 7 points fit. Other
    // counts must be refused as a whole, without drawing the curves that would be complete.
    const bool fits = n >= 1 && (n - 1) % 3 == 0;
    EXPECT_EQ(canvas.PolyBezier(std::span(pts, n)), fits) << n;
    // One point is a chain of no curves.
    EXPECT_EQ(image == White(12, 6), !fits || n == 1) << n;
  }
  for (std::size_t n = 0; n <= 7; ++n) {
    Image image = White(12, 6);
    Canvas canvas(image);
    canvas.MoveTo(0, 0);
    // Here the start is the current position, so the count must be a multiple of three, and zero
    // points are refused.
    const bool fits = n >= 3 && n % 3 == 0;
    EXPECT_EQ(canvas.PolyBezierTo(std::span(pts + 1, n)), fits) << n;
    EXPECT_EQ(image == White(12, 6), !fits) << n;
    // The span begins at pts + 1, so pts[n] is its last point and the new position. A refused call
    // must leave the position at (0,0).
    const Point expected = fits ? pts[n] : Point{0, 0};
    EXPECT_EQ(canvas.Position(), expected) << n;
  }
}

TEST(Canvas, BezierToMatchesBezierFromTheCurrentPosition) {
  const Point pts[] = {{1, 9}, {1, 0}, {14, 0}, {14, 9}, {14, 14}, {7, 14}, {3, 12}};
  Image a = White(16, 16);
  Image b = White(16, 16);
  Canvas(a).PolyBezier(pts);
  Canvas cb(b);
  cb.MoveTo(1, 9);
  // The position takes the place of pts[0], and the other six points make up the same two curves.
  cb.PolyBezierTo(std::span(pts + 1, 6));
  EXPECT_EQ(a, b);
}

// Runs the same drawing twice: on one canvas throughout, and with a new canvas for every
// step, so that nothing one step keeps can leak into the next.
template <typename... Steps>
void ExpectSameOnFreshCanvases(int w, int h, Steps... steps) {
  // Both pictures gather up their steps; just the canvas is replaced for the second one. A new
  // canvas also lacks the pen, brush and position of the step before, so a step must set whatever
  // it uses. The comma folds run the steps in the order given.
  Image kept = White(w, h);
  Image fresh = White(w, h);
  Canvas canvas(kept);
  (steps(canvas), ...);
  (steps(*std::make_unique<Canvas>(fresh)), ...);
  EXPECT_EQ(RowsOf(kept), RowsOf(fresh));
}

TEST(Canvas, WideChainRedrawnLongerMatchesAFreshDrawing) {
  const Point pts[] = {{2, 20},  {2, 2},  {20, 2},  {28, 10}, {28, 28},
                       {10, 28}, {4, 24}, {12, 14}, {20, 20}};
  // Makes a step that draws the first n of pts from start, so n must be a multiple of three; 9
  // points are three curves. The inner lambda copies its values, as it runs after this call has
  // returned.
  auto chain = [&](std::size_t n, int width, Color color, Point start = {1, 26}) {
    return [=](Canvas& c) {
      c.SetPen(color, width);
      c.MoveTo(start.x, start.y);
      c.PolyBezierTo(std::span(pts, n));
    };
  };
  // Paints over the upper part of the chain. A canvas that drew just the curves added since the
  // last call would leave this blue showing where the longer chain should have come back.
  auto cover = [](Canvas& c) {
    c.SetBrush(kBlue);
    c.FillRect(0, 0, 30, 12);
  };
  // Longer each time, with a cover between: the earlier curves come back on top.
  ExpectSameOnFreshCanvases(32, 32, chain(3, 5, kBlack), cover, chain(6, 5, kRed), cover,
                            chain(9, 5, kBlack));
  // Other widths, starts and leading points are different chains.
  ExpectSameOnFreshCanvases(32, 32, chain(6, 5, kBlack), cover, chain(9, 3, kRed));
  // Same points, width and one more curve, but another start: the first curve differs, so nothing
  // kept from the first chain fits.
  ExpectSameOnFreshCanvases(32, 32, chain(6, 5, kBlack), cover, chain(9, 5, kRed, {3, 3}));
  // Goes from two curves to one and then to three, so what is kept must also be right after a
  // shorter chain.
  ExpectSameOnFreshCanvases(32, 32, chain(6, 4, kBlack), cover, chain(3, 4, kRed),
                            chain(9, 4, kBlack));
  ExpectSameOnFreshCanvases(32, 32, chain(6, 4, kBlack), cover, [&](Canvas& c) {
    Point edited[9];
    std::copy(std::begin(pts), std::end(pts), edited);
    // Start and width stay the same and the chain grows as a continuation would. Only comparing
    // the points themselves shows that the first curve has changed.
    edited[1] = {30, 30};
    c.SetPen(kRed, 4);
    c.MoveTo(1, 26);
    c.PolyBezierTo(edited);
  });
}

TEST(Canvas, LongWideChainRedrawnManyTimesMatchesFreshDrawings) {
  // Enough curves that the kept runs get merged along the way.
  std::vector<Point> pts;
  std::mt19937 random(3);
  // 90 points make 30 curves. The two numbers in the braces are drawn from left to right, so a
  // given seed yields the same points.
  for (int i = 0; i < 90; ++i) pts.push_back({int(random() % 120), int(random() % 100)});
  Image kept = White(120, 100);
  Image fresh = White(120, 100);
  Canvas canvas(kept);
  // Adds one curve per round and draws the whole chain again from its start.
  for (std::size_t n = 3; n <= pts.size(); n += 3) {
    for (Image* image : {&kept, &fresh}) {
      Canvas freshCanvas(fresh);
      // The kept picture is drawn by the one lasting canvas, the fresh one by a canvas made for
      // this round.
      Canvas& c = image == &kept ? canvas : freshCanvas;
      // Since n grows by 3 it is odd and even in turn, and the colour changes each round. Runs
      // kept from an earlier round must therefore be stamped in the new colour.
      c.SetPen(n % 2 ? kBlack : kRed, 9);
      c.MoveTo(60, 50);
      c.PolyBezierTo(std::span(pts.data(), n));
      c.SetBrush(kBlue);
      // A blue strip ten pixels wide moves to the right with n and hides part of the chain, which
      // the next round must bring back.
      c.FillRect(int(n), 0, int(n) + 10, 100);
    }
  }
  EXPECT_EQ(RowsOf(kept), RowsOf(fresh));
}

TEST(Canvas, ThinBezierFollowsTheCurveWithoutGapsOrCorners) {
  // A one-pixel curve: every drawn pixel lies within a pixel of the true curve, every
  // point of the true curve has a drawn pixel within a pixel, and consecutive drawn
  // pixels touch (8-connected).
  const Point p0{2, 40}, p1{10, -20}, p2{70, 90}, p3{78, 10};
  Image image = White(80, 60);
  Canvas canvas(image);
  const Point pts[] = {p0, p1, p2, p3};
  ASSERT_TRUE(canvas.PolyBezier(pts));
  std::vector<std::pair<double, double>> curve;
  // The curve moves at most 3 x |p2 - p1|, about 376 pixels per unit of t, so neighbouring samples
  // are less than 0.1 pixel apart and no gap of a whole pixel can slip between them.
  for (int i = 0; i <= 4000; ++i) {
    const double t = i / 4000.0, s = 1 - t;
    curve.emplace_back(
        s * s * s * p0.x + 3 * s * s * t * p1.x + 3 * s * t * t * p2.x + t * t * t * p3.x,
        s * s * s * p0.y + 3 * s * s * t * p1.y + 3 * s * t * t * p2.y + t * t * t * p3.y);
  }
  // Measured along each axis separately, so a diagonal neighbour still counts as within one pixel.
  auto near = [](double ax, double ay, double bx, double by) {
    return std::abs(ax - bx) <= 1.0 && std::abs(ay - by) <= 1.0;
  };
  std::vector<Point> drawn;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (image.Pixel(x, y) != kBlack) continue;
      drawn.push_back({x, y});
      bool close = false;
      for (auto [cx, cy] : curve) close = close || near(x, y, cx, cy);
      EXPECT_TRUE(close) << x << "," << y;
    }
  }
  for (auto [cx, cy] : curve) {
    if (cx < 0 || cy < 0 || cx > 79 || cy > 59) continue;
    if (std::hypot(cx - p3.x, cy - p3.y) < 1.5) continue;  // the end pixel is left out
    bool close = false;
    for (Point d : drawn) close = close || near(d.x, d.y, cx, cy);
    // Stops at the first gap, which would otherwise be reported again for many neighbouring
    // samples.
    ASSERT_TRUE(close) << cx << "," << cy;
  }
  // No pixel of the curve is cut off from the rest: each touches another one.
  for (Point d : drawn) {
    int neighbours = 0;
    for (Point e : drawn)
      neighbours += !(d == e) && std::abs(d.x - e.x) <= 1 && std::abs(d.y - e.y) <= 1;
    EXPECT_GT(neighbours, 0) << d.x << "," << d.y;
  }
}

TEST(Canvas, PathRegionFillsTheClosedFigureWithoutOutline) {
  // Straight "curves" (controls on the chord) trace a square; the region closes it.
  Image image = White(7, 7);
  Canvas canvas(image);
  canvas.SetPen(kRed, 3);
  canvas.SetBrush(kBlue);
  Canvas::Path path = canvas.BeginPath({1, 1});
  // Nine points are three curves: the top, right and bottom sides. The left side is missing on
  // purpose, so the fill has to close the figure back to (1,1).
  const Point sides[] = {{1, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 5}, {5, 5}, {5, 5}, {1, 5}, {1, 5}};
  canvas.PathBezierTo(path, sides);
  // The fill covers columns and rows 1 to 4: the right and bottom edges at 5 are left out, and the
  // wide red pen must not show. Polygon would have drawn its outline there.
  canvas.FillPathRegion(path);
  EXPECT_EQ(RowsOf(image),
            (Rows{".......", ".BBBB..", ".BBBB..", ".BBBB..", ".BBBB..", ".......", "......."}));
}

TEST(Canvas, PathPiecesThatDoNotFitAddNothing) {
  Image image = White(6, 6);
  Canvas canvas(image);
  canvas.SetBrush(kBlue);
  Canvas::Path path = canvas.BeginPath({0, 0});
  // Four points are not a multiple of three, so the path must refuse all of them rather than take
  // the first curve. What remains is the start point, which encloses nothing.
  const Point four[] = {{5, 0}, {5, 5}, {0, 5}, {0, 0}};
  canvas.PathBezierTo(path, four);
  canvas.FillPathRegion(path);
  EXPECT_EQ(path.flattened, (std::vector<Point>{{0, 0}}));
  EXPECT_EQ(image, White(6, 6));
}

// The box of the pixels where two pictures differ, or kNoPixels.
Rect DifferenceBox(const Image& a, const Image& b) {
  Rect box = kNoPixels;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Row(y)[x] != b.Row(y)[x]) box = BoxUnion(box, Rect{x, y, x, y});
    }
  }
  return box;
}

// Every kind of drawing, each in colours of its own, some reaching past the picture's
// edges; a wide chain comes back longer so that its kept runs are stamped again.
std::vector<std::function<void(Canvas&)>> EveryKindOfDrawing() {
  std::vector<std::function<void(Canvas&)>> steps;
  std::mt19937 random(11);
  // Both limits can come up: hi - lo + 1 values are possible, added to lo.
  auto at = [&](int lo, int hi) { return lo + int(random() % std::uint32_t(hi - lo + 1)); };
  for (int round = 0; round < 6; ++round) {
    const Color pen = RGB(std::uint8_t(20 * round), 40, 200);
    const Color brush = RGB(200, std::uint8_t(30 * round), 10);
    // Rounds 0 and 3 use the thin pen; the others use widths 3, 5, 9 and 11.
    const int width = round % 3 == 0 ? 1 : 2 * round + 1;
    const Point a{at(-8, 50), at(-8, 40)}, b{at(-8, 50), at(-8, 40)};
    // The steps run after this function has returned, so they hold copies of the points, colours
    // and vectors.
    steps.push_back([=](Canvas& c) {
      c.SetPen(pen, width);
      c.MoveTo(a.x, a.y);
      c.LineTo(b.x, b.y);
    });
    for (const int shape : {0, 1, 2}) {
      // The ranges overlap, so right may be less than left or equal to it; backwards and empty
      // boxes are part of the mix.
      const Rect r{at(-5, 40), at(-5, 30), at(0, 50), at(0, 40)};
      steps.push_back([=](Canvas& c) {
        c.SetPen(pen, width);
        c.SetBrush(brush, round % 2 ? BrushStyle::Solid : BrushStyle::Clear);
        if (shape == 0) c.Rectangle(r.left, r.top, r.right, r.bottom);
        if (shape == 1) c.Ellipse(r.left, r.top, r.right, r.bottom);
        if (shape == 2) c.RoundRect(r.left, r.top, r.right, r.bottom, 7, 5);
      });
    }
    const std::vector<Point> poly = {{at(0, 45), at(0, 35)},
                                     {at(0, 45), at(0, 35)},
                                     {at(0, 45), at(0, 35)},
                                     {at(0, 45), at(0, 35)}};
    steps.push_back([=](Canvas& c) {
      c.SetPen(pen, width);
      c.SetBrush(brush);
      c.Polygon(poly);
    });
    std::vector<Point> chain;
    for (int i = 0; i < 9; ++i) chain.push_back({at(-5, 50), at(-5, 40)});
    // On a lasting canvas the second step extends the chain from one curve to three, and the third
    // repeats it unchanged. With the picture cleared in between, the kept runs must be stamped
    // again and counted in the drawn box.
    for (const std::size_t n : {std::size_t(3), std::size_t(9), std::size_t(9)}) {
      steps.push_back([=](Canvas& c) {
        c.SetPen(pen, width);
        c.MoveTo(20, 20);
        c.PolyBezierTo(std::span(chain.data(), n));
      });
    }
    steps.push_back([=](Canvas& c) {
      c.SetBrush(brush);
      Canvas::Path path = c.BeginPath(chain[0]);
      c.PathBezierTo(path, std::span(chain.data() + 1, 6));
      c.FillPathRegion(path);
    });
    const Point seed{at(0, 44), at(0, 34)};
    steps.push_back([=](Canvas& c) {
      c.SetBrush(brush);
      // The seed lies inside the 45 x 35 picture, and reading its present colour makes the fill
      // find its surface whatever earlier steps have left there.
      if (auto surface = c.PixelAt(seed.x, seed.y)) c.FloodFillSurface(seed.x, seed.y, *surface);
    });
    const Point corner{at(-6, 44), at(-6, 34)};
    steps.push_back([=](Canvas& c) {
      // Seven columns from x = -6 on still reach column 0, but six rows from y = -6 end above the
      // picture, so a stamp can also draw nothing.
      Image stamp(7, 6, pen);
      c.Draw(corner.x, corner.y, stamp, std::nullopt);
    });
  }
  return steps;
}

TEST(Canvas, DrawnBoxIsTheBoxOfThePixelsWritten) {
  // On a white picture every pixel written changes colour, so the box must be exactly
  // the box of the differences; one canvas throughout keeps its chain runs.
  Image image = White(45, 35);
  Canvas canvas(image);
  int drawnSomething = 0;
  for (const auto& step : EveryKindOfDrawing()) {
    // The canvas stays tied to this Image object while its pixels are replaced, so it must not
    // rely on anything it has drawn still being there.
    image = White(45, 35);
    step(canvas);
    const Rect box = canvas.TakeDrawnBox();
    EXPECT_EQ(box, DifferenceBox(image, White(45, 35)));
    // Taking the box also empties it, so the next step is measured on its own.
    EXPECT_EQ(canvas.DrawnBox(), kNoPixels);
    drawnSomething += HoldsPixels(box);
  }
  // There are 11 steps in each of 6 rounds, 66 in all. Two empty boxes would match as well, so
  // most steps must really have drawn something.
  EXPECT_GT(drawnSomething, 40);
}

TEST(Canvas, JournalPutsBackWhatADrawingCoveredAndTheBoxHoldsEveryChange) {
  Image image = White(45, 35);
  Canvas canvas(image);
  PixelJournal journal;
  for (const auto& step : EveryKindOfDrawing()) {
    const Image before = image;
    canvas.SetJournal(&journal);
    step(canvas);
    // The journal is taken off before the picture is put back and changed by hand, so it holds
    // what this one step covered.
    canvas.SetJournal(nullptr);
    const Rect box = canvas.TakeDrawnBox();
    const Rect changed = DifferenceBox(image, before);
    // The box may be larger than the changes, because a pixel painted in the colour it already had
    // is written but does not differ. With no difference at all there is nothing to compare.
    if (HoldsPixels(changed)) {
      EXPECT_EQ(BoxUnion(box, changed), box);
    }
    const Image after = image;
    journal.Restore(image);
    EXPECT_EQ(image, before);
    // Without this the next Restore would also undo this step, and the picture would not match its
    // own copy from before.
    journal.Clear();
    image = after;  // the drawing goes on over what this step drew
  }
}

// Rows of every mix of stretches, one colour repeated 1 to 6 times, plain and speckled,
// kept in spans that start and end anywhere, come back exactly; a plain row costs a few
// bytes, not its pixels.
TEST(PixelJournal, KeepsStretchesOfOneColourShortAndPutsEveryPixelBack) {
  const std::vector<std::vector<int>> rows = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
      {1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6},
      {1, 1, 1, 2, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 4, 5},
      {7, 7, 7, 7, 8, 9, 9, 9, 9, 9, 9, 8, 7, 7, 7, 7},
  };
  const int width = 16;
  Image before(width, int(rows.size()), kWhite);
  for (int y = 0; y < int(rows.size()); ++y) {
    // The numbers serve directly as colours. None of them equals black or white, so a pixel that
    // is not put back after the fills below stands out.
    for (int x = 0; x < width; ++x) before.Row(y)[x] = Color(rows[std::size_t(y)][std::size_t(x)]);
  }
  // Goes through all 136 half-open spans of the 16 columns, so a span may begin or end in the
  // middle of a stretch.
  for (int x0 = 0; x0 < width; ++x0) {
    for (int x1 = x0 + 1; x1 <= width; ++x1) {
      Image image = before;
      PixelJournal journal;
      for (int y = 0; y < image.Height(); ++y) {
        // Must come before the fill, since it records the colours the row holds at this moment.
        journal.Keep(image, y, x0, x1);
        std::fill(image.Row(y) + x0, image.Row(y) + x1, kBlack);
      }
      // The same row kept twice: the later keeping is put back first.
      journal.Keep(image, 0, x0, x1);
      std::fill(image.Row(0) + x0, image.Row(0) + x1, kWhite);
      // The second keeping of row 0 holds the black of the first fill. Put back in the order kept,
      // that black would end up on top of the original colours.
      journal.Restore(image);
      EXPECT_EQ(image, before) << x0 << ".." << x1;
    }
  }
  const Image plain(10000, 1, kWhite);
  PixelJournal journal;
  journal.Keep(plain, 0, 0, 10000);
  // Even one byte per pixel would take 10000, so the limit holds only if the stretch is stored as
  // a colour and a length.
  EXPECT_LT(journal.Bytes(), std::size_t(100));
}

TEST(Canvas, DrawLeavesTransparentPixelsOutAndClips) {
  Image image = White(5, 4);
  Canvas canvas(image);
  const Image stamp = ImageOf({"RXR", "XRX"});
  // Column 2 of the stamp falls at x = 5, off the picture, and its red pixels are skipped, which
  // leaves black at (4,1) and (3,2).
  canvas.Draw(3, 1, stamp, kRed);
  // Only the stamp's last column is visible, at x = 0. Without a transparent colour its red pixel
  // is drawn too.
  canvas.Draw(-2, 2, stamp, std::nullopt);
  EXPECT_EQ(RowsOf(image), (Rows{".....", "....X", "R..X.", "X...."}));
  // Adding the stamp's width to kMax would overflow, so the clipping must manage without that sum
  // in an int.
  canvas.Draw(kMax, kMin, stamp, std::nullopt);
  canvas.Draw(kMin, kMax, stamp, std::nullopt);
  EXPECT_EQ(RowsOf(image), (Rows{".....", "....X", "R..X.", "X...."}));
}

}  // namespace
}  // namespace pirukado
