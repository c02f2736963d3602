// The score commands of the main window driven as a user drives them: grid selections made
// with the mouse and keys, buttons and menu items, the file dialogs answered by a script.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "core/io/score_file.h"
#include "support/ui_test_support.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// PutCell gives this colour to the pen, so a drawn line stands out from kWhite, the blank
// picture's colour.
constexpr Color kRed = 0x0000FF;

// Fills the stored fields of one cell directly, without a command or a redraw; a test that needs
// the window to show it calls RefreshDisplay itself. The rect is derived from the point, so {3, 4}
// gives {3, 4, 8, 11} and cells with different points also differ in their rects.
void PutCell(Score& score, int track, int frame, DrawMode mode, Point point) {
  Track& t = score[track];
  t.used[frame] = 1;
  t.modes[frame] = ModeCode(mode);
  t.points[frame] = point;
  t.penColors[frame] = kRed;
  t.brushColors[frame] = 0x00FF00;
  t.penSizes[frame] = 1;
  t.rects[frame] = Rect{point.x, point.y, point.x + 5, point.y + 7};
}

// Drives the window through its controls, looked up by object name, and reads results straight
// from doc(). References taken from doc() are live, so a test that compares before and after has
// to copy the score or track first.
struct ScoreCommandsTest : ::testing::Test, WindowFixture {
  Document& doc() { return window->doc(); }
  ScoreGridWidget* grid() { return Find<ScoreGridWidget>("scoreGrid"); }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void Trigger(const char* item) { Find<QAction>(item)->trigger(); }
  // Turns a point of the picture into a pixel of the view. The margin is zoomed along with the
  // picture, so it is added before multiplying: at zoom 2, picture x 50 is read at (50 + margin) *
  // 2, the left edge of that enlarged pixel.
  Color Shown(Point picturePoint) {
    const int zoom = window->Zoom();
    return Find<PictureViewWidget>("pictureView")
        ->ShownPixel((picturePoint.x + kPictureMargin) * zoom,
                     (picturePoint.y + kPictureMargin) * zoom);
  }
};

// Looks at a fresh window, with nothing copied or selected by the user yet. Paste has to be
// enabled even then: a disabled button would ignore the click in the test of pasting before any
// copy, and that test would prove nothing.
TEST_F(ScoreCommandsTest, EveryScoreControlAndMenuItemIsOffered) {
  for (const char* name :
       {"loadScoreButton", "saveScoreButton", "copyScoreButton", "pasteScoreButton",
        "cutScoreButton", "deleteScoreButton", "clearScoreButton", "adjustIntervalButton",
        "setPenSizeButton", "setColorsButton", "setPointButton", "intervalCountBox", "waitBox",
        "pointXBox", "pointYBox", "cellDrawColorSwatch", "cellBackgroundColorSwatch"}) {
    EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
  }
  for (const char* name :
       {"loadScoreAction", "saveScoreAction", "copyScoreAction", "pasteScoreAction",
        "cutScoreAction", "deleteScoreAction", "clearScoreAction", "flipLeftRightAction",
        "flipUpDownAction", "rotateLeftAction", "rotateRightAction", "scalePointsAction",
        "lineToPolygonAction"}) {
    EXPECT_TRUE(Find<QAction>(name)->isEnabled()) << name;
  }
}

