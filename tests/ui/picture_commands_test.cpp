// The picture commands of the main window as a user meets them: the size-and-colour
// dialog in its three uses, pictures from files and the clipboard into the background, the
// mask and the pen picture, the mask contours with undo, the playback window and the view
// switches.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "support/gif_decode_util.h"
#include "support/ui_test_support.h"
#include "ui/dialogs/dialog_questions.h"
#include "ui/dialogs/new_background_dialog.h"
#include "ui/dialogs/playback_window.h"
#include "ui/dialogs/scripted_questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// A Color holds red in its lowest byte and blue in its highest, so 0x0000FF is red and 0xFF0000 is
// blue, the reverse of the usual web notation.
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;
constexpr Color kMagenta = 0xFF00FF;

// A picture from rows of characters: '#' black, '.' white, 'r' red, 'm' magenta.
Image Picture(const std::vector<const char*>& rows) {
  // The first row alone sets the width, so there must be at least one row and the others must be
  // as long as it; a shorter one would be read past its end. A character other than the three
  // coloured ones gives white, so a space counts as '.'.
  Image image(int(std::strlen(rows[0])), int(rows.size()));
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const char c = rows[std::size_t(y)][x];
      image.SetPixel(x, y, c == '#' ? kBlack : c == 'r' ? kRed : c == 'm' ? kMagenta : kWhite);
    }
  }
  return image;
}

// Goes channel by channel because the two layouts differ: QImage's RGB32 keeps red above green and
// blue, while a Color keeps it in the lowest byte. Copying the numbers across would swap red and
// blue.
QImage ToQt(const Image& image) {
  QImage q(image.Width(), image.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Color c = image.Pixel(x, y);
      q.setPixelColor(x, y, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  }
  return q;
}

// The main window's controls these tests look at.
PictureViewWidget* PictureView(QWidget* window) {
  return Child<PictureViewWidget>(window, "pictureView");
}
ScoreGridWidget* ScoreGrid(QWidget* window) {
  return Child<ScoreGridWidget>(window, "scoreGrid");
}
QToolButton* ShowMaskButton(QWidget* window) {
  return Child<QToolButton>(window, "showMaskButton");
}
QProgressBar* ProgressBar(QWidget* window) {
  return Child<QProgressBar>(window, "progressBar");
}

// ---------------------------------------------------------------------------------------
// The size-and-colour dialog, shown for real through the window's questions.

struct DialogTest : ::testing::Test {
  DialogTest() {
    window = std::make_unique<MainWindow>(questions);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The window's dialog, made here so that its colour dialog answers from a script.
    dialog = new NewBackgroundDialog(window.get());
    // Each click on the swatch lands here in place of a real colour dialog. The colour it would
    // open at is recorded, then the next scripted answer is handed out; an empty queue answers
    // nothing, just as a cancelled dialog does, so a test that scripts no colour cannot hang.
    dialog->SetColorChooser([this](QWidget*, Color start) {
      colorStarts.push_back(start);
      std::optional<Color> answer;
      if (!colorAnswers.empty()) {
        answer = colorAnswers.front();
        colorAnswers.pop_front();
      }
      return answer;
    });
  }

  // Runs `act` on the dialog once it shows; a dialog left open is cancelled.
  void WhenShown(std::function<void()> act) {
    // The dialog runs modally, so the command that opens it does not return until it closes. The
    // zero timer is queued beforehand and fires inside the dialog's own event loop, which is why
    // WhenShown must be called before the command. `act` is captured by value because WhenShown
    // has returned by then; what `act` itself refers to must live until the command returns.
    QTimer::singleShot(0, dialog, [this, act] {
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), dialog);
      act();
      // A dialog left open would keep the command waiting and hang the whole run. Cancelling it
      // turns that into an ordinary failure and lets the test go on.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        CancelButton()->click();
      }
    });
  }

  Document& doc() { return window->doc(); }
  SpinEdit* XBox() { return Child<SpinEdit>(dialog, "xBox"); }
  SpinEdit* YBox() { return Child<SpinEdit>(dialog, "yBox"); }
  SpinEdit* PercentBox() { return Child<SpinEdit>(dialog, "percentBox"); }
  ColorShape* Swatch() { return Child<ColorShape>(dialog, "colorSwatch"); }
  QPushButton* OkButton() { return Child<QPushButton>(dialog, "okButton"); }
  QPushButton* CancelButton() { return Child<QPushButton>(dialog, "cancelButton"); }
  QWidget* ScalingPanel() { return Child<QWidget>(dialog, "scalingPanel"); }
  QLabel* ScalingLabel() { return Child<QLabel>(dialog, "scalingLabel"); }

  DialogQuestions questions;
  // Declared after `questions`, so it is destroyed first: the window works with that object and
  // must not outlive it.
  std::unique_ptr<MainWindow> window;
  // Created with the window as its parent, which deletes it; the fixture only borrows the pointer.
  NewBackgroundDialog* dialog = nullptr;
  // Taken from the front, one for each colour dialog opened; an empty optional is a dialog the
  // user cancelled.
  std::deque<std::optional<Color>> colorAnswers;
  std::vector<Color> colorStarts;
};

