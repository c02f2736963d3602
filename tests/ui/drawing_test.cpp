// Drawing on the picture control with real mouse events, and the score grid driving the
// display.
#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

#include "support/ui_test_support.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// Drives a shown main window with mouse and key events, then checks the score, the labels and
// swatches, and the pixels of the picture control. Each test gets a window of its own. Mouse
// points are display pixels, and the picture starts 10 picture pixels inside the control: at zoom
// 1 display (60, 50) is picture point (50, 40), at zoom 2 point (20, 30) shows at (60, 80). Grid
// columns count from 1 but frames from 0, so column 5 is frame 4; rows and tracks both count from
// 0. Tests that write to the score directly must have the window redraw before they read it.
struct DrawingTest : ::testing::Test, WindowFixture {
  PictureViewWidget* image() { return Find<PictureViewWidget>("pictureView"); }
  ScoreGridWidget* grid() { return Find<ScoreGridWidget>("scoreGrid"); }
  const Track& track(int t) { return window->doc().score[t]; }
  void Tool(const char* button) { QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton); }
  void Zoom(int zoom) {
    // Only ever zooms in: a window already at or past the wanted zoom is left alone, and a zoom
    // the window can't reach would loop forever.
    while (window->Zoom() < zoom) {
      window->ZoomIn();
    }
  }
  void Press(Qt::MouseButton b, QPoint p) { QTest::mousePress(image(), b, {}, p); }
  void Move(QPoint p) { QTest::mouseMove(image(), p); }
  void Release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(image(), b, {}, p); }
  int UsedCells(int t) {
    int n = 0;
    // Counts used flags over the whole track, so cells recorded in the wrong place show up too.
    for (auto u : track(t).used) {
      n += u != 0;
    }
    return n;
  }
  void SetSensitivity(int s) { Find<SpinEdit>("sensitivityBox")->SetValue(s); }
  // Draws a Pen stroke: a press at (40, 40), then `moves` moves one pixel apart.
  void Stroke(int moves) {
    Press(Qt::LeftButton, {40, 40});
    // Each move goes three pixels right and one down, so Stroke(2) passes (43, 41) and (46, 42)
    // and releases at (46, 42). Stroke(0) is a press and release on one spot, which records a
    // single cell.
    for (int i = 1; i <= moves; ++i) {
      Move({40 + 3 * i, 40 + i});
    }
    Release(Qt::LeftButton, {40 + 3 * moves, 40 + moves});
  }
};

TEST_F(DrawingTest, FillClickAtZoomTwoRecordsThePicturePointAndThePressedColour) {
  // The script answers in order: the first swatch clicked takes green for the draw colour, the
  // second takes the other value for the background colour.
  questions.colors = {Color(0x00AA00), Color(0x0000CC)};
  QTest::mouseClick(Find<ColorShape>("drawColorSwatch"), Qt::LeftButton);
  QTest::mouseClick(Find<ColorShape>("backgroundColorSwatch"), Qt::LeftButton);
  Zoom(2);
  Tool("fillToolButton");
  // Odd coordinates check the rounding: (41 - 20) / 2 = 10.5 and (61 - 20) / 2 = 20.5 must both go
  // down, giving (10, 20).
  QTest::mouseClick(image(), Qt::RightButton, {}, QPoint(41, 61));
  const Cell cell = GetCell(track(0), 0);
  EXPECT_EQ(cell.used, 1);
  EXPECT_EQ(cell.mode, ModeCode(DrawMode::Fill));
  EXPECT_EQ(cell.point, (Point{10, 20}));
  EXPECT_EQ(cell.brushColor, 0x0000CCu);  // the right button's colour is the fill colour
  EXPECT_EQ(cell.penColor, 0x00AA00u);
  // Recording frame 0 moves the grid on to column 2, so the next click goes to frame 1 instead of
  // overwriting this one.
  EXPECT_EQ(grid()->Col(), 2);
  QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(41, 61));
  EXPECT_EQ(track(0).brushColors[1], 0x00AA00u);
  EXPECT_EQ(grid()->Col(), 3);
}