// All three ways of selecting end in the same block, but not on the same current cell. A mouse
// drag leaves the current cell where the button went down, while Shift with the arrows carries it
// along, so the track cannot be worked out from the selection alone.
TEST_F(ScoreCommandsTest, CopyAndDeleteWorkOnTheTrackOfTheCurrentCell) {
  struct Case {
    const char* how;
    std::function<void()> select;
    int track;
  };
  const Case cases[] = {
      {"dragged from row 3 up to row 1", [&] { DragCells(5, 3, 8, 1); }, 3},
      {"dragged from row 1 down to row 3", [&] { DragCells(5, 1, 8, 3); }, 1},
      {"shift and arrows from row 1",
       [&] {
         // Column 5 is frame 4, because column 0 is the fixed one. Three steps right reach column
         // 8, frame 7, and two steps down reach row 3.
         ClickCell(5, 1);
         for (int i = 0; i < 3; ++i) QTest::keyClick(grid(), Qt::Key_Right, Qt::ShiftModifier);
         for (int i = 0; i < 2; ++i) QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
       },
       3},
  };
  for (const Case& c : cases) {
    // The delete of the previous case emptied one track, so each case starts from a newly filled
    // score.
    doc().score = Score{};
    for (int t = 0; t < kTrackCount; ++t) {
      // The point names its own cell: track 3, frame 4 holds {34, 3}, which tells below which
      // track was copied.
      for (int f = 4; f <= 7; ++f) PutCell(doc().score, t, f, DrawMode::Pen, {10 * t + f, t});
    }
    c.select();
    // The cases are comparable only while they share this block: frames 4 to 7, tracks 1 to 3.
    ASSERT_EQ(grid()->Position().selection, (GridSelection{4, 1, 7, 3})) << c.how;
    Click("copyScoreButton");
    EXPECT_EQ(doc().clipboard.count, 4) << c.how;
    // The clipboard counts from the first copied frame, so its cell 0 is frame 4 of the score.
    EXPECT_EQ(doc().clipboard.cells.points[0], (Point{10 * c.track + 4, c.track})) << c.how;
    Click("deleteScoreButton");
    for (int t = 0; t < kTrackCount; ++t) {
      for (int f = 4; f <= 7; ++f) {
        // Tracks inside the selected block but off the current cell's row must keep their cells
        // too.
        EXPECT_EQ(doc().score[t].used[f], t == c.track ? 0 : 1) << c.how << " track " << t;
      }
    }
    // Clicking a button must not keep the keyboard away from the grid, or the arrow keys would
    // stop moving the current cell.
    EXPECT_TRUE(grid()->hasFocus());
  }
}

TEST_F(ScoreCommandsTest, PasteWrapsFromTheLastFrameToTheFirst) {
  Score& score = doc().score;
  for (int f = 10; f <= 14; ++f) PutCell(score, 2, f, DrawMode::Pen, {f, 2 * f});
  score[2].used[12] = 0;  // an empty cell empties its target
  // Frames 496 and 2 lie just outside the five targets and show whether the paste writes too far
  // on either side.
  for (int f : {496, 497, 498, 499, 0, 1, 2}) PutCell(score, 2, f, DrawMode::Dot, {1, 1});
  // Copied before the paste, because score refers to the live document.
  const Track source = score[2];

  // Columns 11 to 15 are frames 10 to 14.
  DragCells(11, 2, 15, 2);
  Click("copyScoreButton");
  // Column 498 is frame 497, so five cells run over 497, 498 and 499 and go on at 0 and 1.
  grid()->SetCurrentCell(498, 2);
  Click("pasteScoreButton");

  const int targets[] = {497, 498, 499, 0, 1};
  for (int k = 0; k < 5; ++k) {
    // Whole cells are compared, including the unused one: frame 12 is the third copied, so it
    // lands on frame 499 and replaces the dot there.
    EXPECT_EQ(GetCell(score[2], targets[k]), GetCell(source, 10 + k)) << targets[k];
  }
  EXPECT_EQ(GetCell(score[2], 496), GetCell(source, 496));
  EXPECT_EQ(GetCell(score[2], 2), GetCell(source, 2));
  EXPECT_EQ(grid()->Col(), 498);  // the current cell stays for another paste
}

TEST_F(ScoreCommandsTest, PasteBeforeAnyCopyChangesAndRedrawsNothing) {
  PutCell(doc().score, 0, 0, DrawMode::Dot, {50, 50});
  // Pen and brush are both red here, so the pixel tested below does not depend on which of them a
  // dot is drawn with.
  doc().score[0].penSizes[0] = 3;
  doc().score[0].brushColors[0] = kRed;
  const Score before = doc().score;
  Click("pasteScoreButton");
  EXPECT_EQ(doc().score, before);
  // The dot put in behind the window's back stays unseen until something redraws.
  EXPECT_EQ(Shown({50, 50}), kWhite);
  // Proves that the dot does show at this place once drawn, so the white pixel before it really
  // meant that paste had not redrawn.
  window->RefreshDisplay();
  EXPECT_EQ(Shown({50, 50}), kRed);
}