TEST_F(DialogTest, NewBackgroundOpensAtThePictureSizeAndMakesAPictureOfTheSwatchColour) {
  EXPECT_EQ(dialog->objectName(), "newBackgroundDialog");
  EXPECT_EQ(dialog->size(), QSize(230, 170));
  doc().background = Image(640, 480);
  // The first click on the swatch takes red, the second is cancelled. The swatch must therefore
  // still be red after both, and the picture made from it red too.
  colorAnswers = {kRed, std::nullopt};
  WhenShown([&] {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("背景新規作成"));
    EXPECT_EQ(XBox()->Value(), 640);
    EXPECT_EQ(YBox()->Value(), 480);
    EXPECT_EQ(Swatch()->GetColor(), kWhite);
    EXPECT_FALSE(ScalingPanel()->isVisible());
    // Any mouse button opens the colour dialog; a cancelled one changes nothing.
    QTest::mouseClick(Swatch(), Qt::RightButton);
    QTest::mouseClick(Swatch(), Qt::LeftButton);
    EXPECT_EQ(Swatch()->GetColor(), kRed);
    XBox()->SetValue(30);
    YBox()->SetValue(20);
    QTest::mouseClick(OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(window.get(), "newBackgroundButton"), Qt::LeftButton);
  EXPECT_EQ(doc().background, Image(30, 20, kRed));
  // The colour dialog opens where it was last left (black at first), not at the swatch.
  EXPECT_EQ(colorStarts, (std::vector<Color>{kBlack, kRed}));
  // The view is the picture with a margin of 10 pixels on each side: 30 + 20 by 20 + 20.
  EXPECT_EQ(PictureView(window.get())->size(), QSize(50, 40));
}

TEST_F(DialogTest, CancelOrEscChangesNothing) {
  const Image before = doc().background;
  // A colour is picked and a width set before Cancel, so the test shows that neither gets into the
  // document on its own, only through OK.
  colorAnswers = {kRed};
  WhenShown([&] {
    XBox()->SetValue(30);
    QTest::mouseClick(Swatch(), Qt::LeftButton);
    QTest::mouseClick(CancelButton(), Qt::LeftButton);
  });
  window->NewBackground();
  EXPECT_TRUE(dialog->Cancelled());
  EXPECT_EQ(doc().background, before);

  WhenShown([&] {
    // Cleared on every showing.
    EXPECT_FALSE(dialog->Cancelled());
    XBox()->SetValue(40);
    // The key goes to the number box that is being edited, not to the dialog, so the box has to
    // let Esc through for the dialog to close.
    QTest::keyClick(XBox(), Qt::Key_Escape);
  });
  window->NewBackground();
  EXPECT_TRUE(dialog->Cancelled());
  EXPECT_EQ(doc().background, before);
}

TEST_F(DialogTest, TitleBarCloseCountsAsOk) {
  WhenShown([&] {
    XBox()->SetValue(50);
    YBox()->SetValue(40);
    // Closing by the title bar leaves Cancelled() false, and the caller goes on to make the
    // picture: 50 by 40 from the boxes, white from the untouched swatch.
    dialog->close();
  });
  window->NewBackground();
  EXPECT_FALSE(dialog->Cancelled());
  EXPECT_EQ(doc().background, Image(50, 40, kWhite));
}

// A number beyond a box's range never goes by unseen: the box shows the limit at once and
// a note says what was typed and what the box holds.
TEST_F(DialogTest, ANumberTypedBeyondTheLimitIsShownHeldThereWithANote) {
  // One number typed into one box. `shown` is the text the box must end with, which is also the
  // number the caller must receive; an empty `note` means that the number lies within the range
  // and no note may appear.
  struct Case {
    SizeAndColorUse use;
    const char* box;
    const char* typed;
    const char* shown;
    const char* note;
  };
  const Case cases[] = {
      {SizeAndColorUse::NewBackground, "xBox", "9999", "1000",
       "9999 は 10～1000 の外です。1000 にしました"},
      {SizeAndColorUse::NewBackground, "yBox", "5", "10", "5 は 10～1000 の外です。10 にしました"},
      {SizeAndColorUse::PointScaling, "percentBox", "999", "300",
       "999 は 20～300 の外です。300 にしました"},
      {SizeAndColorUse::PointScaling, "percentBox", "150", "150", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* note = Child<QLabel>(dialog, "limitNote");
    WhenShown([&] {
      // The same dialog serves all the cases, so this also checks that the note from the case
      // before is gone at the next showing: the last case follows one that left a note about 999.
      EXPECT_FALSE(note->isVisible());
      SpinEdit* box = Child<SpinEdit>(dialog, c.box);
      box->setFocus();
      // With the old number selected, the typed digits replace it; otherwise they would be
      // inserted into it and make a different number.
      box->findChild<QLineEdit*>()->selectAll();
      QTest::keyClicks(box, c.typed);
      // Enter takes a number still being typed as the box shows it.
      QTest::keyClick(box, Qt::Key_Return);
    });
    // Blocks until the queued action has pressed Enter. The answer must be present, so Enter in a
    // box accepts the dialog even when the number had to be held at a limit.
    const auto answer = dialog->Ask(c.use, SizeAndColorValues{});
    ASSERT_TRUE(answer);
    EXPECT_EQ(Child<SpinEdit>(dialog, c.box)->text(), c.shown);
    // The dialog is hidden again by now, so isVisible() would be false for everything in it.
    // isVisibleTo() asks whether the note would show if the dialog did.
    EXPECT_EQ(note->isVisibleTo(dialog), *c.note != 0);
    if (*c.note) {
      EXPECT_EQ(note->text(), QString::fromUtf8(c.note));
    }
    // Picks the answer that belongs to the box typed into. Comparing it with `shown` ties the two
    // together: for 9999 in the x box, both the text and the value handed back must be 1000.
    const int held = std::string(c.box) == "xBox"   ? answer->x
                     : std::string(c.box) == "yBox" ? answer->y
                                                    : answer->percent;
    EXPECT_EQ(QString::number(held), c.shown);
  }
}

TEST_F(DialogTest, ANewPictureIsMadeAtTheSizeTheBoxesShow) {
  WhenShown([&] {
    XBox()->setFocus();
    XBox()->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(XBox(), "5000");
    // Checked before Enter, so the limit has to show while the number is still being typed. The
    // picture must then have that width of 1000, not the 5000 typed.
    EXPECT_EQ(XBox()->text(), "1000");
    YBox()->SetValue(10);
    QTest::keyClick(XBox(), Qt::Key_Return);
  });
  window->NewBackground();
  EXPECT_EQ(doc().background.Width(), 1000);
  EXPECT_EQ(doc().background.Height(), 10);
}

TEST_F(DialogTest, LaserSettingsAllowZeroAndPutTheDialogBack) {
  // Both coordinates lie outside what the boxes accept, one below and one above. Opening the
  // dialog brings them to 0 and 1000, and OK stores what the boxes hold: x becomes 0 although the
  // user did not touch it, and y becomes the 0 set below.
  doc().view.laserOrigin = Point{-5, 1500};
  doc().view.laserColor = kBlue;
  // Puts the focus somewhere other than the score grid, so that the check after the command shows
  // that the command itself moved it there.
  Child<SpinEdit>(window.get(), "penSizeBox")->setFocus();
  WhenShown([&] {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("レーザー設定"));
    EXPECT_EQ(XBox()->MinValue(), 0);
    EXPECT_EQ(YBox()->MinValue(), 0);
    EXPECT_EQ(XBox()->MaxValue(), 1000);
    // Shown brought into 0..1000.
    EXPECT_EQ(XBox()->Value(), 0);
    EXPECT_EQ(YBox()->Value(), 1000);
    EXPECT_EQ(Swatch()->GetColor(), kBlue);
    YBox()->SetValue(0);
    QTest::mouseClick(OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QPushButton>(window.get(), "laserSettingsButton"), Qt::LeftButton);
  EXPECT_EQ(doc().view.laserOrigin, (Point{0, 0}));
  EXPECT_EQ(doc().view.laserColor, kBlue);
  // The laser use changes the title and lowers the minimum of both boxes to 0. The dialog is
  // shared, so this has to be taken back when it closes; otherwise the next new background could
  // be given a size of 0.
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("背景新規作成"));
  EXPECT_EQ(XBox()->MinValue(), 10);
  EXPECT_EQ(YBox()->MinValue(), 10);
  EXPECT_EQ(window->focusWidget(), ScoreGrid(window.get()));
  // The swatch keeps the laser colour for the next new background and the metafile.
  EXPECT_EQ(questions.SizeAndColorSwatch(), kBlue);
  WhenShown([&] {
    EXPECT_EQ(Swatch()->GetColor(), kBlue);
    EXPECT_EQ(XBox()->MinValue(), 10);
    QTest::mouseClick(OkButton(), Qt::LeftButton);
  });
  window->NewBackground();
  // The size comes from the current background, 200 by 200, and not from the 0 and 0 the boxes
  // held for the laser; only the colour carries over.
  EXPECT_EQ(doc().background, Image(200, 200, kBlue));
}

// Putting the title and the limits back must not depend on OK. The colour picked here is dropped
// with the rest, so the laser stays black at (7, 8).
TEST_F(DialogTest, CancelledLaserSettingsKeepTheLaserAndStillPutTheDialogBack) {
  doc().view.laserOrigin = Point{7, 8};
  colorAnswers = {kRed};
  WhenShown([&] {
    XBox()->SetValue(0);
    QTest::mouseClick(Swatch(), Qt::LeftButton);
    QTest::mouseClick(CancelButton(), Qt::LeftButton);
  });
  window->OpenLaserSettings();
  EXPECT_EQ(doc().view.laserOrigin, (Point{7, 8}));
  EXPECT_EQ(doc().view.laserColor, kBlack);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("背景新規作成"));
  EXPECT_EQ(XBox()->MinValue(), 10);
  EXPECT_EQ(YBox()->MinValue(), 10);
}

TEST_F(DialogTest, PointScalingShowsThePercentageWhichKeepsItsValue) {
  WhenShown([&] {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ポイントの拡大縮小"));
    EXPECT_TRUE(ScalingPanel()->isVisible());
    EXPECT_EQ(ScalingLabel()->text(), QString::fromUtf8("拡大率指定（20-300）"));
    EXPECT_EQ(PercentBox()->Value(), 100);
    EXPECT_EQ(PercentBox()->MinValue(), 20);
    EXPECT_EQ(PercentBox()->MaxValue(), 300);
    PercentBox()->SetValue(25);
    QTest::mouseClick(OkButton(), Qt::LeftButton);
  });
  // Asked through the questions object directly, with default values passed in, since no document
  // is needed to see what the dialog shows and returns.
  auto answer =
      questions.AskSizeAndColor(window.get(), SizeAndColorUse::PointScaling, SizeAndColorValues{});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->percent, 25);
  EXPECT_FALSE(ScalingPanel()->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("背景新規作成"));

  WhenShown([&] {
    // The values passed in are the defaults again, yet the box shows the 25 of the showing before:
    // for this use the percentage is remembered by the dialog and not set from the caller's
    // values.
    EXPECT_EQ(PercentBox()->Value(), 25);
    QTest::mouseClick(CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(
      questions.AskSizeAndColor(window.get(), SizeAndColorUse::PointScaling, SizeAndColorValues{}));
  EXPECT_FALSE(ScalingPanel()->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("背景新規作成"));
}

// ---------------------------------------------------------------------------------------
// The commands, with the questions answered by a script.

struct CommandsTest : ::testing::Test {
  CommandsTest() {
    window = std::make_unique<MainWindow>(questions);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(dir.isValid());
  }

  Document& doc() { return window->doc(); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Creates the folders in `name` first, so a name such as x.backup/a.jpg works. The format is
  // given outright and does not depend on the suffix. Returns the full path, ready to be put into
  // the scripted open answers.
  QString SaveQt(const Image& image, const QString& name, const char* format) {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(ToQt(image).save(path, format));
    return path;
  }
  void Click(const char* name) {
    QTest::mouseClick(Child<QPushButton>(window.get(), name), Qt::LeftButton);
  }
  QAction* Item(const char* name) { return Child<QAction>(window.get(), name); }
  // Two buttons and a menu item tell the same state: the show and hide buttons must be opposite,
  // and the item must agree with the show button. Checking them together catches a command that
  // updates only some of them.
  void ExpectMaskShown(bool shown) {
    EXPECT_EQ(ShowMaskButton(window.get())->isChecked(), shown);
    EXPECT_EQ(Child<QToolButton>(window.get(), "hideMaskButton")->isChecked(), !shown);
    EXPECT_EQ(Item("maskViewAction")->isChecked(), shown);
  }
  // Places a pen cell on track 1 at frame 0, so that a score compared before and after a command
  // is not simply empty.
  void PutTestCell() {
    Cell cell;
    cell.point = Point{3, 4};
    cell.used = 1;
    cell.penSize = 1;
    cell.mode = ModeCode(DrawMode::Pen);
    SetCell(doc().score[1], 0, cell);
  }
  // The picture pixel (x, y) as the display shows it at zoom 1.
  Color Shown(int x, int y) { return PictureView(window.get())->ShownPixel(x + 10, y + 10); }

  // Answers in place of the dialogs: a test queues the answers before it runs a command, and the
  // requests, messages and errors are kept here to be checked afterwards. Declared before the
  // window, which uses it, so that it is destroyed after it.
  ScriptedQuestions questions;
  std::unique_ptr<MainWindow> window;
  QTemporaryDir dir;
};

TEST_F(CommandsTest, AJpegInAFolderNamedBackupBecomesTheBackground) {
  // The folder's name has a dot of its own, so the path holds two suffixes and only the last one
  // belongs to the file.
  const QString path = SaveQt(Image(40, 30, kRed), "x.backup/a.jpg", "JPG");
  questions.openFiles.push_back(path);
  Click("openBackgroundButton");
  ASSERT_EQ(questions.openRequests.size(), 1u);
  const auto& types = questions.openRequests[0].types;
  ASSERT_EQ(types.size(), 2u);
  // Every picture kind Qt reads is listed, both JPEG spellings among them.
  const QStringList patterns = types[0].patterns.split(';');
  for (const char* kind : {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.gif", "*.webp", "*.tiff"}) {
    EXPECT_TRUE(patterns.contains(kind)) << kind;
  }
  EXPECT_EQ(types[1].patterns, "*");
  EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join("\n").toStdString();
  ASSERT_EQ(doc().background.Width(), 40);
  ASSERT_EQ(doc().background.Height(), 30);
  const Color c = doc().background.Pixel(20, 15);
  // JPEG does not keep colours exactly, so each channel is checked against a bound rather than for
  // equality with red.
  EXPECT_GT(RedOf(c), 240);
  EXPECT_LT(GreenOf(c), 16);
  EXPECT_LT(BlueOf(c), 16);
  EXPECT_EQ(PictureView(window.get())->size(), QSize(60, 50));
  EXPECT_TRUE(ScoreGrid(window.get())->hasFocus());
}

TEST_F(CommandsTest, AFileThatCannotBeReadIsNamedAndChangesNothing) {
  const QString truncated = SaveQt(Image(40, 30, kRed), "cut.bmp", "BMP");
  QFile cut(truncated);
  // Half the file still holds the whole header, so it is recognised as a BMP and fails only when
  // its pixels run out. The text file fails earlier, as no picture at all, which is why the two
  // messages differ.
  ASSERT_TRUE(cut.resize(cut.size() / 2));
  const QString text = Path("notes.jpg");
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("just some words\n");
  notes.close();

  // Worded in the interface's language, naming the file.
  const QMap<QString, QString> expected = {
      {truncated, QString::fromUtf8("「%1」は壊れた BMP 画像です（ファイルが途中で切れています）。")
                      .arg(truncated)},
      {text, QString::fromUtf8("「%1」は読める形式の画像ではありません。").arg(text)},
  };
  const Image before = doc().background;
  // Runs both files through all three open commands: a failed read must report exactly one error
  // and leave the background, the mask and the pen picture as they were, whichever of them the
  // file was meant for.
  for (const char* command : {"openBackgroundButton", "openMaskButton", "openPenPictureButton"}) {
    for (const QString& path : {truncated, text}) {
      questions.errors.clear();
      questions.openFiles.push_back(path);
      Click(command);
      ASSERT_EQ(questions.errors.size(), 1) << command;
      EXPECT_EQ(questions.errors[0], expected[path]) << questions.errors[0].toStdString();
      EXPECT_EQ(doc().background, before);
      EXPECT_FALSE(doc().mask.has_value());
      EXPECT_FALSE(doc().penPicture.has_value());
      EXPECT_FALSE(ShowMaskButton(window.get())->isEnabled());
    }
  }
}

TEST_F(CommandsTest, CancellingTheOpenDialogDoesNothing) {
  // An empty optional is a cancelled file dialog. The single recorded request shows that the
  // question was really asked, so the unchanged background is not just a button that did nothing.
  questions.openFiles.push_back(std::nullopt);
  const Image before = doc().background;
  Click("openBackgroundButton");
  EXPECT_EQ(questions.openRequests.size(), 1u);
  EXPECT_EQ(doc().background, before);
  EXPECT_TRUE(questions.errors.isEmpty());
}

// Pictures of today, chosen by their content whatever their name says.
TEST_F(CommandsTest, PicturesOfEveryFormatQtReadsBecomeTheBackground) {
  const Image picture = Picture({"r#..", "#r..", "..#r"});
  struct Case {
    const char* name;
    const char* format;
  };
  for (const Case& c : {Case{"a.png", "PNG"}, Case{"a.gif", "GIF"}, Case{"a.webp", "WEBP"},
                        Case{"a.tiff", "TIFF"}, Case{"png-named.jpeg", "PNG"}}) {
    SCOPED_TRACE(c.name);
    questions.errors.clear();
    // Every format carries the same picture, so the background is reset to something different
    // each time. Without this, a command that did nothing would pass on the result of the round
    // before.
    doc().background = Image(5, 5, kBlue);
    if (std::string(c.format) == "GIF") {
      // Qt writes no GIF; giflib does.
      ASSERT_TRUE(testing_gif::WriteStillGif(Path(c.name).toStdString(), picture));
    } else {
      // The format passed here overrides the suffix, so png-named.jpeg really holds PNG data and
      // can only be read by looking at its content.
      QImageWriter writer(Path(c.name), c.format);
      if (std::string(c.format) == "WEBP") writer.setQuality(100);  // lossless
      ASSERT_TRUE(writer.write(ToQt(picture))) << writer.errorString().toStdString();
    }
    questions.openFiles.push_back(Path(c.name));
    Click("openBackgroundButton");
    EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join("\n").toStdString();
    EXPECT_EQ(doc().background, picture);
  }
}

TEST_F(CommandsTest, AMaskFileCreatesBothMaskPicturesAndShowsTheMask) {
  const Image mask = Picture({"....", ".r..", "..#.", "...."});
  questions.openFiles.push_back(SaveQt(mask, "mask.bmp", "BMP"));
  Item("openMaskAction")->trigger();
  ASSERT_TRUE(doc().mask.has_value());
  EXPECT_EQ(*doc().mask, mask);
  // The undo copy starts out equal to the new mask, so undoing straight after opening has a mask
  // to swap in and changes nothing visible.
  EXPECT_EQ(doc().maskUndo, doc().mask);
  EXPECT_TRUE(ShowMaskButton(window.get())->isEnabled());
  ExpectMaskShown(true);
  // Inside the dotted frame the display draws around the picture.
  EXPECT_EQ(Shown(1, 1), kRed);
  EXPECT_EQ(doc().background, Image(200, 200, kWhite));
}

TEST_F(CommandsTest, APenPictureKeepsItsPixelsAndItsCornerIsTheTransparentColour) {
  const Image pen = Picture({"mm#m", "m##m", "m#mm"});
  questions.openFiles.push_back(SaveQt(pen, "pen.bmp", "BMP"));
  Click("openPenPictureButton");
  ASSERT_TRUE(doc().penPicture.has_value());
  // The stored picture still has its magenta pixels. Leaving the corner colour out is a matter of
  // drawing, not of loading.
  EXPECT_EQ(*doc().penPicture, pen);

  // Drawn at a Pen cell with the pen view on, magenta is left out.
  doc().background = Image(10, 10, kWhite);
  Cell cell;
  cell.point = Point{2, 5};
  cell.used = 1;
  cell.penSize = 1;
  cell.mode = ModeCode(DrawMode::Pen);
  SetCell(doc().score[0], 0, cell);
  Item("penViewAction")->trigger();
  // The pen picture's bottom-left corner lies on the point: rows 2..4, columns 2..5.
  EXPECT_EQ(Shown(4, 2), kBlack);
  EXPECT_EQ(Shown(2, 2), kWhite);
  EXPECT_EQ(Shown(5, 2), kWhite);
  EXPECT_EQ(Shown(3, 3), kBlack);
}

// The pencil and the hand that come with the program: pictures whose corner colour is left
// out and whose tip is at the bottom-left corner, where the pen picture meets the line;
// choosing one is a step that can be undone.
TEST_F(CommandsTest, TheShippedPenPicturesHaveTheirTipAtTheCornerAndCanBeUndone) {
  for (const char* command : {"pencilPenPictureAction", "handPenPictureAction"}) {
    SCOPED_TRACE(command);
    // Starts each round without a pen picture, so undo has to lead back to none and not to the
    // picture of the round before.
    doc().penPicture.reset();
    Item(command)->trigger();
    ASSERT_TRUE(doc().penPicture.has_value());
    const Image& pen = *doc().penPicture;
    EXPECT_EQ(pen.Width(), 48);
    EXPECT_EQ(pen.Height(), 48);
    const Color clear = pen.Pixel(0, 0);
    int drawn = 0;
    // Each comparison adds 0 or 1, so this counts the pixels that differ from the corner colour.
    // More than 230 of the 2304 must be drawn, which rules out an empty or nearly empty picture.
    for (const Color c : pen.Pixels()) drawn += c != clear;
    EXPECT_GT(drawn, 48 * 48 / 10);
    // Something drawn within 4 pixels of the bottom-left corner.
    bool tip = false;
    for (int y = 44; y < 48; ++y) {
      for (int x = 0; x < 4; ++x) tip = tip || pen.Pixel(x, y) != clear;
    }
    EXPECT_TRUE(tip);
    Item("undoAction")->trigger();
    EXPECT_FALSE(doc().penPicture.has_value());
  }
}

// Line art through the File menu: an SVG and a scan each become the score and its waits in
// one step that undo takes back whole; a cancelled dialog and a file that is not a drawing
// change nothing.
TEST_F(CommandsTest, LineArtComesInAsOneUndoableStepAndACancelChangesNothing) {
  const QString svg = Path("lines.svg");
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'>"
      "<path d='M10 10 L150 10' stroke='red'/><rect x='20' y='40' width='50' "
      "height='30' stroke='blue' fill='none'/></svg>");
  file.close();
  Image scanPicture(200, 200, kWhite);
  for (int x = 30; x < 170; ++x) {
    for (int y = 100; y < 104; ++y) scanPicture.SetPixel(x, y, kBlack);
  }
  const QString scan = SaveQt(scanPicture, "scan.png", "PNG");

  for (const QString& path : {svg, scan}) {
    SCOPED_TRACE(path.toStdString());
    const Score before = doc().score;
    questions.openFiles = {path};
    // The file is chosen but the options question after it is cancelled. The lists are assigned
    // and not appended to, so no answer left over from an earlier command can be used up here.
    questions.lineArtAnswers = {std::nullopt};  // cancelled
    Item("importLineArtAction")->trigger();
    EXPECT_EQ(doc().score, before);

    questions.openFiles = {path};
    questions.lineArtAnswers = {LineArtImportOptions{}};
    Item("importLineArtAction")->trigger();
    EXPECT_NE(doc().score, before);
    EXPECT_EQ(questions.lineArtNames.back(), QFileInfo(path).fileName());
    // A single undo must restore the whole score. It also gives the scan, in the second round, the
    // same starting point as the SVG had.
    Item("undoAction")->trigger();
    EXPECT_EQ(doc().score, before);
  }

  const QString text = Path("notes.txt");
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("not a drawing");
  notes.close();
  const int asked = int(questions.lineArtNames.size());
  questions.openFiles = {text};
  Item("importLineArtAction")->trigger();
  // Counted over the whole test, so it also shows that neither the imports nor the cancelled ones
  // raised an error. The number of names stays the same because an unreadable file is refused
  // before the options are asked for.
  EXPECT_EQ(questions.errors.size(), 1);
  EXPECT_EQ(int(questions.lineArtNames.size()), asked);
}

TEST_F(CommandsTest, PastingAMaskWhenNoneExistedCreatesBothAndShowsIt) {
  QGuiApplication::clipboard()->clear();
  Click("pasteMaskButton");
  EXPECT_FALSE(doc().mask.has_value());
  EXPECT_FALSE(ShowMaskButton(window.get())->isEnabled());
  ExpectMaskShown(false);

  const Image mask = Picture({"######", "######", "##..##", "##..##", "######", "######"});
  QGuiApplication::clipboard()->setImage(ToQt(mask));
  // The score is drawn over the mask, outlines only.
  Cell cell;
  cell.point = Point{0, 0};
  cell.used = 1;
  cell.penSize = 1;
  cell.penColor = kBlue;
  // The brush has the pen's colour on purpose: if the rectangle were filled, (2, 2) inside it
  // would turn blue instead of showing the white centre of the mask.
  cell.brushColor = kBlue;
  cell.mode = ModeCode(DrawMode::FillRect);
  cell.rect = Rect{1, 1, 5, 5};
  SetCell(doc().score[0], 0, cell);
  Item("pasteMaskAction")->trigger();
  ASSERT_TRUE(doc().mask.has_value());
  EXPECT_EQ(*doc().mask, mask);
  EXPECT_EQ(*doc().maskUndo, mask);
  EXPECT_TRUE(ShowMaskButton(window.get())->isEnabled());
  ExpectMaskShown(true);
  EXPECT_EQ(Shown(1, 1), kBlue);   // the outline
  EXPECT_EQ(Shown(2, 2), kWhite);  // the mask inside it, not filled
  EXPECT_EQ(doc().background, Image(200, 200, kWhite));
}

TEST_F(CommandsTest, PastingABackgroundReplacesItAndNothingOnTheClipboardIsSaidSo) {
  QGuiApplication::clipboard()->clear();
  const Image before = doc().background;
  Click("pasteBackgroundButton");
  EXPECT_EQ(doc().background, before);
  Click("pasteMaskButton");
  EXPECT_FALSE(doc().mask.has_value());
  // One message for the background and one for the mask, both with the same words.
  EXPECT_EQ(questions.messages,
            QStringList(2, QString::fromUtf8("クリップボードに画像がありません")));
  const Image picture = Picture({"r#", "#r", ".."});
  QGuiApplication::clipboard()->setImage(ToQt(picture));
  Item("pasteBackgroundAction")->trigger();
  EXPECT_EQ(doc().background, picture);
  EXPECT_FALSE(doc().mask.has_value());
}

TEST_F(CommandsTest, ANewBlankBackgroundKeepsTheScoreAndTheMask) {
  QGuiApplication::clipboard()->setImage(ToQt(Picture({"r#", "#r"})));
  Click("pasteMaskButton");
  const Image mask = *doc().mask;
  PutTestCell();
  const Score score = doc().score;
  // The pasted mask is a change the score file would keep: it is not saved first.
  questions.saveChoices = {SaveChoice::Discard, SaveChoice::Discard};
  questions.sizeAndColorAnswers.push_back(SizeAndColorValues{10, 12, 100, kRed});
  Item("newBackgroundAction")->trigger();
  EXPECT_EQ(questions.sizeAndColorUses,
            std::vector<SizeAndColorUse>{SizeAndColorUse::NewBackground});
  EXPECT_EQ(doc().background, Image(10, 12, kRed));
  EXPECT_EQ(doc().score, score);
  EXPECT_EQ(*doc().mask, mask);
  questions.sizeAndColorAnswers.push_back(std::nullopt);
  Click("newBackgroundButton");
  EXPECT_EQ(doc().background, Image(10, 12, kRed));
}

TEST_F(CommandsTest, ContoursInGreyOrWhiteWithProgressAndUndoTwiceRestores) {
  // No mask: nothing at all.
  Item("traceContoursAction")->trigger();
  Item("undoMaskAction")->trigger();
  EXPECT_FALSE(doc().mask.has_value());

  const Image mask = Picture({"#####", "#####", "##.##", "#####", "#####"});
  QGuiApplication::clipboard()->setImage(ToQt(mask));
  Click("pasteMaskButton");
  // Each position with the range it was shown in.
  std::vector<std::array<int, 3>> progress;
  QObject::connect(ProgressBar(window.get()), &QProgressBar::valueChanged, [&](int v) {
    progress.push_back(
        {v, ProgressBar(window.get())->minimum(), ProgressBar(window.get())->maximum()});
  });
  ASSERT_TRUE(Item("greyContoursAction")->isChecked());
  Item("traceContoursAction")->trigger();
  const Image grey = *doc().mask;
  // A white pixel among four black neighbours: 128 + 4 x 40, clamped; black gives the base.
  EXPECT_EQ(grey.Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(grey.Pixel(2, 1), 0x808080u);
  EXPECT_EQ(grey.Pixel(1, 1), 0x808080u);
  EXPECT_EQ(grey.Pixel(0, 0), kBlack);  // the border keeps its colour
  EXPECT_EQ(*doc().maskUndo, mask);
  EXPECT_EQ(progress,
            (std::vector<std::array<int, 3>>{{1, 1, 4}, {2, 1, 4}, {3, 1, 4}, {0, 0, 100}}));
  EXPECT_EQ(ProgressBar(window.get())->value(), 0);
  EXPECT_EQ(Shown(2, 2), 0xFFFFFFu);
  EXPECT_EQ(Shown(1, 1), 0x808080u);

  // Undo swaps the mask with its undo copy, so the same command also works as redo: the first
  // brings back the black and white mask, the second the grey one. The third, further down,
  // returns to the original so that the next tracing starts from it.
  Item("undoMaskAction")->trigger();
  EXPECT_EQ(*doc().mask, mask);
  EXPECT_EQ(*doc().maskUndo, grey);
  Item("undoMaskAction")->trigger();
  EXPECT_EQ(*doc().mask, grey);
  EXPECT_EQ(*doc().maskUndo, mask);
  Item("undoMaskAction")->trigger();

  // White base: black and white alone leave no outline.
  Item("greyContoursAction")->trigger();
  EXPECT_FALSE(Item("greyContoursAction")->isChecked());
  Item("traceContoursAction")->trigger();
  // On a white base the inner pixels end white whether they were black or white before, so the
  // mark in the centre can no longer be told from its surroundings. Only the border, which is not
  // traced, stays black.
  EXPECT_EQ(doc().mask->Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(doc().mask->Pixel(1, 2), 0xFFFFFFu);
  EXPECT_EQ(doc().mask->Pixel(0, 2), kBlack);
}

TEST_F(CommandsTest, TheTestButtonShowsThePlaybackWindowModallyThenFocusesTheGrid) {
  doc().background = Image(100, 80, kRed);
  int openings = 0;
  PlaybackWindow* first = nullptr;
  // Has to be called before each command, since the playback window is modal and the command
  // returns only once it is closed. The queued action checks the window from inside its event loop
  // and then presses its close button.
  auto closeWhenShown = [&] {
    QTimer::singleShot(0, window.get(), [&] {
      auto* playback = qobject_cast<PlaybackWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(playback, nullptr);
      ++openings;
      if (!first) first = playback;
      EXPECT_EQ(playback, first);  // one window for the whole run
      EXPECT_EQ(playback->size(), QSize(300, 240));
      // The middle of the 100 by 80 background, so the window must have taken over the document's
      // picture by the time it shows.
      EXPECT_EQ(playback->ShownPicture().pixelColor(50, 40), QColor(Qt::red));
      QTest::mouseClick(Child<QPushButton>(playback, "closeButton"), Qt::LeftButton);
    });
  };
  Child<SpinEdit>(window.get(), "penSizeBox")->setFocus();
  closeWhenShown();
  Click("testPlaybackButton");
  closeWhenShown();
  Item("testPlaybackAction")->trigger();
  // The checks above run inside the queued actions, so this count proves that both took place,
  // from the button as well as from the menu.
  EXPECT_EQ(openings, 2);
  EXPECT_EQ(window->focusWidget(), ScoreGrid(window.get()));
}

TEST_F(CommandsTest, ViewSwitchesEndEqualFromEitherSide) {
  // A check box and a menu item for the same setting, with a way to read the setting itself. For
  // the pointer cross it reads the box again, so there the comparison that matters is between the
  // box and the item.
  struct Twin {
    const char* box;
    const char* item;
    std::function<bool()> flag;
  };
  const Twin twins[] = {
      {"penViewCheck", "penViewAction", [&] { return doc().view.penView; }},
      {"pointerCrossCheck", "pointerCrossAction",
       [&] { return Child<QCheckBox>(window.get(), "pointerCrossCheck")->isChecked(); }},
      {"reversePlayCheck", "reversePlayAction", [&] { return doc().view.reversePlay; }},
      {"laserCheck", "laserAction", [&] { return doc().view.laserView; }},
  };
  for (const Twin& t : twins) {
    auto* box = Child<QCheckBox>(window.get(), t.box);
    QAction* item = Item(t.item);
    // Four changes in this order let each side switch the setting once in either direction and
    // also follow the other side. Starting from off, the box turns it on, the item off, the item
    // on and the box off, so the setting ends as it began.
    for (bool fromBox : {true, false, false, true}) {
      const bool next = !box->isChecked();
      if (fromBox) {
        // Clicks near the left edge, where the box has its mark. The widget may be wider than its
        // mark and label, and a click in the empty part beyond them does not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      } else {
        item->trigger();
      }
      EXPECT_EQ(box->isChecked(), next) << t.box;
      EXPECT_EQ(item->isChecked(), next) << t.item;
      EXPECT_EQ(t.flag(), next) << t.box;
    }
  }
}

TEST_F(CommandsTest, MaskSwitchesEndEqualFromEitherSide) {
  // Triggering a checkable item flips it by itself. With no mask to show, the window has to set it
  // back, or the menu would claim a mask that the buttons do not.
  Item("maskViewAction")->trigger();
  ExpectMaskShown(false);
  EXPECT_FALSE(ShowMaskButton(window.get())->isEnabled());

  // A mask red all over on a white background, so one pixel is enough to tell which of the two
  // pictures the display shows.
  QGuiApplication::clipboard()->setImage(ToQt(Picture({"rrrr", "rrrr", "rrrr"})));
  Click("pasteMaskButton");
  ExpectMaskShown(true);
  Item("maskViewAction")->trigger();
  ExpectMaskShown(false);
  EXPECT_EQ(Shown(1, 1), kWhite);
  Item("maskViewAction")->trigger();
  ExpectMaskShown(true);
  EXPECT_EQ(Shown(1, 1), kRed);
  // The same switch from the buttons: the item in the menu has to follow them, and the display has
  // to change with them as it did for the menu.
  QTest::mouseClick(Child<QToolButton>(window.get(), "hideMaskButton"), Qt::LeftButton);
  ExpectMaskShown(false);
  EXPECT_EQ(Shown(1, 1), kWhite);
  QTest::mouseClick(ShowMaskButton(window.get()), Qt::LeftButton);
  ExpectMaskShown(true);
  EXPECT_EQ(Shown(1, 1), kRed);
}

}  // namespace
}  // namespace pirukado