TEST_F(DrawingTest, SensitivityDecidesHowManyMovesAreRecorded) {
  struct Case {
    int sensitivity;
    int moves;
    int cells;
  };
  // The expected counts are the press plus one cell for every (sensitivity + 1) moves: at
  // sensitivity 2, five moves give 1 + 5 / 3 = 2 cells and six give 1 + 6 / 3 = 3.
  for (const Case c : {Case{0, 5, 6}, Case{2, 5, 2}, Case{2, 6, 3}}) {
    // The cases share one window, so the score is emptied and the grid put back to frame 0;
    // otherwise cells of the case before would be counted.
    window->doc().score = Score{};
    grid()->SetCurrentCell(1, 0);
    SetSensitivity(c.sensitivity);
    Stroke(c.moves);
    EXPECT_EQ(UsedCells(0), c.cells) << c.sensitivity << " " << c.moves;
    EXPECT_EQ(grid()->Col(), c.cells + 1);
  }
}

// The stroke stops at the track's last frame, the status line says why, and the start of
// the track is not touched.
TEST_F(DrawingTest, StrokeFromTheLastButOneFrameStopsAtTheLast) {
  grid()->SetCurrentCell(1, 0);
  Stroke(0);
  const Point first = track(0).points[0];
  // Column 499 is frame 498, which leaves the stroke that frame and one more, though it makes
  // three moves.
  grid()->SetCurrentCell(499, 0);
  Stroke(3);
  EXPECT_TRUE(track(0).used[498]);
  EXPECT_TRUE(track(0).used[499]);
  // The count alone would miss a stroke that wrapped round and overwrote frame 0, since it would
  // still be 3: frames 0, 498 and 499.
  EXPECT_EQ(track(0).points[0], first);
  EXPECT_EQ(UsedCells(0), 3);
  EXPECT_EQ(grid()->Col(), 500);
  EXPECT_TRUE(Find<QLabel>("toolStatus")->text().contains(QString::fromUtf8("トラックがいっぱい")))
      << Find<QLabel>("toolStatus")->text().toStdString();
}

TEST_F(DrawingTest, StrokeShowsFeedbackUntilTheReleaseRedraws) {
  Press(Qt::LeftButton, {40, 40});
  Move({60, 50});
  EXPECT_GT(image()->FeedbackCount(), 0);
  Release(Qt::LeftButton, {60, 50});
  EXPECT_EQ(image()->FeedbackCount(), 0);
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "None");  // the cell after the stroke
  // Column 2 is frame 1, the second cell of the stroke, holding display (60, 50) as picture point
  // (50, 40).
  grid()->SetCurrentCell(2, 0);
  window->RefreshDisplay();
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "Pen");
  EXPECT_EQ(Find<SpinEdit>("pointXBox")->Value(), 50);
  EXPECT_EQ(Find<SpinEdit>("pointYBox")->Value(), 40);
  EXPECT_EQ(Find<QLabel>("mouseXLabel")->text(), "50");
  EXPECT_EQ(Find<QLabel>("mouseYLabel")->text(), "40");
}

TEST_F(DrawingTest, RubberBandDraggedUpAndLeftStoresANormalisedRectangle) {
  Tool("rectangleToolButton");
  Press(Qt::LeftButton, {100, 120});
  Move({80, 90});
  Move({60, 50});
  EXPECT_EQ(image()->FeedbackCount(), 1);  // only the latest rubber band is shown
  Release(Qt::LeftButton, {60, 50});
  const Cell cell = GetCell(track(0), 0);
  EXPECT_EQ(cell.mode, ModeCode(DrawMode::Rect));
  // The press at (100, 120) is picture point (90, 110) and the release at (60, 50) is (50, 40).
  // The drag ran backwards, so the corners must be swapped into left, top, right, bottom order.
  EXPECT_EQ(cell.rect, (Rect{50, 40, 90, 110}));
  EXPECT_EQ(cell.point, (Point{50, 40}));
  EXPECT_EQ(image()->FeedbackCount(), 0);
  EXPECT_EQ(grid()->Col(), 2);
}

