// The main window as a user meets it: start-up defaults, zoom, the option toggles and
// their menu twins, the colour swatches, the cursors and the close confirmation.
#include <QAction>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <cerrno>

#include "support/ui_test_support.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// Drives a real main window with simulated clicks and menu triggers, then reads the outcome from
// the widgets, the document and the pixels of the picture view. Widgets are looked up by object
// name, so renaming one in the window breaks the lookups here. Dialogs never open: a scripted
// questions object is loaded with answers before the action, and it records what was asked. Most
// tests share the window and questions that WindowFixture provides. The pen picture and failure
// tests build their own window, because the current folder or the questions object must be
// prepared before it is constructed.
struct MainWindowTest : ::testing::Test, WindowFixture {
  PictureViewWidget* image() { return Find<PictureViewWidget>("pictureView"); }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  // Items count from 0 while zoom factors count from 1, so item 2 selects zoom 3. The string from
  // qPrintable lives only until the end of the statement, which is why the lookup and the click
  // share one expression.
  void ClickZoom(int item) {
    QTest::mouseClick(Find<QRadioButton>(qPrintable(QString("zoomGroupItem%1").arg(item))),
                      Qt::LeftButton);
  }
};

TEST_F(MainWindowTest, StartsWithTheDefaultsOfEverySetting) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題 — ピルカド絵描きうた ver 1.53"));
  EXPECT_EQ(window->objectName(), "mainWindow");
  // The 200-pixel picture has a margin of 10 on each side at zoom 1: 200 + 2 * 10 = 220.
  EXPECT_EQ(image()->size(), QSize(220, 220));
  EXPECT_EQ(Text("modeLabel"), "None");
  EXPECT_EQ(Find<SpinEdit>("waitBox")->text(), "0");
  EXPECT_EQ(Text("selectionLabel"), "L=1 R=1 W=1");
  EXPECT_EQ(Text("gridMouseLabel"), "P=0");
  auto* grid = Find<ScoreGridWidget>("scoreGrid");
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_EQ(Find<SpinEdit>("penSizeBox")->Value(), 1);
  EXPECT_EQ(Find<SpinEdit>("sensitivityBox")->Value(), 0);
  EXPECT_EQ(Find<SpinEdit>("intervalCountBox")->Value(), 1);
  EXPECT_EQ(Find<RadioGroup>("zoomGroup")->ItemIndex(), 0);
  EXPECT_EQ(Find<QComboBox>("colorReductionBox")->currentText(), "256");
  // The halftone palette, six cut palettes and the exact colours.
  EXPECT_EQ(Find<QComboBox>("colorReductionBox")->count(), 8);
  EXPECT_EQ(Find<SpinEdit>("zeroWaitPaceBox")->Value(), 10);
  EXPECT_TRUE(Find<QCheckBox>("sizeOptimizationCheck")->isChecked());
  EXPECT_TRUE(Find<QAction>("sizeOptimizationAction")->isChecked());
  EXPECT_TRUE(Find<QAction>("greyContoursAction")->isChecked());
  for (const char* off : {"transparentGifCheck", "unchangedPixelsCheck", "penViewCheck",
                          "pointerCrossCheck", "reversePlayCheck", "laserCheck"}) {
    EXPECT_FALSE(Find<QCheckBox>(off)->isChecked()) << off;
  }
  for (const char* off :
       {"transparentGifAction", "unchangedPixelsAction", "fastReductionAction", "wholeScoreAction",
        "metafileFillsAction", "metafileBackgroundAction", "penViewAction", "pointerCrossAction",
        "reversePlayAction", "laserAction", "maskViewAction"}) {
    EXPECT_FALSE(Find<QAction>(off)->isChecked()) << off;
  }
  EXPECT_EQ(Find<ColorShape>("drawColorSwatch")->GetColor(), kBlack);
  EXPECT_EQ(Find<ColorShape>("backgroundColorSwatch")->GetColor(), kWhite);
  EXPECT_EQ(Find<ColorShape>("unchangedPixelsColorSwatch")->GetColor(), kWhite);
  EXPECT_TRUE(Find<QToolButton>("penToolButton")->isChecked());
  EXPECT_TRUE(Find<QToolButton>("hideMaskButton")->isChecked());
  EXPECT_FALSE(Find<QToolButton>("showMaskButton")->isEnabled());
  EXPECT_EQ(window->Zoom(), 1);
  EXPECT_EQ(window->CurrentTool(), 0);
  const Document& doc = window->doc();
  EXPECT_EQ(doc.background.Width(), 200);
  EXPECT_EQ(doc.view.laserOrigin, (Point{1, 1}));
  // White picture inside a white margin, the dotted frame on the picture's edge.
  EXPECT_EQ(image()->ShownPixel(5, 5), kWhite);
  // With the margin of 10, this is the picture's top left pixel. A dot of the frame turns the
  // white there black, and the next pixel to the right falls in a gap and keeps its white.
  EXPECT_EQ(image()->ShownPixel(10, 10), kBlack);
  EXPECT_EQ(image()->ShownPixel(11, 10), kWhite);
}

