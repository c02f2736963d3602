/*
 * Checks how a score of cells becomes a metafile picture and how that picture is exported as EMF,
 * placeable WMF and SVG. The tests place cells with the Put helpers, build the picture at a scale
 * and compare the recorded operations. Pen and Bézier cells gather into one stroke per track,
 * which is drawn when an empty cell, another kind of drawing cell or the end of the score closes
 * it. The export tests write to a temporary directory and read the files back with a record
 * walker, libwmf and libemf2svg.
 */
#include "core/metafile/vector_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/common/error.h"
#include "core/io/atomic_file.h"
#include "core/metafile/emf_writer.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "support/metafile_check.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Colours keep red in the low byte, as a GDI COLORREF does, so yellow is 0x00FFFF. The rasters
// read back from libwmf keep red in the high byte: kBlue appears there as 0x0000FF.
constexpr Color kRed = 0x0000FF, kBlue = 0xFF0000, kLime = 0x00FF00, kYellow = 0x00FFFF;

// Takes the raw mode code, so that a test can also store a code that no DrawMode stands for, such
// as 200.
void Put(Document& doc, int track, int frame, std::uint8_t mode, Point p, Color pen = kRed,
         std::uint8_t size = 1, Color brush = kLime, Rect rect = {}) {
  SetCell(doc.score[track], frame, Cell{p, pen, brush, size, 1, mode, rect});
}
void Put(Document& doc, int track, int frame, DrawMode mode, Point p, Color pen = kRed,
         std::uint8_t size = 1, Color brush = kLime, Rect rect = {}) {
  Put(doc, track, frame, ModeCode(mode), p, pen, size, brush, rect);
}
// The top left corner serves as the cell's point too, so the cell's point and box agree.
void PutBox(Document& doc, int track, int frame, DrawMode mode, Rect r, Color pen = kRed,
            std::uint8_t size = 1, Color brush = kLime) {
  Put(doc, track, frame, mode, {r.left, r.top}, pen, size, brush, r);
}

// Reduces a picture to its kinds, so that one comparison checks both the number and the order of
// the operations.
std::vector<MetaOpKind> Kinds(const MetaPicture& p) {
  std::vector<MetaOpKind> kinds;
  for (const MetaOp& op : p.ops) kinds.push_back(op.kind);
  return kinds;
}

TEST(MetafileNames, ScaleByAnyWmfAndFormatByTheLastExtension) {
  // Scale and format are decided separately. In "old.wmf/pic.emf" the ".wmf" is part of a
  // directory name and still gives scale 10, while the last extension makes the file Enhanced. A
  // name without either extension gets scale 1 and Enhanced.
  struct Case {
    const char* name;
    int scale;
    MetafileFormat format;
  } cases[] = {
      {"pic.wmf", 10, MetafileFormat::PlaceableWmf},
      {"pic.emf", 1, MetafileFormat::Enhanced},
      {"C:\\x.wmf.emf", 10, MetafileFormat::Enhanced},
      {"/tmp/x.wmf.emf", 10, MetafileFormat::Enhanced},
      {"PIC.WMF", 10, MetafileFormat::PlaceableWmf},
      {"Drawing.Wmf", 10, MetafileFormat::PlaceableWmf},
      {"x.wmfx", 10, MetafileFormat::Enhanced},
      {"old.wmf/pic.emf", 10, MetafileFormat::Enhanced},
      {"dir.emf/picture", 1, MetafileFormat::Enhanced},
      {"picture", 1, MetafileFormat::Enhanced},
      {"", 1, MetafileFormat::Enhanced},  // the clipboard
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MetafileScale(c.name), c.scale) << c.name;
    EXPECT_EQ(MetafileFormatOf(c.name), c.format) << c.name;
  }
}

