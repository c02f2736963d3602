/*
 * Tests the grid widget alone, with no main window: mouse, key and wheel events go to it, and the
 * results are read from its position, its signals and the pixels of a grabbed image. Columns are
 * counted from 0, the fixed one, while positions and selections hold frames, so column c stands
 * for frame c - 1. The grid paints from a score it refers to but does not own, and a test that
 * writes to that score asks for a repaint itself. Later tests cover the song's outline, first as
 * computed pixels and then as drawn in its strip, and the play marker.
 */
#include "ui/widgets/score_grid_widget.h"
#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

namespace pirukado {
namespace {

class ScoreGridWidgetTest : public ::testing::Test {
 protected:
  ScoreGridWidgetTest() : score(std::make_unique<Score>()) {
    grid = std::make_unique<ScoreGridWidget>(*score);
    // At 400 pixels only a small part of the 500 frames fits, which the scrolling tests depend on.
    grid->resize(400, grid->sizeHint().height());
    grid->show();
    // Waits until the window is really shown, so that events and grabs meet a laid-out grid. A
    // constructor cannot use ASSERT, hence EXPECT.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }

  QWidget* View() { return grid->viewport(); }
  // CellRect is in viewport coordinates, so the centre can go straight into events sent to View().
  QPoint Center(int col, int row) { return grid->CellRect(col, row).center(); }
  QColor PixelOf(const QImage& image, int col, int row) {
    return image.pixelColor(grid->CellRect(col, row).center());
  }

  // Declared before the grid so that it is destroyed after it: the grid keeps referring to this
  // score.
  std::unique_ptr<Score> score;
  std::unique_ptr<ScoreGridWidget> grid;
};

TEST_F(ScoreGridWidgetTest, IsFoundByItsControlName) {
  EXPECT_EQ(grid->objectName(), "scoreGrid");
  EXPECT_EQ(grid->Position(), GridPosition{});
  EXPECT_EQ(grid->focusPolicy(), Qt::StrongFocus);
}

TEST_F(ScoreGridWidgetTest, ClickMovesTheCurrentCellAndReportsTheRelease) {
  QSignalSpy released(grid.get(), &ScoreGridWidget::mouseReleased);
  QTest::mouseClick(View(), Qt::LeftButton, {}, Center(12, 2));
  EXPECT_EQ(grid->Col(), 12);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Position().selection, (GridSelection{11, 2, 11, 2}));
  EXPECT_EQ(released.count(), 1);
}

// The current cell stays where the button went down, while the selection is put in order, lower
// frame and track first, whichever way the drag went.
TEST_F(ScoreGridWidgetTest, DragFromRowThreeUpToRowOneKeepsTrackThree) {
  QSignalSpy moved(grid.get(), &ScoreGridWidget::mouseMovedOverColumn);
  QTest::mousePress(View(), Qt::LeftButton, {}, Center(10, 3));
  QTest::mouseMove(View(), Center(14, 2));
  QTest::mouseMove(View(), Center(20, 1));
  QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(20, 1));
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 10);
  EXPECT_EQ(grid->Position().selection, (GridSelection{9, 1, 19, 3}));
  // Guards last(), which needs at least one recorded signal. Further moves may be reported, so the
  // count is a minimum.
  ASSERT_GE(moved.count(), 2);
  EXPECT_EQ(moved.last().at(0).toInt(), 20);
}

// The current cell stays at column 5, row 0, and the selection stretches from there to the clicked
// cell.
TEST_F(ScoreGridWidgetTest, ShiftClickMovesOnlyTheAnchor) {
  QTest::mouseClick(View(), Qt::LeftButton, {}, Center(5, 0));
  QTest::mouseClick(View(), Qt::LeftButton, Qt::ShiftModifier, Center(9, 2));
  EXPECT_EQ(grid->Col(), 5);
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_EQ(grid->Position().selection, (GridSelection{4, 0, 8, 2}));
}