// Whether the screen shows the visible part of the picture control as it should be,
// painted piece by piece as the control asked for repaints.
::testing::AssertionResult ScreenShowsView(PictureViewWidget* view) {
  // Pending repaints must reach the screen before it is grabbed, or the comparison would see the
  // old picture.
  QApplication::processEvents();
  const QRect visible = view->visibleRegion().boundingRect();
  // An empty region fails outright, since comparing two empty images would prove nothing.
  if (visible.isEmpty()) {
    return ::testing::AssertionFailure() << "nothing visible";
  }
  // The grab is taken from the top-level window, so the control's own coordinates have to be
  // mapped to it first.
  const QPoint topLeft = view->mapTo(view->window(), visible.topLeft());
  const QImage shown = view->screen()
                           ->grabWindow(view->window()->winId(), topLeft.x(), topLeft.y(),
                                        visible.width(), visible.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  // QImage also compares formats, which is why the grab was converted to RGB32 above.
  if (shown != view->RenderRegion(visible)) {
    return ::testing::AssertionFailure() << "stale pixels in " << visible.x() << "," << visible.y()
                                         << " " << visible.width() << "x" << visible.height();
  }
  return ::testing::AssertionSuccess();
}

TEST_F(DrawingTest, ScreenFollowsTheRubberBandWithoutLeftovers) {
  Tool("rectangleToolButton");
  Press(Qt::LeftButton, {150, 150});
  // The last point turns back towards the press, so the band shrinks and the part it gives up has
  // to be repainted.
  for (const QPoint p : {QPoint(120, 130), QPoint(90, 100), QPoint(70, 60), QPoint(100, 90)}) {
    Move(p);
    EXPECT_TRUE(ScreenShowsView(image()));
  }
  Release(Qt::LeftButton, {100, 90});
  EXPECT_TRUE(ScreenShowsView(image()));
}

// A wide pen at zoom 2 paints well beyond the line between two mouse points, so a repaint area
// built from the bare points would leave stale pixels. The moves change direction to try several
// slopes.
TEST_F(DrawingTest, ScreenFollowsAWidePenStroke) {
  Zoom(2);
  Find<SpinEdit>("penSizeBox")->SetValue(5);
  Press(Qt::LeftButton, {150, 150});
  for (const QPoint p : {QPoint(170, 130), QPoint(200, 200), QPoint(120, 210)}) {
    Move(p);
    EXPECT_TRUE(ScreenShowsView(image()));
  }
  Release(Qt::LeftButton, {120, 210});
  EXPECT_TRUE(ScreenShowsView(image()));
}

TEST_F(DrawingTest, PointEditRightClickFindsAPointTwoPixelsAwayButNotThree) {
  Track& t = window->doc().score[1];
  for (int f = 3; f <= 6; ++f) {
    t.used[f] = 1;
    t.modes[f] = ModeCode(DrawMode::Pen);
    t.points[f] = {50 + 10 * f, 60};
  }
  Tool("pointEditToolButton");
  // Frame 3 holds (80, 60); at zoom 1 its display pixel is (90, 70).
  QTest::mouseClick(image(), Qt::RightButton, {}, QPoint(90 + 3, 70));
  EXPECT_TRUE(questions.messages.isEmpty());
  QTest::mouseClick(image(), Qt::RightButton, {}, QPoint(90 - 2, 70 + 2));
  ASSERT_EQ(questions.messages.size(), 1);
  EXPECT_EQ(questions.messages[0], QString::fromUtf8("発見しました"));
  const GridPosition p = grid()->Position();
  // The selection runs from the found frame 3 to frame 6, the last of the four used ones, and the
  // current cell sits at that end. The label counts from 1: L = 3 + 1, R = 6 + 1, W = 7 - 4 + 1 =
  // 4.
  EXPECT_EQ(p.selection, (GridSelection{3, 1, 6, 1}));
  EXPECT_EQ(p.frame, 6);
  EXPECT_EQ(p.track, 1);
  EXPECT_EQ(Find<QLabel>("selectionLabel")->text(), "L=4 R=7 W=4");
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "Pen");
}