TEST(DrawScoreVector, PenRunIsOnePolylineInTheLastCellsPen) {
  Document doc;
  // Colour and size both follow the frame number, so the values in the result tell which cell's
  // pen was used.
  for (int f = 10; f <= 20; ++f)
    Put(doc, 0, f, DrawMode::Pen, {f, 2 * f}, Color(f), std::uint8_t(f));
  Put(doc, 0, 21, ModeCode(DrawMode::Pen), {0, 0});
  doc.score[0].used[21] = 0;  // an emptied cell keeps old values but ends the run
  const MetaPicture p = BuildMetafilePicture(doc, 10, {});
  ASSERT_EQ(p.ops.size(), 1u);
  const MetaOp& op = p.ops[0];
  EXPECT_EQ(op.kind, MetaOpKind::Polyline);
  ASSERT_EQ(op.points.size(), 11u);
  // The cell of frame 10 holds {10, 20}, which scale 10 turns into {100, 200}.
  EXPECT_EQ(op.points.front(), (Point{100, 200}));
  EXPECT_EQ(op.points.back(), (Point{200, 400}));
  EXPECT_EQ(op.penColor, Color(20));
  // Pen widths are scaled as well: size 20 of the last cell times 10.
  EXPECT_EQ(op.penWidth, 200);
}

TEST(DrawScoreVector, RunEndingInTheLastFrameIsDrawn) {
  Document doc;
  // The run reaches the last frame, so no empty cell follows to close it. The stroke must be drawn
  // when the walk over the score ends, or its 20 points would be lost.
  for (int f = 480; f <= 499; ++f) Put(doc, 4, f, DrawMode::Pen, {f - 480, 7});
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_EQ(p.ops.size(), 1u);
  EXPECT_EQ(p.ops[0].points.size(), 20u);
}

TEST(DrawScoreVector, ToolCodesAndUnknownCodesDoNotSplitAStroke) {
  Document doc;
  Put(doc, 1, 10, DrawMode::Pen, {1, 1});
  // The cells that must be passed over hold {99, 99}, so a point taken from one of them would show
  // in the result. They neither add a point nor end the stroke.
  Put(doc, 1, 11, DrawMode::Picker, {99, 99});
  Put(doc, 1, 12, DrawMode::Pen, {2, 2});
  Put(doc, 1, 13, DrawMode::PointEdit, {99, 99});
  Put(doc, 1, 14, std::uint8_t(200), {99, 99});
  Put(doc, 1, 15, DrawMode::Pen, {3, 3});
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_EQ(p.ops.size(), 1u);
  EXPECT_THAT(p.ops[0].points, ElementsAre(Point{1, 1}, Point{2, 2}, Point{3, 3}));
}

TEST(DrawScoreVector, StrokesOfTracksStaySeparateAndFlushInFrameOrder) {
  Document doc;
  Put(doc, 1, 0, DrawMode::Pen, {10, 10}, kBlue);
  Put(doc, 1, 1, DrawMode::Pen, {11, 10}, kBlue);
  // Both tracks have a cell in frame 1, so a stroke shared between tracks would mix their points.
  // Track 0 has its last cell in frame 3 and is therefore drawn second, although its number is
  // lower.
  Put(doc, 0, 1, DrawMode::Pen, {0, 0});
  Put(doc, 0, 2, DrawMode::Pen, {1, 0});
  Put(doc, 0, 3, DrawMode::Pen, {2, 0});
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_EQ(p.ops.size(), 2u);
  EXPECT_EQ(p.ops[0].penColor, kBlue);  // track 1 ends at frame 2, before track 0 does
  EXPECT_EQ(p.ops[0].points.size(), 2u);
  EXPECT_EQ(p.ops[1].points.size(), 3u);
}

TEST(DrawScoreVector, SingleCellStrokeDrawsNothing) {
  Document doc;
  // A lone cell gives a polyline of one point, which the canvas does not record.
  Put(doc, 0, 5, DrawMode::Pen, {3, 3});
  EXPECT_THAT(BuildMetafilePicture(doc, 1, {}).ops, IsEmpty());
}

TEST(DrawScoreVector, ThreeBezierCellsAfterAnEmptyCellAreOneSegment) {
  Document doc;
  // With no stroke before it the chain has no start of its own, so the first cell's point is used
  // twice: as start and as first control point. Three cells thus give the four points of one
  // cubic.
  Put(doc, 0, 7, DrawMode::Bezier, {1, 2}, kBlue, 2);
  Put(doc, 0, 8, DrawMode::Bezier, {3, 4}, kBlue, 2);
  Put(doc, 0, 9, DrawMode::Bezier, {5, 6}, kYellow, 3);
  const MetaPicture p = BuildMetafilePicture(doc, 10, {});
  ASSERT_EQ(p.ops.size(), 1u);
  EXPECT_EQ(p.ops[0].kind, MetaOpKind::PolyBezier);
  EXPECT_THAT(p.ops[0].points,
              ElementsAre(Point{10, 20}, Point{10, 20}, Point{30, 40}, Point{50, 60}));
  // As with a pen run, the last cell decides the pen: yellow, and size 3 times 10.
  EXPECT_EQ(p.ops[0].penColor, kYellow);
  EXPECT_EQ(p.ops[0].penWidth, 30);
}

