#include "core/export/svg_animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "core/export/svg_scene.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

void Put(Document& doc, int track, int frame, DrawMode mode, Point p, Color pen = kBlack,
         int size = 1, Color brush = kWhite) {
  Cell c;
  c.used = 1;
  c.mode = ModeCode(mode);
  c.point = p;
  c.penColor = pen;
  c.brushColor = brush;
  c.penSize = std::uint8_t(size);
  SetCell(doc.score[std::size_t(track)], frame, c);
}

TEST(SvgTimeline, StepsStartWhenTheWaitsBeforeThemSay) {
  struct Case {
    std::vector<std::int32_t> waits;
    int pace;
    std::vector<std::int64_t> starts;
    std::int64_t length;
  };
  const Case cases[] = {
      // A step without a wait lasts the pace; long waits stay long.
      {{0, 1, 2, 65536 + 7}, 10, {0, 100, 110, 130}, 655560},
      {{-1, 5}, 10, {0, 100}, 150},
      {{0, 5, 7, 2}, 25, {0, 250, 300, 370}, 390},
      {{30}, 10, {0}, 300},
  };
  for (const Case& c : cases) {
    FrameWaits waits{};
    std::copy(c.waits.begin(), c.waits.end(), waits.begin());
    const SvgTimeline timeline = MakeSvgTimeline(waits, int(c.waits.size()) - 1, c.pace);
    EXPECT_EQ(timeline.stepStart, c.starts);
    EXPECT_EQ(timeline.loopLength, c.length);
  }
}

// The steps the GIF build writes, forward or reversed, with the document's overlays.
std::set<int> GifSteps(const Document& doc) {
  std::set<int> steps;
  ForEachShownFrame(doc, [&](const ShownFrame& f) { steps.insert(f.step); });
  return steps;
}

std::set<int> SceneSteps(const AnimationScene& scene, bool reverse) {
  const int last = int(scene.changed.size()) - 1;
  std::set<int> steps{0};
  for (int s = 1; s <= last; ++s) {
    if (scene.changed[std::size_t(reverse ? last - s + 1 : s)]) steps.insert(s);
  }
  return steps;
}

TEST(RecordScene, LeavesOutTheStepsTheGifLeavesOut) {
  Document doc;
  doc.background = Image(40, 30, kWhite);
  // A path's first point draws nothing; a white dot on white changes nothing; frame 5 is
  // empty. Under the pen picture those frames change all the same.
  for (int f = 1; f <= 4; ++f) Put(doc, 0, f, DrawMode::Pen, {5 * f, 10});
  Put(doc, 1, 6, DrawMode::Dot, {20, 20}, kWhite, 2);
  Put(doc, 0, 7, DrawMode::Pen, {3, 25});
  Put(doc, 0, 8, DrawMode::Pen, {30, 25}, RGB(200, 0, 0), 3);
  Put(doc, 2, 9, DrawMode::Fill, {1, 1}, kBlack, 1, RGB(0, 90, 0));
  Put(doc, 2, 10, DrawMode::Fill, {1, 1}, kBlack, 1, RGB(0, 90, 0));
  Image pen(3, 4, kWhite);
  pen.SetPixel(1, 1, RGB(9, 9, 9));
  doc.penPicture = pen;
  for (const bool reverse : {false, true}) {
    for (const bool overlays : {false, true}) {
      doc.view.reversePlay = reverse;
      doc.view.penView = overlays;
      doc.view.laserView = overlays;
      const AnimationScene scene = RecordScene(doc);
      ASSERT_EQ(scene.changed.size(), 11u);
      EXPECT_EQ(SceneSteps(scene, reverse), GifSteps(doc)) << reverse << overlays;
    }
  }
}

std::vector<const SceneItem*> StrokesOf(const AnimationScene& scene, int track) {
  std::vector<const SceneItem*> strokes;
  for (const SceneItem& item : scene.items) {
    if (item.kind == SceneItem::Kind::Stroke && item.track == track) strokes.push_back(&item);
  }
  return strokes;
}