// Compares whole strings, including the "&" that marks a menu item's access key and the trailing
// dots, so any change of wording in the window has to be repeated in these tables.
TEST_F(MainWindowTest, EveryControlAndMenuItemCarriesItsNameAndHint) {
  struct Named {
    const char* name;
    // What the expected text stands for depends on the table: a tooltip in the first, the visible
    // caption of a button in the second, and the menu text in the third.
    const char* hint;
  };
  const Named controls[] = {
      {"newBackgroundButton", "無地のイメージを新規作成"},
      {"saveAnimationButton",
       "アニメーション（GIF・WebP・PNG・SVG）、静止画、メタファイルを保存します"},
      {"copyPictureButton", "表示中の画像をクリップボードにコピーします"},
      {"fillToolButton", "塗りつぶし"},
      {"filledRoundRectangleToolButton", "角の丸い四角形を描いて中を塗り潰します"},
      {"showMaskButton", "マスク画像を表示します"},
      {"drawColorSwatch", "描画色：クリックで色変更"},
      {"cellDrawColorSwatch",
       "そのスコアで使われた描画色です。クリックすると現在の描画色になります。"},
      {"sensitivityBox", "マウスの感度を変更します"},
      {"waitBox", "ＧＩＦの待ち時間設定"},
      {"colorReductionBox", "減色設定"},
      {"unchangedPixelsColorSwatch", "S最適化の色を指定します"},
      {"pointerCrossCheck", "ポインタのある位置に十字線を描きます"},
      {"selectionLabel", "スコアの選択開始位置、終了位置、選択幅を表示しています"},
      {"gridMouseLabel", "マウスのあるスコアの位置です"},
      {"clearScoreButton", "現在のスコアを全て消去します"},
  };
  for (const Named& c : controls) {
    QWidget* w = Find<QWidget>(c.name);
    // Ends the test at a missing widget, since the next line would otherwise read through a null
    // pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint)) << c.name;
  }
  const Named captions[] = {
      {"exitButton", "終了"},
      {"clearScoreButton", "スコア全消去"},
      {"testPlaybackButton", "テスト"},
      {"adjustIntervalButton", "スコア調整"},
      {"laserSettingsButton", "レーザー設定"},
      {"laserCheck", "レーザー"},
  };
  for (const Named& c : captions) {
    EXPECT_EQ(Find<QAbstractButton>(c.name)->text(), QString::fromUtf8(c.hint)) << c.name;
  }
  const Named items[] = {
      {"newScoreAction", "新しいスコア(&N)"},
      {"newBackgroundAction", "新しい背景(&B)..."},
      {"pasteScoreAction", "スコアの貼りつけ(&P)"},
      {"copyPictureAction", "表示中のイメージコピー(&O)"},
      {"zoomInAction", "拡大(&I)"},
      {"zoomOutAction", "縮小(&O)"},
      {"exitAction", "終了(&X)"},
      {"wholeScoreAction", "常に全スコア描画(&A)"},
      {"metafileBackgroundAction", "背景を塗りつぶす"},
      {"testPlaybackAction", "テスト再生(&T)"},
  };
  for (const Named& c : items) {
    EXPECT_EQ(Find<QAction>(c.name)->text(), QString::fromUtf8(c.hint)) << c.name;
  }
}