// As on the screen, a chain is drawn up to its last whole segment: a run of n cells is a
// chain of n + 1 points (its first point twice), of which 3k + 1 are drawn.
TEST(DrawScoreVector, ChainsAreDrawnUpToTheirLastWholeSegment) {
  for (int cells = 1; cells <= 9; ++cells) {
    Document doc;
    for (int f = 0; f < cells; ++f) Put(doc, 0, 10 + f, DrawMode::Bezier, {f, 2 * f});
    const MetaPicture p = BuildMetafilePicture(doc, 1, {});
    // The chain has cells + 1 points, and cells % 3 of them are left over at its end. Five cells
    // make 6 points, of which 6 - 2 = 4 are drawn; six cells make 7 and all are drawn. One or two
    // cells stay below the four points of a segment.
    const int drawn = cells + 1 < 4 ? 0 : cells + 1 - cells % 3;
    if (drawn == 0) {
      EXPECT_THAT(p.ops, IsEmpty()) << cells;
      continue;
    }
    ASSERT_EQ(p.ops.size(), 1u) << cells;
    EXPECT_EQ(p.ops[0].kind, MetaOpKind::PolyBezier);
    std::vector<Point> chain{{0, 0}};
    // The start is in the list already, so drawn - 1 cells follow; f = 0 adds the first point for
    // the second time.
    for (int f = 0; f + 1 < drawn; ++f) chain.push_back({f, 2 * f});
    EXPECT_EQ(p.ops[0].points, chain) << cells;
  }
}

// A drag of four moves with the Bézier tool: the screen shows one curve, and so do the
// metafiles as libemf2svg and libwmf read them back.
TEST(DrawScoreVector, ACurveOfFourMovesIsInBothMetafiles) {
  Document doc;
  doc.background = Image(60, 40, kWhite);
  // Five cells make a chain of six points, of which four are drawn: {5, 35} twice, then {10, 5}
  // and {50, 5}. The last two cells do not complete a second segment.
  const Point points[] = {{5, 35}, {10, 5}, {50, 5}, {55, 35}, {40, 30}};
  for (int f = 0; f < 5; ++f) Put(doc, 0, f, DrawMode::Bezier, points[f], kBlue, 2);
  const auto emf = EncodeEmf(BuildMetafilePicture(doc, 1, {}));
  EXPECT_THAT(test::WalkEmf(emf).problems, IsEmpty());
  const auto svg = test::ConvertWithLibemf2svg(emf);
  ASSERT_TRUE(svg.has_value());
  EXPECT_THAT(*svg, HasSubstr("C"));  // a cubic curve in the path
  // The process number keeps test processes that run at the same time out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("pirukado_curve_" + std::to_string(getpid()));
  fs::create_directories(dir);
  ExportMetafile(doc, (dir / "curve.wmf").string(), {});
  const auto raster = test::RenderWithLibwmf(ReadWholeFile((dir / "curve.wmf").string()));
  // Removed before the ASSERT below, which leaves the test at once when it fails and would leave
  // the directory behind.
  fs::remove_all(dir);
  ASSERT_TRUE(raster.has_value());
  int blue = 0;
  for (const std::uint32_t pixel : raster->pixels) blue += pixel == 0x0000FFu;
  EXPECT_GT(blue, 100);  // the curve, ten times larger
}

TEST(DrawScoreVector, APolyFillAfterAChainThatDoesNotFitOnlyOutlinesItsWholeSegments) {
  Document doc;
  // Four cells make five points, which is not 3k + 1, so no region can be formed from the chain
  // and the fill is dropped. The first four points are still outlined.
  for (int f = 0; f < 4; ++f) Put(doc, 0, f, DrawMode::Bezier, {3 * f, f}, kRed, 2);
  Put(doc, 0, 4, DrawMode::PolyFill, {0, 0}, kBlue, 4, kYellow);
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_THAT(Kinds(p), ElementsAre(MetaOpKind::PolyBezier));
  EXPECT_THAT(p.ops[0].points, ElementsAre(Point{0, 0}, Point{0, 0}, Point{3, 1}, Point{6, 2}));
  EXPECT_EQ(p.ops[0].penColor, kRed);  // the chain's own pen, as the screen drew it
}