// Cut clears just the used flags in the score, so the full cells, old fields of unused ones
// included, have to survive in the clipboard for the track to come back equal.
TEST_F(ScoreCommandsTest, CutThenPasteOnTheFirstCutFrameRestoresTheCellsExactly) {
  Score& score = doc().score;
  PutCell(score, 1, 3, DrawMode::Pen, {3, 4});
  PutCell(score, 1, 4, DrawMode::Pen, {5, 6});
  PutCell(score, 1, 5, DrawMode::Rect, {7, 8});
  PutCell(score, 1, 6, DrawMode::Fill, {9, 10});
  PutCell(score, 1, 8, DrawMode::Bezier, {11, 12});
  // Frame 7 lies within the cut range but is not used; its stale point must make the round trip as
  // well.
  score[1].points[7] = {99, 98};  // an empty cell with old fields
  const Track original = score[1];

  DragCells(4, 1, 9, 1);
  Trigger("cutScoreAction");
  // Frames 3 to 8 make six, the unused frame 7 counted with the rest.
  EXPECT_EQ(doc().clipboard.count, 6);
  for (int f = 3; f <= 8; ++f) {
    EXPECT_EQ(score[1].used[f], 0) << f;
    EXPECT_EQ(score[1].points[f], original.points[f]) << f;  // only Used is cleared
  }
  // Column 4 is frame 3, the first one cut.
  ClickCell(4, 1);
  Click("pasteScoreButton");
  // Compares the whole track, so a cell changed outside the pasted range would fail here too.
  EXPECT_EQ(score[1], original);
}

// Runs the command twice, refused from the button and then accepted from the menu item, so both
// entrances are shown to ask and to obey the answer.
TEST_F(ScoreCommandsTest, ClearAsksFirstAndKeepsTheClipboard) {
  Score& score = doc().score;
  for (int f = 0; f < 3; ++f) PutCell(score, 0, f, DrawMode::Pen, {f, f});
  PutCell(score, 4, 400, DrawMode::Dot, {5, 5});
  doc().frameWaits[7] = 20;
  DragCells(1, 0, 3, 0);
  Click("copyScoreButton");
  // Leaves the starting cell, so that the jump back to it after clearing can be seen.
  ClickCell(7, 2);
  const Score before = score;

  questions.confirmations = {false};
  Click("clearScoreButton");
  EXPECT_EQ(questions.confirmsAsked,
            QStringList{QString::fromUtf8("スコアを全部削除してもいいですか?")});
  EXPECT_EQ(score, before);
  EXPECT_EQ(doc().frameWaits[7], 20);
  // Column 7, row 2 reads as track 2, frame 6, with a selection of that one cell: a refusal moves
  // nothing.
  EXPECT_EQ(grid()->Position(), (GridPosition{2, 6, {6, 2, 6, 2}}));

  questions.confirmations = {true};
  Trigger("clearScoreAction");
  for (const Track& t : score) {
    for (auto used : t.used) EXPECT_EQ(used, 0);
  }
  EXPECT_EQ(doc().frameWaits, FrameWaits{});
  // The default position is that of a new grid: track 0, frame 0.
  EXPECT_EQ(grid()->Position(), GridPosition{});
  EXPECT_EQ(doc().clipboard.count, 3);
  // The current cell was reset to frame 0 of track 0, where the three cells were copied from, so
  // they return to their old places.
  Click("pasteScoreButton");
  for (int f = 0; f < 3; ++f) EXPECT_EQ(GetCell(score[0], f), GetCell(before[0], f)) << f;
}