TEST_F(ScoreGridWidgetTest, ArrowKeysWithAndWithoutShift) {
  QTest::mouseClick(View(), Qt::LeftButton, {}, Center(7, 1));
  QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
  // With Shift the current cell itself moves, unlike in a mouse drag, and the end at row 1 stays
  // fixed.
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Position().selection, (GridSelection{6, 1, 6, 3}));
  // Created after the Shift steps, so it counts just the release of the Right key.
  QSignalSpy keyUp(grid.get(), &ScoreGridWidget::keyReleased);
  QTest::keyClick(grid.get(), Qt::Key_Right);
  EXPECT_EQ(grid->Col(), 8);
  EXPECT_EQ(grid->Row(), 3);
  // A step without Shift drops the old block and leaves the new current cell selected.
  EXPECT_EQ(grid->Position().selection, (GridSelection{7, 3, 7, 3}));
  EXPECT_EQ(keyUp.count(), 1);
}

TEST_F(ScoreGridWidgetTest, KeepsTheCurrentCellInSight) {
  QTest::keyClick(grid.get(), Qt::Key_End);
  EXPECT_EQ(grid->Col(), 500);
  // The whole cell must lie in view, not merely an edge of it.
  EXPECT_TRUE(View()->rect().contains(grid->CellRect(500, 0)));
  grid->MoveToFrame(29);
  // Frame 29 is column 30.
  EXPECT_TRUE(View()->rect().contains(grid->CellRect(30, 0)));
  grid->ScrollToLeftColumn(20);
  // A delta of -120 is one notch of a common wheel turned towards the user; it moves the grid on
  // by three columns, from 20 to 23.
  QWheelEvent down(QPointF(30, 5), View()->mapToGlobal(QPointF(30, 5)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View(), &down);
  EXPECT_EQ(grid->LeftCol(), 23);
  grid->ScrollToLeftColumn(100);
  // QRect::right() is the last pixel inside the cell, so one further is the grid line and two
  // further is where the first scrolled column begins.
  EXPECT_EQ(grid->CellRect(100, 0).left(), grid->CellRect(0, 0).right() + 2);
  // Clicks have to be mapped through the scroll position, here with column 100 at the left.
  QTest::mouseClick(View(), Qt::LeftButton, {}, Center(104, 4));
  EXPECT_EQ(grid->Col(), 104);
  EXPECT_EQ(grid->Row(), 4);
}

TEST_F(ScoreGridWidgetTest, DragPastAnEdgeScrollsAndKeepsToTheNearestCell) {
  grid->ScrollToLeftColumn(50);
  QTest::mousePress(View(), Qt::LeftButton, {}, Center(55, 1));
  // Beyond the left edge, the move scrolls by one column and extends the selection to column 49,
  // frame 48, the nearest one then in sight.
  QTest::mouseMove(View(), QPoint(-20, Center(55, 1).y()));
  EXPECT_EQ(grid->LeftCol(), 49);
  EXPECT_EQ(grid->Position().selection, (GridSelection{48, 1, 54, 1}));
  // Past the right edge now, and at the height of row 0. The release at the same point scrolls no
  // further, so the left column ends at 50.
  QTest::mouseMove(View(), QPoint(View()->width() + 5, Center(55, 0).y()));
  QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(View()->width() + 5, Center(55, 0).y()));
  EXPECT_EQ(grid->LeftCol(), 50);
  const GridSelection s = grid->Position().selection;
  // Frame f shows in column f + 1.
  EXPECT_EQ(s.firstFrame, 54);
  // The selection ends at the last column that is wholly visible; the next one is cut off or out
  // of view.
  EXPECT_TRUE(View()->rect().contains(grid->CellRect(s.lastFrame + 1, 0)));
  EXPECT_FALSE(View()->rect().contains(grid->CellRect(s.lastFrame + 2, 0)));
  EXPECT_EQ(grid->Col(), 55);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(ScoreGridWidgetTest, DraggingARowByItsFixedCellReportsTheMove) {
  QSignalSpy rowMoved(grid.get(), &ScoreGridWidget::rowMoved);
  // Puts the current cell away from the dragged row, so that a change to it would be noticed.
  QTest::mouseClick(View(), Qt::LeftButton, {}, Center(6, 2));
  QTest::mousePress(View(), Qt::LeftButton, {}, Center(0, 0));
  QTest::mouseMove(View(), Center(0, 2));
  // Leaving the fixed column does not end the row drag; just the row under the mouse decides the
  // target.
  QTest::mouseMove(View(), Center(3, 3));
  QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(3, 3));
  ASSERT_EQ(rowMoved.count(), 1);
  EXPECT_EQ(rowMoved.at(0).at(0).toInt(), 0);
  EXPECT_EQ(rowMoved.at(0).at(1).toInt(), 3);
  // The grid moves nothing itself, not even its cursor.
  EXPECT_EQ(grid->Col(), 6);
  EXPECT_EQ(grid->Row(), 2);

  // Pressing and releasing on the same fixed cell moves no row, so no second signal comes.
  QTest::mouseClick(View(), Qt::LeftButton, {}, Center(0, 4));
  EXPECT_EQ(rowMoved.count(), 1);
}