TEST(DrawScoreVector, PenRunThenBezierRunJoin) {
  Document doc;
  Put(doc, 2, 0, DrawMode::Pen, {0, 0}, kRed, 1);
  Put(doc, 2, 1, DrawMode::Pen, {5, 5}, kRed, 1);
  Put(doc, 2, 2, DrawMode::Bezier, {6, 9}, kBlue, 4);
  Put(doc, 2, 3, DrawMode::Bezier, {9, 9}, kBlue, 4);
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_THAT(Kinds(p), ElementsAre(MetaOpKind::Polyline, MetaOpKind::PolyBezier));
  EXPECT_THAT(p.ops[0].points, ElementsAre(Point{0, 0}, Point{5, 5}));
  EXPECT_EQ(p.ops[0].penColor, kRed);
  // The Bézier run takes the end of the pen run as its start and doubles it. Two cells are
  // therefore enough for a segment here, where three are needed after an empty cell.
  EXPECT_THAT(p.ops[1].points, ElementsAre(Point{5, 5}, Point{5, 5}, Point{6, 9}, Point{9, 9}));
  EXPECT_EQ(p.ops[1].penColor, kBlue);
  EXPECT_EQ(p.ops[1].penWidth, 4);
}

TEST(DrawScoreVector, BezierRunThenPenRunStartsAtTheChainsEnd) {
  Document doc;
  Put(doc, 0, 0, DrawMode::Bezier, {1, 1}, kBlue);
  Put(doc, 0, 1, DrawMode::Bezier, {2, 2}, kBlue);
  Put(doc, 0, 2, DrawMode::Bezier, {3, 3}, kBlue);
  Put(doc, 0, 3, DrawMode::Pen, {4, 0}, kRed);
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_THAT(Kinds(p), ElementsAre(MetaOpKind::PolyBezier, MetaOpKind::Polyline));
  // The single pen cell is drawn because the end of the chain comes before it as a first point; on
  // its own it would give nothing.
  EXPECT_THAT(p.ops[1].points, ElementsAre(Point{3, 3}, Point{4, 0}));
  EXPECT_EQ(p.ops[1].penColor, kRed);
}

TEST(DrawScoreVector, FillIsDrawnOnlyWithFloodFillsOn) {
  Document doc;
  Put(doc, 0, 3, DrawMode::Fill, {20, 30}, kRed, 1, kYellow);
  Put(doc, 1, 4, DrawMode::Fill, {-1, 30}, kRed, 1, kYellow);  // outside: nothing to fill
  // Default options leave flood fills off, so even the seed that lies inside the page is dropped.
  EXPECT_THAT(BuildMetafilePicture(doc, 10, {}).ops, IsEmpty());

  // The first option turns flood fills on; the second is the optional background colour, left out
  // here.
  const MetaPicture p = BuildMetafilePicture(doc, 10, MetafileOptions{true, std::nullopt});
  ASSERT_EQ(p.ops.size(), 1u);
  EXPECT_EQ(p.ops[0].kind, MetaOpKind::FloodFill);
  EXPECT_THAT(p.ops[0].points, ElementsAre(Point{200, 300}));
  EXPECT_EQ(p.ops[0].brushColor, kYellow);
  EXPECT_EQ(p.ops[0].surface, kWhite);  // the blank page under the seed

  const MetaPicture onBackground =
      BuildMetafilePicture(doc, 1, MetafileOptions{true, Color(0x336699)});
  // The background is recorded first as a filled rectangle, which makes the flood fill the second
  // operation. The surface it looks for is then the background colour instead of white.
  ASSERT_EQ(onBackground.ops.size(), 2u);
  EXPECT_EQ(onBackground.ops[1].surface, 0x336699u);
}

// Probes whether the raster renderer works at all: a black box over a white image must change an
// inner pixel. The flood fill test below needs this, because the surface colour it expects depends
// on what was drawn before.
bool RasterRendererDraws() {
  Image image(4, 4, kWhite);
  Canvas canvas(image);
  canvas.SetBrush(kBlack);
  canvas.Rectangle(0, 0, 4, 4);
  return image.Pixel(1, 1) != kWhite;
}