// A wait belongs to a frame and not to a track, so the row of the selection plays no part. The
// whole array is compared each time, which catches a wait written to a frame outside the
// selection.
TEST_F(ScoreCommandsTest, TypedWaitGoesToTheSelectedFramesAsTheBoxShowsIt) {
  auto* wait = Find<SpinEdit>("waitBox");
  // Columns 5 to 9 are frames 4 to 8.
  DragCells(5, 0, 9, 0);
  TypeInto(wait, "30");
  FrameWaits expected{};
  for (int f = 4; f <= 8; ++f) expected[f] = 30;
  EXPECT_EQ(doc().frameWaits, expected);

  // Moving the current cell shows each frame's own wait without writing any.
  ClickCell(12, 0);
  EXPECT_EQ(wait->Value(), 0);
  ClickCell(6, 0);
  // Column 6 is frame 5, one of the five that were given 30.
  EXPECT_EQ(wait->Value(), 30);
  EXPECT_EQ(doc().frameWaits, expected);

  // The box writes exactly what it shows: a number beyond its range is held at the limit
  // it passed, never written as typed (a wait of -3 would be a GIF delay of 65533).
  struct Case {
    const char* typed;
    const char* shown;
    int written;
  };
  for (const Case& c : {Case{"1500", "1000", 1000}, Case{"5000", "1000", 1000}, Case{"-3", "0", 0},
                        Case{"250", "250", 250}}) {
    SCOPED_TRACE(c.typed);
    // Columns 20 and 21 are frames 19 and 20; each case overwrites the value left there by the one
    // before.
    DragCells(20, 3, 21, 3);
    TypeInto(wait, c.typed);
    EXPECT_EQ(wait->text(), c.shown);
    // Leaves the cell after typing: frame 29 must keep its 0, so nothing of the edit may follow
    // the current cell.
    ClickCell(30, 0);
    expected[19] = expected[20] = c.written;
    EXPECT_EQ(doc().frameWaits, expected);
    // Coming back fills the box from the stored wait, which must read the same as it did right
    // after typing.
    ClickCell(20, 3);
    EXPECT_EQ(wait->text(), c.shown);
  }
}

// Pen size, sensitivity, interval count and point boxes hold what they show, so the
// commands that read them take what the user sees.
TEST_F(ScoreCommandsTest, EveryNumberBoxHoldsWhatItShows) {
  struct Case {
    const char* box;
    const char* typed;
    int held;
  };
  // The cases reach past one end of a range at a time: pen size and interval count stop at 1
  // below, sensitivity at 0, the interval count at 499 above and the point's Y at 99999.
  for (const Case& c : {Case{"penSizeBox", "0", 1}, Case{"penSizeBox", "-5", 1},
                        Case{"sensitivityBox", "-1", 0}, Case{"intervalCountBox", "999", 499},
                        Case{"intervalCountBox", "-2", 1}, Case{"pointYBox", "999999", 99999}}) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    auto* box = Find<SpinEdit>(c.box);
    TypeInto(box, c.typed);
    // Moving the focus away ends the edit, and the events are run before reading, so the value
    // checked is the one a command would find after the user leaves the box.
    grid()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->Value(), c.held);
    EXPECT_EQ(box->text(), QString::number(c.held));
  }
}

// The two tracks trade places and the ones between stay put. Moving track 0 down by insertion
// would give the points 1, 2, 3, 0, 4 instead of 3, 1, 2, 0, 4.
TEST_F(ScoreCommandsTest, DraggingRowZeroOntoRowThreeExchangesTracksZeroAndThree) {
  for (int t = 0; t < kTrackCount; ++t) PutCell(doc().score, t, 0, DrawMode::Pen, {t, t});
  doc().frameWaits[0] = 7;
  QWidget* viewport = grid()->viewport();
  // Column 0 is the fixed cell of the row; pressed there, a drag takes hold of the row and does
  // not select cells.
  QTest::mousePress(viewport, Qt::LeftButton, {}, grid()->CellRect(0, 0).center());
  QTest::mouseMove(viewport, grid()->CellRect(0, 3).center());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, grid()->CellRect(0, 3).center());
  const int expectedPoint[] = {3, 1, 2, 0, 4};
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(doc().score[t].points[0].x, expectedPoint[t]) << t;
  }
  // Waits are stored per frame for all tracks together, so exchanging tracks leaves them alone.
  EXPECT_EQ(doc().frameWaits[0], 7);
  EXPECT_TRUE(grid()->hasFocus());
}