TEST(RecordScene, StrokesGrowSegmentBySegmentAcrossTracksThatKeepApart) {
  Document doc;
  doc.background = Image(100, 60, kWhite);
  for (int f = 0; f <= 4; ++f) {
    Put(doc, 0, f, DrawMode::Pen, {10 + 5 * f, 10});
    Put(doc, 1, f, DrawMode::Pen, {10 + 5 * f, 50}, RGB(0, 0, 200), 3);
  }
  const AnimationScene scene = RecordScene(doc);
  for (int t = 0; t < 2; ++t) {
    const auto strokes = StrokesOf(scene, t);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_THAT(strokes[0]->segmentFrames, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(strokes[0]->ops[0].points.size(), 5u);
  }
}

TEST(RecordScene, AStrokeSplitsWhereAnotherTrackDrewOverItsWay) {
  Document doc;
  doc.background = Image(60, 60, kWhite);
  // Track 0 runs across; track 1 has drawn a line over its way by the time it gets there,
  // so its later segments must lie above that line.
  for (int f = 0; f <= 4; ++f) Put(doc, 0, f, DrawMode::Pen, {10 * f + 5, 30});
  Put(doc, 1, 1, DrawMode::Pen, {30, 5}, RGB(200, 0, 0), 4);
  Put(doc, 1, 2, DrawMode::Pen, {30, 55}, RGB(200, 0, 0), 4);
  const AnimationScene scene = RecordScene(doc);
  const auto strokes = StrokesOf(scene, 0);
  ASSERT_GE(strokes.size(), 2u);
  const SceneItem* crossing = StrokesOf(scene, 1).at(0);
  // Every segment of track 0 drawn after the red line comes after it in drawing order.
  for (const SceneItem* s : strokes) {
    if (s->segmentFrames.back() > 2) {
      EXPECT_GT(s, crossing);
    }
  }
}

TEST(RecordScene, BezierCurvesAppearWhenTheirThirdPointIsRecorded) {
  Document doc;
  doc.background = Image(80, 80, kWhite);
  for (int f = 10; f <= 16; ++f) {
    Put(doc, 2, f, DrawMode::Bezier, {f * 4, (f % 3) * 20 + 5}, RGB(0, 120, 0), 2);
  }
  const AnimationScene scene = RecordScene(doc);
  const auto strokes = StrokesOf(scene, 2);
  ASSERT_EQ(strokes.size(), 1u);
  const MetaOp& chain = strokes[0]->ops[0];
  EXPECT_EQ(chain.kind, MetaOpKind::PolyBezier);
  // The chain starts at its first point and takes three points per curve; the seventh cell
  // completes no curve.
  std::vector<Point> expected{doc.score[2].points[10]};
  for (int f = 10; f <= 15; ++f) expected.push_back(doc.score[2].points[std::size_t(f)]);
  EXPECT_EQ(chain.points, expected);
  EXPECT_THAT(strokes[0]->segmentFrames, ElementsAre(12, 15));
}

TEST(RecordScene, AFloodFillIsTheAreaTheRendererFills) {
  Document doc;
  doc.background = Image(30, 20, kWhite);
  Cell box;
  box.used = 1;
  box.mode = ModeCode(DrawMode::Ellipse);
  box.penColor = kBlack;
  box.penSize = 2;
  box.rect = {3, 2, 25, 17};
  SetCell(doc.score[0], 0, box);
  Put(doc, 1, 1, DrawMode::Pen, {14, 3}, kBlack, 1);
  Put(doc, 1, 2, DrawMode::Pen, {14, 16}, kBlack, 1);
  Put(doc, 3, 2, DrawMode::Fill, {8, 9}, kBlack, 1, RGB(250, 200, 0));
  const AnimationScene scene = RecordScene(doc);
  const SceneItem* area = nullptr;
  for (const SceneItem& item : scene.items) {
    if (item.kind == SceneItem::Kind::Area) area = &item;
  }
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->frame, 2);
  EXPECT_EQ(area->areaColor, RGB(250, 200, 0));

  // The pixels that take the brush colour when the renderer draws frame 2.
  Image before = doc.background;
  Canvas canvas(before);
  DrawScore(doc.score, kTrackCount - 1, 1, canvas, false, Overlays{});
  Image after = doc.background;
  Canvas canvasAfter(after);
  DrawScore(doc.score, kTrackCount - 1, 2, canvasAfter, false, Overlays{});
  // Even-odd inside the loops, by the crossings of a ray to the right.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) {
      int crossings = 0;
      for (const auto& loop : area->area) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
          const Point a = loop[i], b = loop[(i + 1) % loop.size()];
          if (a.x == b.x && a.x > x + 0.5 && y + 0.5 > std::min(a.y, b.y) &&
              y + 0.5 < std::max(a.y, b.y)) {
            ++crossings;
          }
        }
      }
      const bool filled = after.Pixel(x, y) == RGB(250, 200, 0);
      EXPECT_EQ(crossings % 2 == 1, filled) << x << ", " << y;
    }
  }
}

TEST(SvgAnimation, PlaysWithCssAloneAndShowsTheDrawingWithoutIt) {
  Document doc;
  doc.background = Image(50, 40, kWhite);
  for (int f = 0; f <= 5; ++f) Put(doc, 0, f, DrawMode::Pen, {5 + 7 * f, 5 + 3 * f});
  Cell box;
  box.used = 1;
  box.mode = ModeCode(DrawMode::FillRect);
  box.penColor = RGB(1, 2, 3);
  box.brushColor = RGB(4, 5, 6);
  box.penSize = 3;
  box.rect = {10, 20, 30, 35};
  SetCell(doc.score[1], 3, box);
  doc.frameWaits[0] = 20;
  const std::string svg = BuildSvgAnimationText(doc);
  EXPECT_THAT(svg, Not(HasSubstr("<script")));
  // Steps 0..5, all shown: 200 ms, then 100 ms each for the waits of 0.
  EXPECT_THAT(svg, HasSubstr("animation-duration:700ms"));
  // The stroke's dash grows; with no animation it is drawn whole (offset 0).
  EXPECT_THAT(svg, HasSubstr("stroke-dasharray="));
  EXPECT_THAT(svg, Not(HasSubstr("stroke-dashoffset=")));
  // The box's 3-pixel outline lies inside [10, 30) x [20, 35): its middle 1.5 pixels in.
  EXPECT_THAT(svg, HasSubstr("<rect x=\"11\" y=\"21\" width=\"17\" height=\"12\""));
  EXPECT_THAT(svg, HasSubstr("fill=\"#040506\" stroke=\"#010203\" stroke-width=\"3\""));
}

}  // namespace
}  // namespace pirukado