TEST(DrawScoreVector, FloodFillFindsTheColourDrawnBeforeIt) {
  if (!RasterRendererDraws()) GTEST_SKIP() << "the raster renderer draws nothing yet";
  Document doc;
  PutBox(doc, 3, 0, DrawMode::FillRect, {10, 10, 50, 50}, kRed, 1, kLime);
  Put(doc, 0, 1, DrawMode::Fill, {30, 30}, kRed, 1, kYellow);  // frame after the rectangle
  PutBox(doc, 1, 2, DrawMode::FillRect, {60, 60, 90, 90}, kRed, 1, kBlue);
  Put(doc, 2, 2, DrawMode::Fill, {70, 70}, kRed, 1, kYellow);  // same frame, later track
  Put(doc, 0, 2, DrawMode::Fill, {80, 80}, kRed, 1, kYellow);  // same frame, earlier track
  const MetaPicture p = BuildMetafilePicture(doc, 1, MetafileOptions{true, std::nullopt});
  std::vector<Color> surfaces;
  for (const MetaOp& op : p.ops) {
    if (op.kind == MetaOpKind::FloodFill) surfaces.push_back(op.surface);
  }
  // The order is that of the score, not of the Put calls: frame by frame, and by rising track
  // within a frame. In frame 2 track 0 comes before the blue box of track 1 and still finds white,
  // while track 2 comes after it and finds blue.
  EXPECT_THAT(surfaces, ElementsAre(kLime, kWhite, kBlue));
}

TEST(DrawScoreVector, DotIsADiscInItsPenColour) {
  Document doc;
  Put(doc, 0, 0, DrawMode::Dot, {10, 20}, kBlue, 3, kLime);
  const MetaPicture p = BuildMetafilePicture(doc, 10, {});
  ASSERT_EQ(p.ops.size(), 1u);
  const MetaOp& op = p.ops[0];
  EXPECT_EQ(op.kind, MetaOpKind::Ellipse);
  // The size is the radius: centre {10, 20} and size 3 become {100, 200} and 30 at scale 10, so
  // the box runs from 70 to 130 and from 170 to 230.
  EXPECT_EQ(op.box, (Rect{70, 170, 130, 230}));
  // The cell's own brush is lime, which shows that a dot ignores it and is filled with the pen
  // colour.
  EXPECT_EQ(op.brushColor, kBlue);
  EXPECT_FALSE(op.brushClear);
  EXPECT_EQ(op.penColor, kBlue);
  // The pen of a dot stays one unit wide whatever the scale, since the size has already gone into
  // the radius.
  EXPECT_EQ(op.penWidth, 1);
}

TEST(DrawScoreVector, BoxShapesScaleAndClearTheBrushOfOutlines) {
  struct Case {
    DrawMode mode;
    MetaOpKind kind;
    bool clear;
    int corner;  // at scale 10
  } cases[] = {
      {DrawMode::Rect, MetaOpKind::Rectangle, true, 0},
      {DrawMode::FillRect, MetaOpKind::Rectangle, false, 0},
      {DrawMode::Ellipse, MetaOpKind::Ellipse, true, 0},
      {DrawMode::FillEllipse, MetaOpKind::Ellipse, false, 0},
      {DrawMode::RoundRect, MetaOpKind::RoundRect, true, 100},  // (40 + 1) div 4 = 10
      {DrawMode::FillRoundRect, MetaOpKind::RoundRect, false, 100},
  };
  for (const Case& c : cases) {
    Document doc;
    PutBox(doc, 0, 0, c.mode, {0, 0, 100, 40}, kRed, 2, kLime);
    PutBox(doc, 0, 1, c.mode, {1, 2, 3, 4}, kRed, 2, kLime);  // the brush came back solid
    const MetaPicture p = BuildMetafilePicture(doc, 10, {});
    ASSERT_EQ(p.ops.size(), 2u);
    const MetaOp& op = p.ops[0];
    EXPECT_EQ(op.kind, c.kind);
    EXPECT_EQ(op.box, (Rect{0, 0, 1000, 400}));
    EXPECT_EQ(op.brushClear, c.clear);
    // The brush colour is recorded for outlines as well; it is brushClear that keeps it from being
    // painted.
    EXPECT_EQ(op.brushColor, kLime);
    EXPECT_EQ(op.penWidth, 20);
    EXPECT_EQ(op.cornerWidth, c.corner);
    EXPECT_EQ(op.cornerHeight, c.corner);
    EXPECT_EQ(p.ops[1].brushClear, c.clear);
  }
}