TEST_F(ScoreCommandsTest, DoubleClickSelectsTheStrokeAndShowsItComplete) {
  Score& score = doc().score;
  // The x values run from 10 at frame 30 to 105 at frame 49, 5 apart.
  for (int i = 0; i < 20; ++i) PutCell(score, 2, 30 + i, DrawMode::Pen, {10 + 5 * i, 50});
  PutCell(score, 2, 50, DrawMode::Bezier, {150, 150});  // another mode ends the run
  // Column 40 is frame 39, in the middle of the run, so the stroke has to be followed in both
  // directions.
  QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->CellRect(40, 2).center());
  EXPECT_EQ(grid()->Position(), (GridPosition{2, 49, {30, 2, 49, 2}}));
  // The label counts frames from 1: frames 30 to 49 read as 31 to 50, 20 wide.
  EXPECT_EQ(Find<QLabel>("selectionLabel")->text(), "L=31 R=50 W=20");
  // The last segment runs from x 100 to 105, so a picture drawn just to the clicked frame would
  // leave 103 white.
  EXPECT_EQ(Shown({103, 50}), kRed);  // the last segment, drawn only up to frame 49
}

TEST_F(ScoreCommandsTest, SavedScoreLoadsBackAndItsNameIsProposedNextTime) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString saved = QDir(dir.path()).filePath("first.pkd");
  // A second name for the same content shows, at the end, that loading replaces the remembered
  // name.
  const QString loaded = QDir(dir.path()).filePath("second.pkd");
  Score& score = doc().score;
  PutCell(score, 0, 0, DrawMode::Pen, {1, 2});
  // Frame 499 is the last one, so both ends of the frame range go through the file.
  PutCell(score, 3, 499, DrawMode::FillRoundRect, {30, 40});
  PutCell(score, 4, 9, DrawMode::Dot, {5, 6});
  score[4].used[9] = 0;  // emptied, its fields still stored
  doc().frameWaits[3] = 25;
  doc().background = Image(120, 80, 0x123456);
  const Score expected = score;
  const FrameWaits expectedWaits = doc().frameWaits;

  questions.saveFiles = {SaveFileAnswer{saved, 0}};
  Click("saveScoreButton");
  ASSERT_EQ(questions.saveRequests.size(), 1u);
  // Refers into the list of recorded requests; it must be read before the next save dialog adds to
  // that list, which may move its elements.
  const SaveFileRequest& first = questions.saveRequests[0];
  ASSERT_EQ(first.types.size(), 2u);
  EXPECT_EQ(first.types[0].name, QString::fromUtf8("ピルカドスコア"));
  EXPECT_EQ(first.types[0].patterns, "*.pkd");
  EXPECT_EQ(first.types[1].name, QString::fromUtf8("ピルカドスコア（スコアのみ・旧版用）"));
  EXPECT_EQ(first.types[1].patterns, "*.pkd");
  EXPECT_EQ(first.defaultSuffix, "pkd");
  // The score, then the block that keeps the picture.
  EXPECT_GT(QFileInfo(saved).size(), qint64(kScoreFileSize));
  ASSERT_TRUE(QFile::copy(saved, loaded));

  // The save dialog remembers the name it was given.
  Trigger("saveScoreAction");
  EXPECT_EQ(questions.saveRequests.back().fileName, saved);

  // With the score and the waits emptied, the equality below can come only from what the file gave
  // back.
  score = Score{};
  doc().frameWaits = FrameWaits{};
  ClickCell(9, 1);
  questions.openFiles = {loaded};
  Click("loadScoreButton");
  ASSERT_EQ(questions.openRequests.size(), 1u);
  EXPECT_EQ(questions.openRequests[0].types[0].patterns, "*.pkd");
  EXPECT_EQ(questions.openRequests[0].defaultSuffix, "pkd");
  EXPECT_TRUE(questions.messages.isEmpty());
  EXPECT_TRUE(questions.errors.isEmpty());
  EXPECT_EQ(score, expected);
  EXPECT_EQ(doc().frameWaits, expectedWaits);
  EXPECT_EQ(doc().background, Image(120, 80, 0x123456));
  // Loading replaces the score but leaves the current cell where the user had put it.
  EXPECT_EQ(grid()->Col(), 9);
  EXPECT_EQ(grid()->Row(), 1);
  // The view follows the loaded picture: 120 by 80 with 20 added each way for the margins.
  EXPECT_EQ(Find<PictureViewWidget>("pictureView")->size(), QSize(140, 100));

  Click("saveScoreButton");
  EXPECT_EQ(questions.saveRequests.back().fileName, loaded);
  EXPECT_EQ(questions.saveRequests.back().directory, QFileInfo(loaded).absolutePath());
}