TEST_F(DrawingTest, PickerOverTheMarginPicksWhiteAndOverThePictureItsColour) {
  window->doc().background = Image(200, 200, 0x336699);
  window->RefreshDisplay();
  Tool("pickerToolButton");
  QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(Find<ColorShape>("drawColorSwatch")->GetColor(), 0x336699u);
  QTest::mouseClick(image(), Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_EQ(Find<ColorShape>("backgroundColorSwatch")->GetColor(), 0x336699u);
  // (3, 4) lies in the 10-pixel margin, outside the picture.
  QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(3, 4));
  EXPECT_EQ(Find<ColorShape>("drawColorSwatch")->GetColor(), kWhite);
  // The dotted frame is part of what is shown.
  QTest::mouseClick(image(), Qt::RightButton, {}, QPoint(10, 12));
  // The frame inverts what lies under it: 0x336699 becomes 0xCC9966.
  EXPECT_EQ(Find<ColorShape>("backgroundColorSwatch")->GetColor(), 0x336699u ^ 0xFFFFFFu);
  // Picking a colour is not drawing, so no cell may be recorded.
  EXPECT_EQ(UsedCells(0), 0);
}

TEST_F(DrawingTest, PointerCrossGoesThroughTheCurrentCellsPoint) {
  Track& t = window->doc().score[0];
  t.used[0] = 1;
  t.modes[0] = ModeCode(DrawMode::Dot);
  t.points[0] = {20, 30};
  Zoom(2);
  window->RefreshDisplay();
  // White before the switch is on, so the black found afterwards can only come from the cross.
  EXPECT_EQ(image()->ShownPixel(60, 5), kWhite);
  QTest::mouseClick(Find<QWidget>("pointerCrossCheck"), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(image()->ShownPixel(60, 5), kBlack);
  EXPECT_EQ(image()->ShownPixel(5, 80), kBlack);
  EXPECT_EQ(image()->ShownPixel(60, 80), kWhite);  // inverted twice where the lines cross
  // An empty current cell shows no cross.
  grid()->SetCurrentCell(2, 0);
  window->RefreshDisplay();
  EXPECT_EQ(image()->ShownPixel(60, 5), kWhite);
}

TEST_F(DrawingTest, RangeDraggedUpwardsKeepsTheRowWhereItBegan) {
  QWidget* viewport = grid()->viewport();
  const QPoint from = grid()->CellRect(5, 3).center();
  const QPoint to = grid()->CellRect(8, 1).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  QTest::mouseMove(viewport, to);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
  const GridPosition p = grid()->Position();
  // The current cell stays where the drag began, at row 3 and column 5 (frame 4), while the
  // selection is put in order as frames 4 to 7 and tracks 1 to 3.
  EXPECT_EQ(p.track, 3);
  EXPECT_EQ(p.frame, 4);
  EXPECT_EQ(p.selection, (GridSelection{4, 1, 7, 3}));
  EXPECT_EQ(Find<QLabel>("selectionLabel")->text(), "L=5 R=8 W=4");
}

TEST_F(DrawingTest, MovingOverTheGridShowsTheColumn) {
  QWidget* viewport = grid()->viewport();
  QTest::mouseMove(viewport, grid()->CellRect(12, 2).center());
  QApplication::processEvents();
  EXPECT_EQ(Find<QLabel>("gridMouseLabel")->text(), "P=12");
}

TEST_F(DrawingTest, ArrowKeysOnTheGridMoveTheCellAndRedraw) {
  Track& t = window->doc().score[0];
  t.used[1] = 1;
  t.modes[1] = ModeCode(DrawMode::Fill);
  t.penColors[1] = 0x111111;
  t.brushColors[1] = 0x222222;
  // The wait belongs to the frame, not to a track.
  window->doc().frameWaits[1] = 35;
  grid()->setFocus();
  QTest::keyClick(grid(), Qt::Key_Right);
  EXPECT_EQ(grid()->Col(), 2);
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "Fill");
  EXPECT_EQ(Find<SpinEdit>("waitBox")->Value(), 35);
  // A fill shows its fill colour as the colour it was drawn with.
  EXPECT_EQ(Find<ColorShape>("cellDrawColorSwatch")->GetColor(), 0x222222u);
  EXPECT_EQ(Find<ColorShape>("cellBackgroundColorSwatch")->GetColor(), 0x111111u);
  QTest::keyClick(grid(), Qt::Key_Right);
  // Frame 2 is empty: the mode and the wait follow it, but the swatch keeps the colour of the last
  // used cell.
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "None");
  EXPECT_EQ(Find<ColorShape>("cellDrawColorSwatch")->GetColor(), 0x222222u);  // kept
  EXPECT_EQ(Find<SpinEdit>("waitBox")->Value(), 0);
}