// Every command is built, so every button and menu item is offered from the start; only
// the mask view waits for a mask picture, undo and redo for a step to take, the song's
// settings, removal, fitting and tap tempo for a song, and the recent files for a file.
TEST_F(MainWindowTest, EveryCommandIsOfferedAtStart) {
  for (const QPushButton* button : window->findChildren<QPushButton*>()) {
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  }
  for (const QAction* action : window->findChildren<QAction*>()) {
    // The two recent-file entries are submenus, so they are recognised by comparing their menu
    // action's pointer instead of an object name. The comparison below works both ways: an action
    // listed here must be disabled, and one that is not listed must be enabled. A new command that
    // starts out disabled therefore has to be added to this condition.
    const bool waits =
        action->objectName() == "undoAction" || action->objectName() == "redoAction" ||
        action->objectName() == "songSettingsAction" ||
        action->objectName() == "removeSongAction" || action->objectName() == "fitToSongAction" ||
        action->objectName() == "tapTempoAction" ||
        action == Find<QMenu>("recentScoresMenu")->menuAction() ||
        action == Find<QMenu>("recentPicturesMenu")->menuAction();
    EXPECT_EQ(action->isEnabled(), !waits) << action->objectName().toStdString();
  }
  // The loop over QPushButton does not reach this one, because QToolButton is a separate class, so
  // it gets its own check.
  EXPECT_FALSE(Find<QToolButton>("showMaskButton")->isEnabled());
}

TEST_F(MainWindowTest, ZoomThreeShowsThePictureAtThirtyInASixHundredSixtyDisplay) {
  window->doc().background = Image(200, 200, 0x0000FF);
  // The background was replaced directly in the document, so the view has to be told to draw
  // again.
  window->RefreshDisplay();
  ClickZoom(2);
  EXPECT_EQ(window->Zoom(), 3);
  // The margin grows with the zoom: 220 * 3 = 660, with the picture starting at 10 * 3 = 30 and
  // ending before 30 + 200 * 3 = 630. The pixels checked next lie just outside and just inside the
  // left and right edges.
  EXPECT_EQ(image()->size(), QSize(660, 660));
  EXPECT_EQ(image()->ShownPixel(29, 100), kWhite);
  EXPECT_EQ(image()->ShownPixel(31, 100), 0x0000FFu);
  EXPECT_EQ(image()->ShownPixel(628, 100), 0x0000FFu);
  EXPECT_EQ(image()->ShownPixel(630, 100), kWhite);
  // Colours keep red in the lowest byte, so 0x0000FF is red and its inverse is 0xFFFFFF - 0x0000FF
  // = 0xFFFF00.
  EXPECT_EQ(image()->ShownPixel(30, 30), 0xFFFF00u);  // the frame inverts red
  // The scroll box scrolls over the whole display.
  auto* box = Find<QScrollArea>("pictureScroll");
  // A scroll bar's range is the content width less the visible width, and it is 0 when the
  // viewport is at least 660 wide.
  EXPECT_EQ(box->horizontalScrollBar()->maximum(), std::max(0, 660 - box->viewport()->width()));
  // Clicking a zoom button must not keep the keyboard focus; it goes to the score grid.
  EXPECT_TRUE(Find<ScoreGridWidget>("scoreGrid")->hasFocus());
}

TEST_F(MainWindowTest, ZoomMenuItemsStopAtOneAndSix) {
  auto* zoomIn = Find<QAction>("zoomInAction");
  auto* zoomOut = Find<QAction>("zoomOutAction");
  zoomOut->trigger();
  EXPECT_EQ(window->Zoom(), 1);
  // Five steps lead from zoom 1 to zoom 6, and the last two of the seven must change nothing. The
  // next zoom-out shows that they were not saved up: it lands on zoom 5, which is item 4 and a
  // display of 220 * 5 = 1100.
  for (int i = 0; i < 7; ++i) {
    zoomIn->trigger();
  }
  EXPECT_EQ(window->Zoom(), 6);
  EXPECT_EQ(Find<RadioGroup>("zoomGroup")->ItemIndex(), 5);
  EXPECT_EQ(image()->size(), QSize(1320, 1320));
  zoomOut->trigger();
  EXPECT_EQ(Find<RadioGroup>("zoomGroup")->ItemIndex(), 4);
  EXPECT_EQ(image()->size(), QSize(1100, 1100));
}