TEST(DrawScoreVector, RoundCornerAtScaleOne) {
  Document doc;
  // The corner comes from the shorter side, here the height: (40 + 1) div 4 = 10. The same rule
  // gives 31 div 4 = 7 for the tall box below, where the width is the shorter side.
  PutBox(doc, 0, 0, DrawMode::RoundRect, {0, 0, 100, 40});
  PutBox(doc, 0, 1, DrawMode::RoundRect, {0, 0, 40, 20});  // (20 + 1) div 4 = 5
  PutBox(doc, 0, 2, DrawMode::RoundRect, {0, 0, 30, 90});  // narrower than tall: (30 + 1) div 4
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_EQ(p.ops.size(), 3u);
  EXPECT_EQ(p.ops[0].cornerWidth, 10);
  EXPECT_EQ(p.ops[1].cornerWidth, 5);
  EXPECT_EQ(p.ops[2].cornerHeight, 7);
}

TEST(DrawScoreVector, PolyFillAfterAPenRunIsAPolygonThenTheOutline) {
  Document doc;
  Put(doc, 0, 0, DrawMode::Pen, {0, 0}, kRed, 2);
  Put(doc, 0, 1, DrawMode::Pen, {10, 0}, kRed, 2);
  Put(doc, 0, 2, DrawMode::Pen, {10, 10}, kRed, 3);
  // This cell supplies the brush colour and the size of the polygon's pen. Its own point is not
  // added to the stroke, and its blue pen is not used after a pen run.
  Put(doc, 0, 3, DrawMode::PolyFill, {0, 0}, kBlue, 5, kYellow);
  const MetaPicture p = BuildMetafilePicture(doc, 10, {});
  ASSERT_THAT(Kinds(p), ElementsAre(MetaOpKind::Polygon, MetaOpKind::Polyline));
  const MetaOp& polygon = p.ops[0];
  EXPECT_THAT(polygon.points, ElementsAre(Point{0, 0}, Point{100, 0}, Point{100, 100}));
  EXPECT_EQ(polygon.penColor, kYellow);  // outlined in the brush colour
  EXPECT_EQ(polygon.penWidth, 50);
  EXPECT_EQ(polygon.brushColor, kYellow);
  EXPECT_FALSE(polygon.brushClear);
  // The polyline goes over it with the stroke's own pen.
  EXPECT_EQ(p.ops[1].points, polygon.points);
  // The outline keeps the pen of the last Pen cell, red and 3 * 10 = 30 wide, rather than that of
  // the PolyFill cell.
  EXPECT_EQ(p.ops[1].penColor, kRed);
  EXPECT_EQ(p.ops[1].penWidth, 30);
}

TEST(DrawScoreVector, PolyFillAfterAChainFillsTheRegionThenOutlinesIt) {
  Document doc;
  Put(doc, 1, 0, DrawMode::Bezier, {0, 10}, kRed, 2);
  Put(doc, 1, 1, DrawMode::Bezier, {5, 0}, kRed, 2);
  Put(doc, 1, 2, DrawMode::Bezier, {10, 10}, kRed, 2);
  Put(doc, 1, 3, DrawMode::PolyFill, {0, 0}, kBlue, 4, kYellow);
  Put(doc, 1, 4, DrawMode::Pen, {50, 50});  // the reset left no stroke to continue
  Put(doc, 1, 5, DrawMode::Pen, {60, 50});
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  ASSERT_THAT(Kinds(p),
              ElementsAre(MetaOpKind::BezierRegion, MetaOpKind::PolyBezier, MetaOpKind::Polyline));
  const std::vector<Point> chain{{0, 10}, {0, 10}, {5, 0}, {10, 10}};
  EXPECT_EQ(p.ops[0].points, chain);
  EXPECT_EQ(p.ops[0].brushColor, kYellow);
  EXPECT_EQ(p.ops[1].points, chain);
  // Here the whole chain fits and the outline takes the pen of the PolyFill cell; after a chain
  // that does not fit it keeps the chain's own.
  EXPECT_EQ(p.ops[1].penColor, kBlue);  // the PolyFill cell's pen
  EXPECT_EQ(p.ops[1].penWidth, 4);
  EXPECT_THAT(p.ops[2].points, ElementsAre(Point{50, 50}, Point{60, 50}));
}