TEST_F(ScoreCommandsTest, BadScoreFileShowsItsMessageAndChangesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Writes one file and returns its path. The QFile is closed as the lambda returns, so the bytes
  // are on disk before a load reads them. EXPECT is used because ASSERT would need a function
  // returning void.
  auto write = [&](const char* name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  };
  // The ten bytes a score file must begin with, filled up with zeros to the exact size. Each bad
  // file departs from this in one respect.
  QByteArray full("pirukado11");
  full.append(QByteArray(int(kScoreFileSize) - 10, '\0'));
  // The beginning is right, but one byte is lacking at the end.
  const QString shortFile = write("short.pkd", full.left(int(kScoreFileSize) - 1));
  QByteArray upper = full;
  // The size is right and the beginning differs in letter case alone, so the comparison has to be
  // exact.
  upper.replace(0, 10, "PIRUKADO11");
  const QString wrongMagic = write("upper.pkd", upper);

  PutCell(doc().score, 1, 1, DrawMode::Pen, {4, 4});
  doc().frameWaits[1] = 9;
  doc().background = Image(150, 90, kRed);
  const Score score = doc().score;
  const Image picture = doc().background;
  // The changes above were made behind the window's back; the first load takes them into
  // the history, so the next ones ask whether to save them first.
  questions.saveChoices = {SaveChoice::Discard, SaveChoice::Discard};

  // Refused with the program's fixed text and a warning.
  for (const QString& path : {shortFile, wrongMagic}) {
    questions.openFiles = {path};
    Click("loadScoreButton");
    // The fixed sentence first, then the file and what is wrong with it.
    EXPECT_TRUE(questions.errors.back().startsWith(QString::fromUtf8("スコアデータが不整です")))
        << path.toStdString();
    EXPECT_TRUE(questions.errors.back().contains(path)) << path.toStdString();
    EXPECT_EQ(questions.errorWeights.back(), FailureWeight::Refused);
  }
  // A file that cannot be read reports the reason instead.
  questions.openFiles = {QDir(dir.path()).filePath("missing.pkd")};
  Click("loadScoreButton");
  // One error for each of the three attempts; the check of the last one means little if any was
  // skipped.
  ASSERT_EQ(questions.errors.size(), 3);
  EXPECT_TRUE(questions.errors.back().contains("missing.pkd"));
  EXPECT_TRUE(questions.messages.isEmpty());

  EXPECT_EQ(doc().score, score);
  EXPECT_EQ(doc().frameWaits[1], 9);
  EXPECT_EQ(doc().background, picture);
  Click("saveScoreButton");
  // A file that failed to load must not become the name proposed for saving, or the user could
  // overwrite it by accepting the dialog.
  EXPECT_TRUE(questions.saveRequests.back().fileName.isEmpty());
}

