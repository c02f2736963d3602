/*
 * Checks the canvas that records drawing calls as a list of operations, and the routine that
 * flattens Bézier chains to polylines. The canvas tests set pen and brush state, make calls and
 * read the result back through Picture(). A path runs BeginPath, chain, EndPath, FillPath, and
 * records nothing before the fill. The flattening tests measure the integer points they get
 * against the exact cubic.
 */
#include "core/metafile/metafile_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/common/error.h"

namespace pirukado {
namespace {

TEST(MetafileCanvas, StampsThePenAndBrushOfTheMomentOnEachOperation) {
  MetafileCanvas canvas(50, 40);
  canvas.SetPenColor(0x0000FF);
  canvas.SetPenWidth(7);
  canvas.SetBrushColor(0x00FF00);
  canvas.SetBrushClear(true);
  canvas.Rectangle(1, 2, 3, 4);
  // The first rectangle is already recorded, so these changes must not reach it: ops[0] keeps
  // width 7 and its clear brush.
  canvas.SetBrushClear(false);
  canvas.SetPenWidth(2);
  canvas.RoundRect(0, 0, 10, 20, 5, 6);

  const MetaPicture& p = canvas.Picture();
  EXPECT_EQ(p.width, 50);
  EXPECT_EQ(p.height, 40);
  ASSERT_EQ(p.ops.size(), 2u);
  EXPECT_EQ(p.ops[0].kind, MetaOpKind::Rectangle);
  EXPECT_EQ(p.ops[0].box, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(p.ops[0].penColor, 0x0000FFu);
  EXPECT_EQ(p.ops[0].penWidth, 7);
  EXPECT_TRUE(p.ops[0].brushClear);
  EXPECT_EQ(p.ops[1].kind, MetaOpKind::RoundRect);
  EXPECT_FALSE(p.ops[1].brushClear);
  EXPECT_EQ(p.ops[1].brushColor, 0x00FF00u);
  EXPECT_EQ(p.ops[1].penWidth, 2);
  EXPECT_EQ(p.ops[1].cornerWidth, 5);
  EXPECT_EQ(p.ops[1].cornerHeight, 6);
}

// Like GDI, calls that cannot draw anything leave nothing in the metafile.
TEST(MetafileCanvas, RefusesWhatDrawsNothing) {
  MetafileCanvas canvas(10, 10);
  const Point one[] = {{1, 1}};
  const Point five[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  canvas.Polyline(one);
  canvas.Polygon(one);
  // A chain needs 3k + 1 points, a start and three for each cubic, so 2, 3 and 5 points are
  // refused and 4 are taken.
  EXPECT_FALSE(canvas.PolyBezier(std::span(five).first(2)));
  EXPECT_FALSE(canvas.PolyBezier(std::span(five).first(3)));
  EXPECT_FALSE(canvas.PolyBezier(five));
  EXPECT_TRUE(canvas.Picture().ops.empty());
  EXPECT_TRUE(canvas.PolyBezier(std::span(five).first(4)));
  canvas.Polyline(std::span(five).first(2));
  EXPECT_EQ(canvas.Picture().ops.size(), 2u);
}

TEST(MetafileCanvas, PathShapesARegionFilledWithTheBrushOnly) {
  MetafileCanvas canvas(10, 10);
  const Point chain[] = {{0, 0}, {0, 9}, {9, 9}, {9, 0}};
  canvas.SetBrushColor(0x123456);
  canvas.BeginPath();
  EXPECT_TRUE(canvas.PolyBezier(chain));
  canvas.EndPath();
  EXPECT_TRUE(canvas.Picture().ops.empty()) << "inside a path the chain only shapes it";
  canvas.FillPath();
  ASSERT_EQ(canvas.Picture().ops.size(), 1u);
  const MetaOp& op = canvas.Picture().ops[0];
  EXPECT_EQ(op.kind, MetaOpKind::BezierRegion);
  EXPECT_EQ(op.brushColor, 0x123456u);
  EXPECT_EQ(op.points, std::vector<Point>(std::begin(chain), std::end(chain)));

  // A chain that does not fit leaves the path empty and the fill records nothing.
  canvas.BeginPath();
  EXPECT_FALSE(canvas.PolyBezier(std::span(chain).first(3)));
  canvas.EndPath();
  canvas.FillPath();
  // Still the one operation of the first fill, so the refused chain did not bring the earlier path
  // back.
  EXPECT_EQ(canvas.Picture().ops.size(), 1u);
}

TEST(MetafileCanvas, RefusesAnEmptyPictureSize) {
  EXPECT_THROW(MetafileCanvas(0, 10), Error);
  EXPECT_THROW(MetafileCanvas(10, -1), Error);
}

// Distance from p to the nearest point of the cubic, sampled finely.
double DistanceToCurve(Point p, const Point* c) {
  double best = 1e9;
  // The control points used here lie at most 300 apart, so neighbouring samples are at most 3 *
  // 300 / 4000, about 0.23, apart and the sampling error stays far below the tolerances.
  for (int i = 0; i <= 4000; ++i) {
    const double t = i / 4000.0, u = 1 - t;
    const double x =
        u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x;
    const double y =
        u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y;
    best = std::min(best, std::hypot(x - p.x, y - p.y));
  }
  return best;
}

TEST(FlattenBezierChain, FollowsEverySegmentFromEndToEnd) {
  // Seven points are two cubics that share chain[3]: points 0 to 3 and points 3 to 6, hence chain
  // + 3 below.
  const Point chain[] = {{0, 0}, {0, 300}, {300, 300}, {300, 0}, {300, -50}, {200, -80}, {100, 0}};
  const std::vector<Point> line = FlattenBezierChain(chain);
  ASSERT_GE(line.size(), 20u);
  EXPECT_EQ(line.front(), chain[0]);
  EXPECT_EQ(line.back(), chain[6]);
  EXPECT_NE(std::find(line.begin(), line.end(), chain[3]), line.end()) << "joins kept";
  for (const Point& p : line) {
    const double d = std::min(DistanceToCurve(p, chain), DistanceToCurve(p, chain + 3));
    // Rounding to whole coordinates can move a point by half a unit on both axes, about 0.71 in
    // all.
    EXPECT_LT(d, 1.0) << p.x << "," << p.y;
  }
  // And the midpoint of every piece stays near the curve too.
  for (std::size_t i = 1; i < line.size(); ++i) {
    // The integer division drops a half, which moves the midpoint further off the curve and is why
    // the limit is 1.5 here.
    const Point mid{(line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2};
    const double d = std::min(DistanceToCurve(mid, chain), DistanceToCurve(mid, chain + 3));
    EXPECT_LT(d, 1.5) << mid.x << "," << mid.y;
  }
}

TEST(FlattenBezierChain, EdgeCounts) {
  const Point same[] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  // A curve without length still gives its start and its end, so the result remains a drawable
  // line of two points.
  EXPECT_EQ(FlattenBezierChain(same), (std::vector<Point>{{5, 5}, {5, 5}}));
  EXPECT_TRUE(FlattenBezierChain(std::span(same).first(3)).empty());
  const Point straight[] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
  const auto line = FlattenBezierChain(straight);
  EXPECT_EQ(line.front(), (Point{0, 0}));
  EXPECT_EQ(line.back(), (Point{10, 0}));
}

}  // namespace
}  // namespace pirukado