// A dot of radius 3 in red at (50, 50) of a track and frame.
void PutDot(Score& score, int track, int frame) {
  Track& t = score[track];
  t.used[frame] = 1;
  t.modes[frame] = ModeCode(DrawMode::Dot);
  t.points[frame] = {50, 50};
  // Red is the lowest byte of a colour.
  t.penColors[frame] = 0x0000FF;
  t.brushColors[frame] = 0x0000FF;
  t.penSizes[frame] = 3;
}

TEST_F(DrawingTest, DisplayDrawsTheScoreUpToTheCurrentCellOrWholeWithTheWholeScoreSwitch) {
  PutDot(window->doc().score, 0, 5);
  PutDot(window->doc().score, 2, 0);
  const QPoint dot(60, 60);  // (50, 50) at zoom 1
  window->RefreshDisplay();
  // At frame 0 of track 0 neither dot is due: one is five frames later, the other two tracks
  // further down.
  EXPECT_EQ(image()->ShownPixel(dot.x(), dot.y()), kWhite);
  grid()->SetCurrentCell(1, 2);  // frame 0 of tracks 0..2
  window->RefreshDisplay();
  EXPECT_EQ(image()->ShownPixel(dot.x(), dot.y()), 0x0000FFu);
  // Takes away the dot on track 2, so the red pixel at column 6 (frame 5) can only come from track
  // 0.
  window->doc().score[2].used[0] = 0;
  grid()->SetCurrentCell(6, 0);
  window->RefreshDisplay();
  EXPECT_EQ(image()->ShownPixel(dot.x(), dot.y()), 0x0000FFu);
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "Dot");

  // With the whole-score switch the whole score is drawn wherever the current cell is; only the
  // labels follow.
  grid()->SetCurrentCell(1, 0);
  Find<QAction>("wholeScoreAction")->trigger();
  EXPECT_EQ(image()->ShownPixel(dot.x(), dot.y()), 0x0000FFu);
  EXPECT_EQ(Find<QLabel>("modeLabel")->text(), "None");
}

TEST_F(DrawingTest, ReleasedStrokeIsDrawnFromTheScore) {
  Press(Qt::LeftButton, {40, 40});
  Move({80, 40});
  Release(Qt::LeftButton, {80, 40});
  EXPECT_EQ(image()->FeedbackCount(), 0);
  // With no feedback left, the black pixel halfway along the line must come from the recorded
  // cells; white three pixels below shows that the line is thin.
  EXPECT_EQ(image()->ShownPixel(60, 40), kBlack);
  EXPECT_EQ(image()->ShownPixel(60, 43), kWhite);
}

}  // namespace
}  // namespace pirukado