TEST_F(ScoreCommandsTest, PointScalingCancelledChangesNothingAndAcceptedScalesScoreAndPicture) {
  PutCell(doc().score, 2, 7, DrawMode::Pen, {101, 33});
  const Score before = doc().score;
  // No answer has been scripted yet, which the window takes as a cancelled dialog.
  Trigger("scalePointsAction");
  EXPECT_EQ(questions.sizeAndColorUses,
            std::vector<SizeAndColorUse>{SizeAndColorUse::PointScaling});
  EXPECT_EQ(doc().score, before);
  EXPECT_EQ(doc().background.Width(), 200);

  SizeAndColorValues half;
  half.percent = 50;
  questions.sizeAndColorAnswers = {half};
  Trigger("scalePointsAction");
  // Halves are not rounded up: 101 at 50 percent is 50.5 and becomes 50, and 33 is 16.5 and
  // becomes 16.
  EXPECT_EQ(doc().score[2].points[7], (Point{50, 16}));
  EXPECT_EQ(doc().background.Width(), 100);
  EXPECT_EQ(doc().background.Height(), 100);
  // The picture of 200 by 200 is now 100 by 100, and the view adds 20 each way.
  EXPECT_EQ(Find<PictureViewWidget>("pictureView")->size(), QSize(120, 120));
}

TEST_F(ScoreCommandsTest, FlipWorksOnTheSelectedBlockOrOnTheWholeScoreForOneColumn) {
  for (int t = 1; t <= 3; ++t) {
    for (int f = 9; f <= 11; ++f) PutCell(doc().score, t, f, DrawMode::Pen, {10, 20});
  }
  // Columns 10 and 11 in rows 2 and 3: frames 9 and 10 of tracks 2 and 3.
  DragCells(10, 2, 11, 3);
  Trigger("flipLeftRightAction");
  for (int t = 1; t <= 3; ++t) {
    for (int f = 9; f <= 11; ++f) {
      const bool inBlock = t >= 2 && f <= 10;
      // The picture is 200 wide, so its x values run from 0 to 199 and 10 mirrors to 199 - 10 =
      // 189.
      EXPECT_EQ(doc().score[t].points[f].x, inBlock ? 189 : 10) << t << "," << f;
    }
  }
  // A selection one column wide stands for the whole score, even on an empty cell. Cells flipped
  // before return from 189 to 10, and those left out go from 10 to 189.
  ClickCell(40, 4);
  Trigger("flipLeftRightAction");
  EXPECT_EQ(doc().score[2].points[9].x, 10);
  EXPECT_EQ(doc().score[1].points[11].x, 189);
}

TEST_F(ScoreCommandsTest, LineToPolygonMarksTheCurrentCellAndMovesRight) {
  Find<ColorShape>("drawColorSwatch")->SetColor(0x010203);
  Find<ColorShape>("backgroundColorSwatch")->SetColor(0x040506);
  Find<SpinEdit>("penSizeBox")->SetValue(4);
  const Score before = doc().score;
  Trigger("lineToPolygonAction");  // column 1: nothing
  EXPECT_EQ(doc().score, before);
  EXPECT_EQ(grid()->Col(), 1);

  ClickCell(5, 1);
  Trigger("lineToPolygonAction");
  // Column 5 is frame 4. The cell was empty before, so the command has to mark it used and fill in
  // colours and pen size from the main controls.
  const Cell cell = GetCell(doc().score[1], 4);
  EXPECT_EQ(cell.used, 1);
  EXPECT_EQ(cell.mode, ModeCode(DrawMode::PolyFill));
  EXPECT_EQ(cell.penColor, 0x010203u);
  EXPECT_EQ(cell.brushColor, 0x040506u);
  EXPECT_EQ(cell.penSize, 4);
  // The current cell has moved on to frame 5 and the selection has closed around it, ready for the
  // command to be repeated.
  EXPECT_EQ(grid()->Position(), (GridPosition{1, 5, {5, 1, 5, 1}}));

  grid()->SetCurrentCell(ScoreGridWidget::kLastFrameColumn, 1);
  Trigger("lineToPolygonAction");
  EXPECT_EQ(doc().score[1].modes[kLastFrame], ModeCode(DrawMode::PolyFill));
  // There is no column to the right of the last: the cell is still marked, but the current cell
  // stays.
  EXPECT_EQ(grid()->Col(), ScoreGridWidget::kLastFrameColumn);
}