TEST(DrawScoreVector, PolyFillWithoutAStrokeDrawsNothing) {
  Document doc;
  Put(doc, 0, 0, DrawMode::PolyFill, {0, 0});
  Put(doc, 0, 5, DrawMode::Dot, {0, 0});
  // The dot in the frame before leaves no stroke either, so this fill has nothing to work on.
  Put(doc, 0, 6, DrawMode::PolyFill, {0, 0});
  const MetaPicture p = BuildMetafilePicture(doc, 1, {});
  EXPECT_THAT(Kinds(p), ElementsAre(MetaOpKind::Ellipse));
}

TEST(BuildMetafilePicture, EmptyScoreWithAndWithoutBackgroundFill) {
  Document doc;
  // The background image sets the picture size, here 30 x 20 times the scale of 10, even when the
  // score is empty.
  doc.background = Image(30, 20);
  const MetaPicture plain = BuildMetafilePicture(doc, 10, {});
  EXPECT_EQ(plain.width, 300);
  EXPECT_EQ(plain.height, 200);
  EXPECT_THAT(plain.ops, IsEmpty());

  const MetaPicture filled = BuildMetafilePicture(doc, 10, MetafileOptions{false, Color(0x123456)});
  ASSERT_EQ(filled.ops.size(), 1u);
  const MetaOp& op = filled.ops[0];
  EXPECT_EQ(op.kind, MetaOpKind::Rectangle);
  EXPECT_EQ(op.box, (Rect{0, 0, 300, 200}));
  // Pen and brush share the colour, so the rectangle that covers the page shows no border.
  EXPECT_EQ(op.penColor, 0x123456u);
  EXPECT_EQ(op.brushColor, 0x123456u);
  EXPECT_FALSE(op.brushClear);
}

TEST(BuildMetafilePicture, RefusesCoordinatesBeyondThirtyTwoBitsAfterScaling) {
  Document doc;
  Put(doc, 0, 0, DrawMode::Pen, {0, 0});
  // 300000000 fits a signed 32-bit integer, but ten times as much exceeds its limit of 2147483647.
  // The same score is therefore fine at scale 1 and refused at scale 10.
  Put(doc, 0, 1, DrawMode::Pen, {300000000, 0});
  EXPECT_NO_THROW(BuildMetafilePicture(doc, 1, {}));
  try {
    BuildMetafilePicture(doc, 10, {});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // The first point past the range: 300000000 drawn ten times as large.
    EXPECT_EQ(e.Kind(), ErrorKind::MetafileValueOutOfRange);
    EXPECT_EQ(e.Info().format, FileFormat::Emf);
    // The error carries the true product; computed in 32 bits it would have wrapped to
    // -1294967296.
    EXPECT_EQ(e.Info().value, 3000000000);
    EXPECT_THAT(e.what(), HasSubstr("32-bit"));
  }
}

// Gives each test an empty directory and a 60 x 40 document with a filled box, a blue stroke and a
// yellow dot. They lie apart on the page and in different frames, so a single pixel can tell
// whether one of them was drawn.
class ExportMetafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path separates the tests from each other. The path can come up again
    // in a later run, so what is left there is removed before the directory is made.
    dir_ = fs::temp_directory_path() /
           ("pirukado_meta_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_.background = Image(60, 40);
    PutBox(doc_, 0, 0, DrawMode::FillRect, {5, 5, 25, 25}, kRed, 1, kLime);
    // The stroke runs through {35, 15}, {40, 20}, {45, 25} and {50, 30}; the expected pixels and
    // the SVG points below follow from these.
    for (int f = 1; f <= 4; ++f) Put(doc_, 1, f, DrawMode::Pen, {30 + 5 * f, 10 + 5 * f}, kBlue, 2);
    Put(doc_, 2, 5, DrawMode::Dot, {50, 10}, kYellow, 3);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  Document doc_;
};