TEST_F(ScoreGridWidgetTest, ReportsDoubleClicks) {
  QSignalSpy doubleClicked(grid.get(), &ScoreGridWidget::doubleClicked);
  QTest::mouseDClick(View(), Qt::LeftButton, {}, Center(9, 1));
  EXPECT_EQ(doubleClicked.count(), 1);
  EXPECT_EQ(grid->Col(), 9);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(ScoreGridWidgetTest, MovingAfterADoubleClickLeavesTheSelectionAlone) {
  // What a double-click handler selects must survive a jittery release.
  QObject::connect(grid.get(), &ScoreGridWidget::doubleClicked, grid.get(), [&] {
    grid->Select({4, 1, 11, 1});
  });
  QTest::mouseDClick(View(), Qt::LeftButton, {}, Center(9, 1));
  QTest::mouseMove(View(), Center(8, 1));
  QTest::mouseRelease(View(), Qt::LeftButton, {}, Center(8, 1));
  const GridPosition p = grid->Position();
  EXPECT_EQ(p.selection, (GridSelection{4, 1, 11, 1}));
  // Select puts the current cell at the last frame it is given.
  EXPECT_EQ(p.frame, 11);
}

TEST_F(ScoreGridWidgetTest, MouseMoveReportsTheColumnUnderTheMouse) {
  grid->resize(400, grid->sizeHint().height() + 20);  // room below the rows
  QSignalSpy moved(grid.get(), &ScoreGridWidget::mouseMovedOverColumn);
  QTest::mouseMove(View(), Center(0, 1));
  QTest::mouseMove(View(), Center(3, 4));
  // Three pixels under the last row there is no cell, and the column is reported as -1.
  QTest::mouseMove(View(), QPoint(20, grid->CellRect(0, 4).bottom() + 3));
  ASSERT_EQ(moved.count(), 3);
  EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
  // No button is held during these moves: the column is reported for plain hovering too, the fixed
  // column as 0.
  EXPECT_EQ(moved.at(1).at(0).toInt(), 3);
  EXPECT_EQ(moved.at(2).at(0).toInt(), -1);
}

TEST_F(ScoreGridWidgetTest, PaintsCellsInModeColoursAndSelectedCellsInTheSelectionColour) {
  Track& t = (*score)[1];
  const struct {
    int frame;
    DrawMode mode;
  } cells[] = {{0, DrawMode::Pen},
               {1, DrawMode::Fill},
               {2, DrawMode::FillRoundRect},
               {3, DrawMode::PointEdit},
               {4, DrawMode::Pen}};
  for (const auto& c : cells) {
    t.used[c.frame] = 1;
    t.modes[c.frame] = ModeCode(c.mode);
  }
  t.modes[5] = ModeCode(DrawMode::Pen);  // not used: painted as an empty cell
  t.used[6] = 1;
  t.modes[6] = 200;            // no grid colour
  // Frame 4 is column 5. The selection covers a used cell in row 1 and an empty one in row 0, and
  // both must take the selection colour.
  grid->Select({4, 0, 4, 1});  // used, but selected
  // The cells were written directly into the score, which does not tell the grid.
  grid->RepaintGrid();

  const QImage image = View()->grab().toImage();
  const QPalette& pal = grid->palette();
  EXPECT_EQ(PixelOf(image, 1, 1), QColor(255, 0, 0));
  EXPECT_EQ(PixelOf(image, 2, 1), QColor(255, 255, 0));
  EXPECT_EQ(PixelOf(image, 3, 1), QColor(128, 0, 128));
  // PointEdit is a used cell whose mode has no colour of its own, so it looks empty, like the
  // unknown mode 200 in column 7.
  EXPECT_EQ(PixelOf(image, 4, 1), pal.color(QPalette::Base));
  EXPECT_EQ(PixelOf(image, 5, 1), pal.color(QPalette::Highlight));
  EXPECT_EQ(PixelOf(image, 5, 0), pal.color(QPalette::Highlight));
  EXPECT_EQ(PixelOf(image, 6, 1), pal.color(QPalette::Base));
  EXPECT_EQ(PixelOf(image, 7, 1), pal.color(QPalette::Base));
  // The fixed column in the button colour, with the track number drawn on it.
  const QRect fixed = grid->CellRect(0, 1);
  // One pixel in from the corner, clear of the number drawn in the cell.
  EXPECT_EQ(image.pixelColor(fixed.topLeft() + QPoint(1, 1)), pal.color(QPalette::Button));
  bool numbered = false;
  for (int y = fixed.top(); y <= fixed.bottom(); ++y) {
    for (int x = fixed.left(); x <= fixed.right(); ++x) {
      numbered = numbered || image.pixelColor(x, y) != pal.color(QPalette::Button);
    }
  }
  EXPECT_TRUE(numbered);
  // If these two colours were equal, the check of the fixed column could not tell it from an
  // ordinary cell.
  EXPECT_NE(pal.color(QPalette::Button), pal.color(QPalette::Base));
  // A grid line runs between neighbouring cells.
  const QRect a = grid->CellRect(2, 1);
  EXPECT_NE(image.pixelColor(a.right() + 1, a.center().y()), QColor(255, 255, 0));
}

// The song's outline laid along the frames: each frame's column shows the song from its
// start to the next frame's, shifted by the offset; nothing before the song or after it.
struct ShapeCase {
  const char* what;
  // Holds one more entry than there are frames; the last one is the end of the last frame.
  std::vector<std::int64_t> starts;  // hundredths of a second
  // Added to the time of a frame to get the time in the song: with 200, the frame at 100 ms shows
  // the song from 300 ms. A negative offset delays the song.
  std::int64_t offsetMs;
  // For each frame: whether any of it shows song, and whether it shows the loud block.
  std::vector<bool> present;
  std::vector<bool> loud;
};

TEST(SongWaveShape, LaysTheSongAlongTheFramesAsTheWaitsAndOffsetPlaceIt) {
  // One second of song in 10 ms blocks, silent but for the block from 300 to 310 ms.
  WaveformSummary summary;
  summary.blockMs = 10;
  summary.durationMs = 1000;
  summary.low.assign(100, -10);
  summary.high.assign(100, 10);
  // Block 30 begins at 30 * 10 = 300 ms. Its low and high differ in size, so a swap of the two
  // would show.
  summary.low[30] = -20000;
  summary.high[30] = 30000;
  const std::vector<ShapeCase> cases = {
      {"100 ms frames", {0, 10, 20, 30, 40}, 0, {1, 1, 1, 1}, {0, 0, 0, 1}},
      {"a long wait holds the click", {0, 50, 60, 70, 80}, 0, {1, 1, 1, 1}, {1, 0, 0, 0}},
      {"song starts 200 ms in", {0, 10, 20, 30, 40}, 200, {1, 1, 1, 1}, {0, 1, 0, 0}},
      {"song starts after frame 1", {0, 10, 20, 30, 40}, -150, {0, 1, 1, 1}, {0, 0, 0, 0}},
      {"song ends during frame 3", {0, 40, 80, 120, 160}, 0, {1, 1, 1, 0}, {1, 0, 0, 0}},
  };
  for (const ShapeCase& c : cases) {
    const SongWaveShape shape = ShapeSongWave(summary, c.starts, c.offsetMs, 9);
    // The loops below index by frame and pixel, nine pixels to a frame, so a wrong size has to
    // stop the test here.
    ASSERT_EQ(shape.present.size(), (c.starts.size() - 1) * 9) << c.what;
    // The peak is taken over the whole song: it stays 30000 with the offset of -150, where the
    // loud block falls after the last frame.
    EXPECT_EQ(shape.peak, 30000) << c.what;
    for (std::size_t f = 0; f + 1 < c.starts.size(); ++f) {
      bool present = false;
      bool loud = false;
      for (std::size_t p = f * 9; p < f * 9 + 9; ++p) {
        present = present || shape.present[p];
        // Both extremes must arrive undiminished. In the 500 ms frame a pixel spans more than 55
        // ms, several blocks, and averaging them would lose the short one.
        loud = loud || (shape.present[p] && shape.high[p] == 30000 && shape.low[p] == -20000);
      }
      EXPECT_EQ(present, c.present[f]) << c.what << ", frame " << f;
      EXPECT_EQ(loud, c.loud[f]) << c.what << ", frame " << f;
    }
  }
  // The click is in the pixel whose stretch of song holds 300 ms: pixel 2 of frame 2 when
  // frame 2 (starting at 200 ms) is 360 ms long, 40 ms a pixel.
  const SongWaveShape wide = ShapeSongWave(summary, {0, 20, 56}, 0, 9);
  for (int p = 0; p < 9; ++p) {
    // Pixel 2 of the second frame covers 280 to 320 ms, the only one to reach the block at 300.
    // The 9 skips the pixels of the first frame.
    EXPECT_EQ(wide.high[std::size_t(9 + p)] == 30000, p == 2) << p;
  }
}

// A shape with song in frames 3 and 4, loud in frame 3.
SongWaveShape TwoFramesOfSong() {
  SongWaveShape shape;
  // One outline pixel for each pixel of a grid column, the grid line included.
  shape.pixelsPerFrame = ScoreGridWidget::kColumnPitch;
  const std::size_t pixels = std::size_t(kFrameCount) * std::size_t(shape.pixelsPerFrame);
  shape.low.assign(pixels, 0);
  shape.high.assign(pixels, 0);
  shape.present.assign(pixels, false);
  // Goes over both frames. The first gets the loud values, and the second keeps zeros but is
  // marked present, which is silence within the song rather than no song.
  for (int p = 0; p < 2 * shape.pixelsPerFrame; ++p) {
    const std::size_t at = std::size_t(3 * shape.pixelsPerFrame + p);
    shape.present[at] = true;
    if (p < shape.pixelsPerFrame) {
      shape.low[at] = -30000;
      shape.high[at] = 30000;
    }
  }
  shape.peak = 30000;
  return shape;
}

TEST_F(ScoreGridWidgetTest, TheSongShowsInItsStripAndLeavesTheCellsAsTheyWere) {
  Cell cell;
  cell.used = 1;
  cell.mode = ModeCode(DrawMode::Rect);
  // A cell in the same column as the loud frame, so an outline drawn too high would change its
  // pixels.
  SetCell((*score)[4], 3, cell);
  grid->RepaintGrid();
  const QImage before = View()->grab().toImage();
  grid->SetSongWave(TwoFramesOfSong());
  ASSERT_TRUE(grid->HasSongWave());
  const QImage after = View()->grab().toImage();
  // The cells and the header are as they were.
  const QRect cells(0, 0, after.width(), grid->SongStripRect(1).top());
  EXPECT_EQ(after.copy(cells), before.copy(cells));
  // Pixels of the outline's colour in a frame's part of the strip.
  auto waveIn = [&](int frame) {
    const QRect part = grid->SongStripRect(frame + 1);
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      for (int x = part.left(); x <= part.right(); ++x) {
        if (after.pixelColor(x, y) != before.pixelColor(x, y)) ++count;
      }
    }
    return count;
  };
  const int height = ScoreGridWidget::kSongStripHeight;
  // The loud frame reaches the peak both ways and so must fill more than two thirds of its part of
  // the strip.
  EXPECT_GT(waveIn(3), ScoreGridWidget::kColumnPitch * height * 2 / 3);  // loud
  EXPECT_EQ(waveIn(4), ScoreGridWidget::kColumnPitch);                   // quiet: one line
  EXPECT_EQ(waveIn(2), 0);                                               // before the song
  EXPECT_EQ(waveIn(5), 0);                                               // after it
  // An empty shape takes the outline away, and the grid must then look exactly as before.
  grid->SetSongWave({});
  EXPECT_FALSE(grid->HasSongWave());
  EXPECT_EQ(View()->grab().toImage(), before);

  // A note shows in the strip while there is no outline, and not over one.
  const QRect strip(0, grid->SongStripRect(1).top(), before.width(),
                    ScoreGridWidget::kSongStripHeight);
  grid->SetSongStripNote(QStringLiteral("Making the outline"));
  EXPECT_NE(View()->grab().toImage().copy(strip), before.copy(strip));
  EXPECT_EQ(View()->grab().toImage().copy(cells), before.copy(cells));
  grid->SetSongWave(TwoFramesOfSong());
  // The note is still set, but the outline hides it: the picture equals the one taken without a
  // note.
  EXPECT_EQ(View()->grab().toImage(), after);
}