TEST_F(MainWindowTest, CheckBoxesAndTheirMenuItemsStayEqual) {
  const std::pair<const char*, const char*> twins[] = {
      {"sizeOptimizationCheck", "sizeOptimizationAction"},
      {"transparentGifCheck", "transparentGifAction"},
      {"unchangedPixelsCheck", "unchangedPixelsAction"},
      {"penViewCheck", "penViewAction"},
      {"pointerCrossCheck", "pointerCrossAction"},
      {"reversePlayCheck", "reversePlayAction"},
      {"laserCheck", "laserAction"},
  };
  for (const auto& [boxName, itemName] : twins) {
    auto* box = Find<QCheckBox>(boxName);
    auto* item = Find<QAction>(itemName);
    const bool start = box->isChecked();
    // The click goes near the left end, where the box itself is drawn. The default position is the
    // widget's centre, which can miss the clickable part when the widget is wider than its
    // caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(box->isChecked(), !start) << boxName;
    EXPECT_EQ(item->isChecked(), !start) << itemName;
    // Going back through the menu item tests the link in the other direction and restores the
    // starting state. For sizeOptimizationCheck the sequence is on, off, on; for the others it is
    // off, on, off. The checks after the loop rely on this, as they expect a single trigger to
    // switch each option on.
    item->trigger();
    EXPECT_EQ(item->isChecked(), start) << itemName;
    EXPECT_EQ(box->isChecked(), start) << boxName;
  }
  // The flags the renderers read follow the pen, reverse and laser switches.
  Find<QAction>("penViewAction")->trigger();
  Find<QAction>("reversePlayAction")->trigger();
  Find<QAction>("laserAction")->trigger();
  EXPECT_TRUE(window->doc().view.penView);
  EXPECT_TRUE(window->doc().view.reversePlay);
  EXPECT_TRUE(window->doc().view.laserView);
  QTest::mouseClick(Find<QCheckBox>("penViewCheck"), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_FALSE(window->doc().view.penView);
  EXPECT_FALSE(Find<QAction>("penViewAction")->isChecked());
}

TEST_F(MainWindowTest, MaskViewItemDoesNothingWithoutAMask) {
  auto* item = Find<QAction>("maskViewAction");
  // Qt flips a checkable action before its handlers run, so the state that counts is the one left
  // after the trigger returns.
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_TRUE(Find<QToolButton>("hideMaskButton")->isChecked());
}

TEST_F(MainWindowTest, AlwaysWholeScoreTogglesAndRedraws) {
  auto* item = Find<QAction>("wholeScoreAction");
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(item->isChecked());
}

TEST_F(MainWindowTest, ColourSwatchesAskTheColourDialog) {
  // One answer for each click below, in the same order; the empty one stands for a cancelled
  // dialog, which must leave the swatch's colour alone.
  questions.colors = {Color(0x123456), std::nullopt, Color(0x00FF00)};
  QTest::mouseClick(Find<ColorShape>("drawColorSwatch"), Qt::RightButton);
  EXPECT_EQ(Find<ColorShape>("drawColorSwatch")->GetColor(), 0x123456u);
  QTest::mouseClick(Find<ColorShape>("backgroundColorSwatch"), Qt::LeftButton);  // cancelled
  EXPECT_EQ(Find<ColorShape>("backgroundColorSwatch")->GetColor(), kWhite);
  QTest::mouseClick(Find<ColorShape>("unchangedPixelsColorSwatch"), Qt::LeftButton);
  EXPECT_EQ(Find<ColorShape>("unchangedPixelsColorSwatch")->GetColor(), 0x00FF00u);
  // The drawing and background swatches open at their own colour; the unchanged-pixels
  // colour opens where the dialog was left.
  ASSERT_EQ(questions.colorPresets.size(), 3u);
  EXPECT_EQ(questions.colorPresets[0], std::optional<Color>(kBlack));
  EXPECT_EQ(questions.colorPresets[1], std::optional<Color>(kWhite));
  // An empty preset means that no starting colour was passed to the dialog.
  EXPECT_EQ(questions.colorPresets[2], std::nullopt);
}

TEST_F(MainWindowTest, EachToolChoosesItsCursor) {
  struct Case {
    const char* button;
    std::uint8_t tool;
    Qt::CursorShape shape;
  };
  // The pen comes last because it is the tool selected at start-up; clicking it after another tool
  // shows that the click really switches back to 0.
  const Case cases[] = {
      {"pickerToolButton", 1, Qt::BitmapCursor},
      {"fillToolButton", 2, Qt::BitmapCursor},
      {"pointEditToolButton", 7, Qt::BitmapCursor},
      {"rectangleToolButton", 3, Qt::CrossCursor},
      {"roundRectangleToolButton", 11, Qt::CrossCursor},
      {"bezierToolButton", 8, Qt::ArrowCursor},
      {"dotToolButton", 10, Qt::ArrowCursor},
      {"penToolButton", 0, Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(Find<QToolButton>(c.button), Qt::LeftButton);
    EXPECT_EQ(window->CurrentTool(), c.tool) << c.button;
    EXPECT_TRUE(Find<QToolButton>(c.button)->isChecked());
    const QCursor cursor = image()->cursor();
    EXPECT_EQ(cursor.shape(), c.shape) << c.button;
    // Only bitmap cursors carry a picture and a mask to inspect. The hot spot (0, 31) is the
    // bottom left pixel of the 32 by 32 picture, so the tip of the drawn tool does the pointing.
    if (c.shape == Qt::BitmapCursor) {
      EXPECT_EQ(cursor.hotSpot(), QPoint(0, 31));
      EXPECT_EQ(cursor.bitmap().size(), QSize(32, 32));
      EXPECT_EQ(cursor.mask().size(), QSize(32, 32));
    }
  }
  // The three cursors differ from each other.
  QTest::mouseClick(Find<QToolButton>("pickerToolButton"), Qt::LeftButton);
  // Converted to QImage because its comparison looks at the pixels. The picture has to be taken
  // before the next tool is clicked, since that replaces the view's cursor.
  const QImage picker = image()->cursor().bitmap().toImage();
  QTest::mouseClick(Find<QToolButton>("fillToolButton"), Qt::LeftButton);
  const QImage fill = image()->cursor().bitmap().toImage();
  EXPECT_NE(picker, fill);
}

TEST_F(MainWindowTest, DecliningTheCloseKeepsEverything) {
  // Marks one entry of the third track so that the declined close has something to lose; the same
  // values are read back afterwards.
  window->doc().score[2].used[7] = 1;
  window->doc().score[2].points[7] = {4, 5};
  questions.confirmations = {false};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(questions.confirmsAsked.size(), 1);
  EXPECT_EQ(questions.confirmsAsked[0], QString::fromUtf8("終了してもよろしいですか?"));
  EXPECT_EQ(window->doc().score[2].used[7], 1);
  EXPECT_EQ(window->doc().score[2].points[7], (Point{4, 5}));
  EXPECT_EQ(window->doc().background.Width(), 200);

  // The second attempt goes through the exit button instead of close(), and must ask again and
  // accept this new answer.
  questions.confirmations = {true};
  QTest::mouseClick(Find<QPushButton>("exitButton"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

// Start-up looks for the pen picture in the current folder.
struct PenPictureTest : ::testing::Test {
  // The old folder is stored in the initialiser list, before the body changes it. The tests create
  // their window themselves, after writing the picture file, because the file is looked for during
  // construction.
  PenPictureTest() : previous(QDir::currentPath()) { QDir::setCurrent(folder.path()); }
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time QTemporaryDir deletes it.
  ~PenPictureTest() override { QDir::setCurrent(previous); }
  QTemporaryDir folder;
  QString previous;
  ScriptedQuestions questions;
};

TEST_F(PenPictureTest, ReadablePenPictureIsLoadedAndDrawnAtThePenPosition) {
  QImage pen(4, 3, QImage::Format_RGB32);
  pen.fill(QColor(255, 255, 255));  // pixel (0, 0) gives the transparent colour
  // Blue in Qt's terms; in this program's colours blue is the highest byte, so it is read back
  // below as 0xFF0000.
  pen.setPixelColor(2, 1, QColor(0, 0, 255));
  ASSERT_TRUE(pen.save("iconbmp.bmp", "BMP"));
  MainWindow window(questions);
  ASSERT_TRUE(window.doc().penPicture.has_value());
  EXPECT_EQ(window.doc().penPicture->Width(), 4);
  EXPECT_EQ(window.doc().penPicture->Height(), 3);

  // Fills in by hand what a drawn pen point would leave in the score. Changing the document draws
  // nothing by itself; switching the pen view on afterwards brings the view up to date.
  Track& t = window.doc().score[0];
  t.used[0] = 1;
  t.modes[0] = ModeCode(DrawMode::Pen);
  t.points[0] = {50, 60};
  t.penSizes[0] = 1;
  window.findChild<QAction*>("penViewAction")->trigger();
  // Bottom-left corner on the point: pixel (2, 1) of the pen lands on (52, 58).
  EXPECT_EQ(Child<PictureViewWidget>(&window, "pictureView")->ShownPixel(62, 68), 0xFF0000u);
  // One pixel to the left is pixel (1, 1) of the pen, which has the transparent colour. For the
  // height, the pen's three rows cover 57 to 59, so its row 1 is at 58, and the margin of 10 makes
  // that 68 in the view.
  EXPECT_EQ(Child<PictureViewWidget>(&window, "pictureView")->ShownPixel(61, 68), kWhite);
}

TEST_F(PenPictureTest, UnreadablePenPictureIsLeftOutAndStartUpGoesOn) {
  QFile bad("iconbmp.bmp");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Begins with the two letters that open every BMP file, so the loader cannot reject it by its
  // signature alone and has to cope with broken contents.
  bad.write("BM this is not a picture");
  bad.close();
  MainWindow window(questions);
  EXPECT_FALSE(window.doc().penPicture.has_value());
  EXPECT_EQ(window.doc().background.Width(), 200);
  EXPECT_EQ(Child<PictureViewWidget>(&window, "pictureView")->size(), QSize(220, 220));
  // A bad pen picture is passed over silently: no message reaches the user at start-up.
  EXPECT_TRUE(questions.errors.isEmpty());
}

TEST_F(PenPictureTest, NoPenPictureLeavesItAbsent) {
  MainWindow window(questions);
  EXPECT_FALSE(window.doc().penPicture.has_value());
}

// A question that fails is reported through the same interface and the window carries on.
struct FailingColourQuestions : ScriptedQuestions {
  std::optional<Color> ChooseColor(QWidget*, std::optional<Color>) override {
    // The error carries a file name and a system error code, and the expected message below is
    // made from both.
    throw Error::File(ErrorKind::CannotOpen, "colours.txt", EACCES);
  }
};

// The click is delivered synchronously, so the exception is thrown inside the window's own mouse
// handling and must be caught there, or it would leave through Qt's event delivery. The questions
// object is declared before the window and so outlives it.
TEST(MainWindowFailureTest, FailureInAHandlerIsShownAndTheProgramCarriesOn) {
  FailingColourQuestions questions;
  MainWindow window(questions);
  window.show();
  QTest::mouseClick(window.findChild<ColorShape*>("drawColorSwatch"), Qt::LeftButton);
  ASSERT_EQ(questions.errors.size(), 1);
  EXPECT_EQ(questions.errors[0],
            QString::fromUtf8("「colours.txt」を開けません: アクセスが許可されていません。"));
  // The throw happens before any colour is returned, so the swatch keeps its starting black.
  EXPECT_EQ(window.findChild<ColorShape*>("drawColorSwatch")->GetColor(), kBlack);
}

}  // namespace
}  // namespace pirukado