TEST_F(ExportMetafileTest, WmfIsPlaceableAtScaleTenAndPlaysBack) {
  ExportMetafile(doc_, Path("pic.wmf"), {});
  const auto bytes = ReadWholeFile(Path("pic.wmf"));
  EXPECT_THAT(test::WalkWmf(bytes).problems, IsEmpty());
  const auto raster = test::RenderWithLibwmf(bytes);
  ASSERT_TRUE(raster.has_value());
  ASSERT_EQ(raster->width, 600);
  ASSERT_EQ(raster->height, 400);
  // The box from 5 to 25 covers 50 to 250 in the file, so this point is well inside its lime fill.
  EXPECT_EQ(raster->At(150, 150), 0x00FF00u);  // inside the FillRect
  // The dot's rim, radius 30 around (500, 100). (libwmf's raster device outlines ellipses
  // but does not fill them; the fill is checked on the records.)
  EXPECT_EQ(raster->At(500, 70), 0xFFFF00u);
  EXPECT_EQ(raster->At(500, 130), 0xFFFF00u);
  EXPECT_EQ(raster->At(500, 60), 0xFFFFFFu);
  EXPECT_EQ(raster->At(400, 200), 0x0000FFu);  // on the blue stroke (40,20)-(45,25) x 10
  EXPECT_EQ(raster->At(300, 300), 0xFFFFFFu);
}

TEST_F(ExportMetafileTest, EmfByTheLastExtensionAtTheScaleOfTheName) {
  ExportMetafile(doc_, Path("a.emf"), {});
  ExportMetafile(doc_, Path("b.wmf.emf"), {});
  for (const char* name : {"a.emf", "b.wmf.emf"}) {
    const auto bytes = ReadWholeFile(Path(name));
    const test::MetaWalk walk = test::WalkEmf(bytes);
    EXPECT_THAT(walk.problems, IsEmpty()) << name;
    EXPECT_TRUE(test::ConvertWithLibemf2svg(bytes).has_value()) << name;
  }
  auto header = [&](const char* name) {
    return test::WalkEmf(ReadWholeFile(Path(name))).records[0];
  };
  // Byte 16 of the EMF header is the right edge of the bounds, which are inclusive: 60 pixels end
  // at 59, and 600 at 599.
  EXPECT_EQ(header("a.emf").i32(16), 59);
  EXPECT_EQ(header("b.wmf.emf").i32(16), 599);
  // Byte 32 is the right edge of the frame: 600 / 96 inch is 158.75 mm, or 15875 hundredths, less
  // one because this edge is inclusive too.
  EXPECT_EQ(header("b.wmf.emf").i32(32), 15875 - 1);  // 600 px at 96 dpi in 0.01 mm
}

TEST_F(ExportMetafileTest, FailureLeavesNoFileAndKeepsAnOldOne) {
  doc_.background = Image(4000, 10);  // 40000 units wide at scale 10: too wide for .wmf
  const std::string path = Path("big.wmf");
  EXPECT_THROW(ExportMetafile(doc_, path, {}), Error);
  EXPECT_FALSE(fs::exists(path));
  // The second half repeats the failure over an existing file, whose content must survive.
  const std::vector<std::uint8_t> old{'o', 'l', 'd'};
  WriteFileAtomically(path, old);
  EXPECT_THROW(ExportMetafile(doc_, path, {}), Error);
  EXPECT_EQ(ReadWholeFile(path), old);
  // One entry means that the failed export left no temporary file beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  EXPECT_THROW(ExportMetafile(doc_, Path("no/such/dir/x.emf"), {}), Error);
  // An empty name stands for the clipboard when scale and format are looked up, but as a path to
  // write to it is an error.
  EXPECT_THROW(ExportMetafile(doc_, "", {}), Error);
}

TEST_F(ExportMetafileTest, ClipboardCarriesEmfAtScaleOneAndTheSameDrawingAsSvg) {
  const MetafileClipboardData data =
      ExportMetafileForClipboard(doc_, MetafileOptions{false, kWhite});
  EXPECT_THAT(test::WalkEmf(data.emf).problems, IsEmpty());
  // Clipboard and file export share one way of building and encoding, so the bytes must equal
  // those of a picture built at scale 1 with the same options.
  EXPECT_EQ(data.emf, EncodeEmf(BuildMetafilePicture(doc_, 1, MetafileOptions{false, kWhite})));
  EXPECT_EQ(test::WalkEmf(data.emf).records[0].i32(16), 59);
  EXPECT_THAT(data.svg, HasSubstr("width=\"60\" height=\"40\""));
  // The same stroke points as in the fixture, unscaled.
  EXPECT_THAT(data.svg, HasSubstr("<polyline points=\"35,15 40,20 45,25 50,30\""));
  EXPECT_THAT(data.svg, HasSubstr("fill=\"#ffffff\""));
}

}  // namespace
}  // namespace pirukado