// Six points with x 10 to 15 and a count of 3 leave x 10, 12 and 14. The survivors close up at the
// start of the run, in frames 10 to 12, and the rest of the run is emptied.
TEST_F(ScoreCommandsTest, IntervalAdjustmentResamplesTheSelectedRun) {
  for (int f = 10; f <= 15; ++f) PutCell(doc().score, 0, f, DrawMode::Pen, {f, 0});
  DragCells(11, 0, 16, 0);
  Find<SpinEdit>("intervalCountBox")->SetValue(3);
  Click("adjustIntervalButton");
  const Track& t = doc().score[0];
  EXPECT_EQ(t.points[10].x, 10);
  EXPECT_EQ(t.points[11].x, 12);
  EXPECT_EQ(t.points[12].x, 14);
  for (int f = 13; f <= 15; ++f) EXPECT_EQ(t.used[f], 0) << f;
}

// Fill cells use their two colours the other way round from pen cells: the brush holds the drawing
// colour and the pen the background. Taking colours from a cell and setting them both have to
// follow this.
TEST_F(ScoreCommandsTest, ColourPenAndPointSetAndTakingTheCellsColours) {
  Score& score = doc().score;
  PutCell(score, 0, 0, DrawMode::Fill, {1, 1});
  score[0].penColors[0] = 0x111111;
  score[0].brushColors[0] = 0x222222;
  // The cell was written directly, so the swatches do not show its colours until the window
  // redraws.
  window->RefreshDisplay();
  // A fill shows the colour it filled with first; clicking takes it as the drawing colour.
  QTest::mouseClick(Find<ColorShape>("cellDrawColorSwatch"), Qt::LeftButton);
  // The left button takes a colour as the drawing colour, the right one as the background colour.
  QTest::mouseClick(Find<ColorShape>("cellBackgroundColorSwatch"), Qt::RightButton);
  EXPECT_EQ(Find<ColorShape>("drawColorSwatch")->GetColor(), 0x222222u);
  EXPECT_EQ(Find<ColorShape>("backgroundColorSwatch")->GetColor(), 0x111111u);

  PutCell(score, 0, 1, DrawMode::Pen, {2, 2});
  Find<ColorShape>("drawColorSwatch")->SetColor(0xAAAAAA);
  Find<ColorShape>("backgroundColorSwatch")->SetColor(0xBBBBBB);
  Find<SpinEdit>("penSizeBox")->SetValue(7);
  // Columns 1 and 2 are the fill in frame 0 and the pen cell in frame 1, changed by one click
  // each.
  DragCells(1, 0, 2, 0);
  Click("setColorsButton");
  Click("setPenSizeButton");
  EXPECT_EQ(score[0].brushColors[0], 0xAAAAAAu);  // the fill takes the drawing colour
  EXPECT_EQ(score[0].penColors[0], 0xBBBBBBu);
  EXPECT_EQ(score[0].penColors[1], 0xAAAAAAu);
  EXPECT_EQ(score[0].brushColors[1], 0xBBBBBBu);
  EXPECT_EQ(score[0].penSizes[0], 7);
  EXPECT_EQ(score[0].penSizes[1], 7);
  // Frame 2 lies outside the selection and was never filled, so its size is still 0.
  EXPECT_EQ(score[0].penSizes[2], 0);

  // Point set moves the point of a line cell and leaves a fill's alone.
  for (int col : {2, 1}) {
    // The line cell comes first and the fill last, which leaves the current cell on the fill for
    // the check of the box below.
    ClickCell(col, 0);
    Find<SpinEdit>("pointXBox")->SetValue(77);
    Find<SpinEdit>("pointYBox")->SetValue(88);
    Click("setPointButton");
  }
  EXPECT_EQ(score[0].points[1], (Point{77, 88}));
  EXPECT_EQ(score[0].points[0], (Point{1, 1}));
  // The 77 typed into the box was not taken by the fill, so the box goes back to the x the cell
  // really has.
  EXPECT_EQ(Find<SpinEdit>("pointXBox")->Value(), 1);  // redrawn from the cell
}

}  // namespace
}  // namespace pirukado