// Records the parts of the grid that are painted again.
class PaintedParts : public QObject {
 public:
  QRegion painted;
  // Adds up the regions until painted is reset. Returning false lets the paint event go on to the
  // viewport, so drawing is unaffected.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

TEST_F(ScoreGridWidgetTest, ThePlayMarkerIsALineAtItsPlaceThatRepaintsOnlyItself) {
  const QColor marker(222, 28, 36);
  auto markerColumns = [&] {
    const QImage image = View()->grab().toImage();
    std::vector<int> xs;
    // Looks along one line through the middle of row 2, where the score is empty and nothing else
    // has the marker's colour.
    const int y = grid->CellRect(1, 2).center().y();
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == marker) xs.push_back(x);
    }
    return xs;
  };
  EXPECT_TRUE(markerColumns().empty());
  EXPECT_FALSE(grid->PlayMarkerX());

  // Frame 5 is column 6; half way through it.
  grid->SetPlayMarker(5, 0.5);
  const QRect column = grid->CellRect(6, 0);
  // The second argument is the part of the frame already played, measured over the column pitch
  // from the left edge of the column.
  const int x = column.left() + int(std::lround(ScoreGridWidget::kColumnPitch * 0.5));
  ASSERT_EQ(grid->PlayMarkerX(), std::optional<int>(x));
  std::vector<int> xs = markerColumns();
  ASSERT_FALSE(xs.empty());
  // The line may be up to three pixels wide and need not be centred, but it has to touch x or the
  // pixel before it.
  EXPECT_LE(xs.front(), x);
  EXPECT_GE(xs.back(), x - 1);
  EXPECT_LE(xs.size(), 3u);
  // It runs from the header down through the song's strip.
  const QImage image = View()->grab().toImage();
  EXPECT_EQ(image.pixelColor(x, 2), marker);
  EXPECT_EQ(image.pixelColor(x, grid->SongStripRect(6).center().y()), marker);

  // Moving it paints again only where it was and where it is.
  PaintedParts parts;
  View()->installEventFilter(&parts);
  // Lets paints still waiting from earlier steps through, so that they are not counted against the
  // move.
  QCoreApplication::processEvents();
  parts.painted = QRegion();
  grid->SetPlayMarker(20, 0.0);
  // The repaint is only requested by SetPlayMarker and arrives with the event loop.
  QCoreApplication::processEvents();
  // Removed before markerColumns grabs the viewport, since a grab paints all of it and would spoil
  // the record.
  View()->removeEventFilter(&parts);
  ASSERT_FALSE(parts.painted.isEmpty());
  // Two narrow pieces are expected, at the old and the new place; one rectangle around both would
  // be far wider than 4.
  for (const QRect& r : parts.painted) EXPECT_LE(r.width(), 4) << r.x();
  xs = markerColumns();
  ASSERT_FALSE(xs.empty());
  // A part of 0.0 puts the marker at the left edge of column 21, frame 20.
  EXPECT_NEAR(xs.front(), grid->CellRect(21, 0).left(), 1);
  EXPECT_LE(xs.size(), 3u);

  // Out of sight it shows nowhere; cleared, it is gone.
  grid->SetPlayMarker(400, 0.5);
  // Frame 400 is far beyond the visible columns, and setting the marker does not scroll to it.
  EXPECT_FALSE(grid->PlayMarkerX());
  EXPECT_TRUE(markerColumns().empty());
  // A part of 1.0, the very end of the frame, still gives a visible marker.
  grid->SetPlayMarker(2, 1.0);
  EXPECT_FALSE(markerColumns().empty());
  grid->ClearPlayMarker();
  EXPECT_TRUE(markerColumns().empty());
}

}  // namespace
}  // namespace pirukado
