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

#include "support/ui_test_support.h"
#include "ui/dialogs/dialog_questions.h"
#include "ui/dialogs/new_background_dialog.h"
#include "ui/dialogs/scripted_questions.h"
#include "ui/dialogs/test_view_window.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;
constexpr Color kMagenta = 0xFF00FF;

template <typename T>
T* Find(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// A picture from rows of characters: '#' black, '.' white, 'r' red, 'm' magenta.
Image Picture(const std::vector<const char*>& rows) {
  Image image(int(std::strlen(rows[0])), int(rows.size()));
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const char c = rows[std::size_t(y)][x];
      image.SetPixel(x, y, c == '#' ? kBlack : c == 'r' ? kRed : c == 'm' ? kMagenta : kWhite);
    }
  }
  return image;
}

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

// ---------------------------------------------------------------------------------------
// The size-and-colour dialog, shown for real through the window's questions.

struct DialogTest : ::testing::Test {
  DialogTest() {
    window = std::make_unique<TForm1>(questions);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The window's dialog, made here so that its colour dialog answers from a script.
    form = new Tnewform(window.get());
    form->SetColorChooser([this](QWidget*, Color start) {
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
    QTimer::singleShot(0, form, [this, act] {
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), form);
      act();
      if (form->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        form->Button2->click();
      }
    });
  }

  Document& doc() { return window->doc(); }

  DialogQuestions questions;
  std::unique_ptr<TForm1> window;
  Tnewform* form = nullptr;
  std::deque<std::optional<Color>> colorAnswers;
  std::vector<Color> colorStarts;
};

TEST_F(DialogTest, NewBackgroundOpensAtThePictureSizeAndMakesAPictureOfTheSwatchColour) {
  EXPECT_EQ(form->objectName(), "newform");
  EXPECT_EQ(form->size(), QSize(230, 170));
  doc().BackgroundImage = Image(640, 480);
  colorAnswers = {kRed, std::nullopt};
  WhenShown([&] {
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("背景新規作成"));
    EXPECT_EQ(form->SpinEdit1->Value(), 640);
    EXPECT_EQ(form->SpinEdit2->Value(), 480);
    EXPECT_EQ(form->Shape1->GetColor(), kWhite);
    EXPECT_FALSE(form->Panel1->isVisible());
    // Any mouse button opens the colour dialog; a cancelled one changes nothing.
    QTest::mouseClick(form->Shape1, Qt::RightButton);
    QTest::mouseClick(form->Shape1, Qt::LeftButton);
    EXPECT_EQ(form->Shape1->GetColor(), kRed);
    form->SpinEdit1->SetValue(30);
    form->SpinEdit2->SetValue(20);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(window.get(), "BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(doc().BackgroundImage, Image(30, 20, kRed));
  // The colour dialog opens where it was last left (black at first), not at the swatch.
  EXPECT_EQ(colorStarts, (std::vector<Color>{kBlack, kRed}));
  EXPECT_EQ(window->Image1->size(), QSize(50, 40));
}

TEST_F(DialogTest, CancelOrEscChangesNothing) {
  const Image before = doc().BackgroundImage;
  colorAnswers = {kRed};
  WhenShown([&] {
    form->SpinEdit1->SetValue(30);
    QTest::mouseClick(form->Shape1, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
  });
  window->BitBtn1Click();
  EXPECT_TRUE(form->DialogCancelled);
  EXPECT_EQ(doc().BackgroundImage, before);

  WhenShown([&] {
    // Cleared on every showing.
    EXPECT_FALSE(form->DialogCancelled);
    form->SpinEdit1->SetValue(40);
    QTest::keyClick(form->SpinEdit1, Qt::Key_Escape);
  });
  window->BitBtn1Click();
  EXPECT_TRUE(form->DialogCancelled);
  EXPECT_EQ(doc().BackgroundImage, before);
}

TEST_F(DialogTest, TitleBarCloseCountsAsOk) {
  WhenShown([&] {
    form->SpinEdit1->SetValue(50);
    form->SpinEdit2->SetValue(40);
    form->close();
  });
  window->BitBtn1Click();
  EXPECT_FALSE(form->DialogCancelled);
  EXPECT_EQ(doc().BackgroundImage, Image(50, 40, kWhite));
}

TEST_F(DialogTest, EnterTakesANumberStillBeingTypedIntoRange) {
  WhenShown([&] {
    form->SpinEdit1->setFocus();
    form->SpinEdit1->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(form->SpinEdit1, "5000");
    form->SpinEdit2->SetValue(10);
    QTest::keyClick(form->SpinEdit1, Qt::Key_Return);
  });
  window->BitBtn1Click();
  EXPECT_EQ(doc().BackgroundImage.Width(), 1000);
  EXPECT_EQ(doc().BackgroundImage.Height(), 10);
}

TEST_F(DialogTest, LaserSettingsAllowZeroAndPutTheDialogBack) {
  doc().view.LaserOrigin = Point{-5, 1500};
  doc().view.LaserColor = kBlue;
  window->SpinEdit1->setFocus();
  WhenShown([&] {
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("レーザー設定"));
    EXPECT_EQ(form->SpinEdit1->MinValue(), 0);
    EXPECT_EQ(form->SpinEdit2->MinValue(), 0);
    EXPECT_EQ(form->SpinEdit1->MaxValue(), 1000);
    // Shown brought into 0..1000.
    EXPECT_EQ(form->SpinEdit1->Value(), 0);
    EXPECT_EQ(form->SpinEdit2->Value(), 1000);
    EXPECT_EQ(form->Shape1->GetColor(), kBlue);
    form->SpinEdit2->SetValue(0);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(window.get(), "Button8"), Qt::LeftButton);
  EXPECT_EQ(doc().view.LaserOrigin, (Point{0, 0}));
  EXPECT_EQ(doc().view.LaserColor, kBlue);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("背景新規作成"));
  EXPECT_EQ(form->SpinEdit1->MinValue(), 10);
  EXPECT_EQ(form->SpinEdit2->MinValue(), 10);
  EXPECT_EQ(window->focusWidget(), window->DrawGrid1);
  // The swatch keeps the laser colour for the next new background and the metafile.
  EXPECT_EQ(questions.NewFormSwatch(), kBlue);
  WhenShown([&] {
    EXPECT_EQ(form->Shape1->GetColor(), kBlue);
    EXPECT_EQ(form->SpinEdit1->MinValue(), 10);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  });
  window->BitBtn1Click();
  EXPECT_EQ(doc().BackgroundImage, Image(200, 200, kBlue));
}

TEST_F(DialogTest, CancelledLaserSettingsKeepTheLaserAndStillPutTheDialogBack) {
  doc().view.LaserOrigin = Point{7, 8};
  colorAnswers = {kRed};
  WhenShown([&] {
    form->SpinEdit1->SetValue(0);
    QTest::mouseClick(form->Shape1, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
  });
  window->Button8Click();
  EXPECT_EQ(doc().view.LaserOrigin, (Point{7, 8}));
  EXPECT_EQ(doc().view.LaserColor, kBlack);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("背景新規作成"));
  EXPECT_EQ(form->SpinEdit1->MinValue(), 10);
  EXPECT_EQ(form->SpinEdit2->MinValue(), 10);
}

TEST_F(DialogTest, PointScalingShowsThePercentageWhichKeepsItsValue) {
  WhenShown([&] {
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("ポイントの拡大縮小"));
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->Label4->text(), QString::fromUtf8("拡大率指定（50-300）"));
    EXPECT_EQ(form->SpinEdit3->Value(), 100);
    EXPECT_EQ(form->SpinEdit3->MinValue(), 20);
    EXPECT_EQ(form->SpinEdit3->MaxValue(), 300);
    form->SpinEdit3->SetValue(25);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  });
  auto answer = questions.AskNewForm(window.get(), NewFormUse::PointScaling, NewFormValues{});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->percent, 25);
  EXPECT_FALSE(form->Panel1->isVisible());
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("背景新規作成"));

  WhenShown([&] {
    EXPECT_EQ(form->SpinEdit3->Value(), 25);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
  });
  EXPECT_FALSE(questions.AskNewForm(window.get(), NewFormUse::PointScaling, NewFormValues{}));
  EXPECT_FALSE(form->Panel1->isVisible());
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("背景新規作成"));
}

// ---------------------------------------------------------------------------------------
// The commands, with the questions answered by a script.

struct CommandsTest : ::testing::Test {
  CommandsTest() {
    window = std::make_unique<TForm1>(questions);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(dir.isValid());
  }

  Document& doc() { return window->doc(); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString SaveQt(const Image& image, const QString& name, const char* format) {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(ToQt(image).save(path, format));
    return path;
  }
  void Click(const char* name) {
    QTest::mouseClick(Find<QPushButton>(window.get(), name), Qt::LeftButton);
  }
  QAction* Item(const char* name) { return Find<QAction>(window.get(), name); }
  void ExpectMaskShown(bool shown) {
    EXPECT_EQ(window->SpeedButton1->isChecked(), shown);
    EXPECT_EQ(window->SpeedButton2->isChecked(), !shown);
    EXPECT_EQ(window->MaskView1->isChecked(), shown);
  }
  void PutTestCell() {
    Cell cell;
    cell.point = Point{3, 4};
    cell.used = 1;
    cell.penSize = 1;
    cell.mode = ModeCode(DrawMode::Pen);
    SetCell(doc().score[1], 0, cell);
  }
  // The picture pixel (x, y) as the display shows it at zoom 1.
  Color Shown(int x, int y) { return window->Image1->ShownPixel(x + 10, y + 10); }

  ScriptedQuestions questions;
  std::unique_ptr<TForm1> window;
  QTemporaryDir dir;
};

TEST_F(CommandsTest, AJpegInAFolderNamedBackupBecomesTheBackground) {
  const QString path = SaveQt(Image(40, 30, kRed), "x.backup/a.jpg", "JPG");
  questions.openFiles.push_back(path);
  Click("BitBtn2");
  ASSERT_EQ(questions.openRequests.size(), 1u);
  const auto& types = questions.openRequests[0].types;
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].patterns, "*.bmp;*.jpg");
  EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join("\n").toStdString();
  ASSERT_EQ(doc().BackgroundImage.Width(), 40);
  ASSERT_EQ(doc().BackgroundImage.Height(), 30);
  const Color c = doc().BackgroundImage.Pixel(20, 15);
  EXPECT_GT(RedOf(c), 240);
  EXPECT_LT(GreenOf(c), 16);
  EXPECT_LT(BlueOf(c), 16);
  EXPECT_EQ(window->Image1->size(), QSize(60, 50));
  EXPECT_TRUE(window->DrawGrid1->hasFocus());
}

TEST_F(CommandsTest, AFileThatCannotBeReadIsNamedAndChangesNothing) {
  const QString truncated = SaveQt(Image(40, 30, kRed), "cut.bmp", "BMP");
  QFile cut(truncated);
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
      {text, QString::fromUtf8("「%1」は BMP 画像でも JPEG 画像でもありません。").arg(text)},
  };
  const Image before = doc().BackgroundImage;
  for (const char* command : {"BitBtn2", "BitBtn9", "BitBtn13"}) {
    for (const QString& path : {truncated, text}) {
      questions.errors.clear();
      questions.openFiles.push_back(path);
      Click(command);
      ASSERT_EQ(questions.errors.size(), 1) << command;
      EXPECT_EQ(questions.errors[0], expected[path]) << questions.errors[0].toStdString();
      EXPECT_EQ(doc().BackgroundImage, before);
      EXPECT_FALSE(doc().MaskImage.has_value());
      EXPECT_FALSE(doc().PenImage.has_value());
      EXPECT_FALSE(window->SpeedButton1->isEnabled());
    }
  }
}

TEST_F(CommandsTest, CancellingTheOpenDialogDoesNothing) {
  questions.openFiles.push_back(std::nullopt);
  const Image before = doc().BackgroundImage;
  Click("BitBtn2");
  EXPECT_EQ(questions.openRequests.size(), 1u);
  EXPECT_EQ(doc().BackgroundImage, before);
  EXPECT_TRUE(questions.errors.isEmpty());
}

TEST_F(CommandsTest, AMaskFileCreatesBothMaskPicturesAndShowsTheMask) {
  const Image mask = Picture({"....", ".r..", "..#.", "...."});
  questions.openFiles.push_back(SaveQt(mask, "mask.bmp", "BMP"));
  Item("OpneMask1")->trigger();
  ASSERT_TRUE(doc().MaskImage.has_value());
  EXPECT_EQ(*doc().MaskImage, mask);
  EXPECT_EQ(doc().MaskUndoImage, doc().MaskImage);
  EXPECT_TRUE(window->SpeedButton1->isEnabled());
  ExpectMaskShown(true);
  // Inside the dotted frame the display draws around the picture.
  EXPECT_EQ(Shown(1, 1), kRed);
  EXPECT_EQ(doc().BackgroundImage, Image(200, 200, kWhite));
}

TEST_F(CommandsTest, APenPictureKeepsItsPixelsAndItsCornerIsTheTransparentColour) {
  const Image pen = Picture({"mm#m", "m##m", "m#mm"});
  questions.openFiles.push_back(SaveQt(pen, "pen.bmp", "BMP"));
  Click("BitBtn13");
  ASSERT_TRUE(doc().PenImage.has_value());
  EXPECT_EQ(*doc().PenImage, pen);

  // Drawn at a Pen cell with the pen view on, magenta is left out.
  doc().BackgroundImage = Image(10, 10, kWhite);
  Cell cell;
  cell.point = Point{2, 5};
  cell.used = 1;
  cell.penSize = 1;
  cell.mode = ModeCode(DrawMode::Pen);
  SetCell(doc().score[0], 0, cell);
  Item("pen1")->trigger();
  // The pen picture's bottom-left corner lies on the point: rows 2..4, columns 2..5.
  EXPECT_EQ(Shown(4, 2), kBlack);
  EXPECT_EQ(Shown(2, 2), kWhite);
  EXPECT_EQ(Shown(5, 2), kWhite);
  EXPECT_EQ(Shown(3, 3), kBlack);
}

TEST_F(CommandsTest, PastingAMaskWhenNoneExistedCreatesBothAndShowsIt) {
  QGuiApplication::clipboard()->clear();
  Click("BitBtn12");
  EXPECT_FALSE(doc().MaskImage.has_value());
  EXPECT_FALSE(window->SpeedButton1->isEnabled());
  ExpectMaskShown(false);

  const Image mask = Picture({"######", "######", "##..##", "##..##", "######", "######"});
  QGuiApplication::clipboard()->setImage(ToQt(mask));
  // The score is drawn over the mask, outlines only.
  Cell cell;
  cell.point = Point{0, 0};
  cell.used = 1;
  cell.penSize = 1;
  cell.penColor = kBlue;
  cell.brushColor = kBlue;
  cell.mode = ModeCode(DrawMode::FillRect);
  cell.rect = Rect{1, 1, 5, 5};
  SetCell(doc().score[0], 0, cell);
  Item("MaskPast1")->trigger();
  ASSERT_TRUE(doc().MaskImage.has_value());
  EXPECT_EQ(*doc().MaskImage, mask);
  EXPECT_EQ(*doc().MaskUndoImage, mask);
  EXPECT_TRUE(window->SpeedButton1->isEnabled());
  ExpectMaskShown(true);
  EXPECT_EQ(Shown(1, 1), kBlue);   // the outline
  EXPECT_EQ(Shown(2, 2), kWhite);  // the mask inside it, not filled
  EXPECT_EQ(doc().BackgroundImage, Image(200, 200, kWhite));
}

TEST_F(CommandsTest, PastingABackgroundReplacesItAndNothingOnTheClipboardDoesNothing) {
  QGuiApplication::clipboard()->clear();
  const Image before = doc().BackgroundImage;
  Click("BitBtn5");
  EXPECT_EQ(doc().BackgroundImage, before);
  const Image picture = Picture({"r#", "#r", ".."});
  QGuiApplication::clipboard()->setImage(ToQt(picture));
  Item("ImagePast1")->trigger();
  EXPECT_EQ(doc().BackgroundImage, picture);
  EXPECT_FALSE(doc().MaskImage.has_value());
}

TEST_F(CommandsTest, ANewBlankBackgroundKeepsTheScoreAndTheMask) {
  QGuiApplication::clipboard()->setImage(ToQt(Picture({"r#", "#r"})));
  Click("BitBtn12");
  const Image mask = *doc().MaskImage;
  PutTestCell();
  const Score score = doc().score;
  questions.newForms.push_back(NewFormValues{10, 12, 100, kRed});
  Item("New1")->trigger();
  EXPECT_EQ(questions.newFormUses, std::vector<NewFormUse>{NewFormUse::NewBackground});
  EXPECT_EQ(doc().BackgroundImage, Image(10, 12, kRed));
  EXPECT_EQ(doc().score, score);
  EXPECT_EQ(*doc().MaskImage, mask);
  questions.newForms.push_back(std::nullopt);
  Click("BitBtn1");
  EXPECT_EQ(doc().BackgroundImage, Image(10, 12, kRed));
}

TEST_F(CommandsTest, ContoursInGreyOrWhiteWithProgressAndUndoTwiceRestores) {
  // No mask: nothing at all.
  Item("R1")->trigger();
  Item("Undo1")->trigger();
  EXPECT_FALSE(doc().MaskImage.has_value());

  const Image mask = Picture({"#####", "#####", "##.##", "#####", "#####"});
  QGuiApplication::clipboard()->setImage(ToQt(mask));
  Click("BitBtn12");
  // Each position with the range it was shown in.
  std::vector<std::array<int, 3>> progress;
  QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
    progress.push_back({v, window->ProgressBar1->minimum(), window->ProgressBar1->maximum()});
  });
  ASSERT_TRUE(Item("G2")->isChecked());
  Item("R1")->trigger();
  const Image grey = *doc().MaskImage;
  // A white pixel among four black neighbours: 128 + 4 x 40, clamped; black gives the base.
  EXPECT_EQ(grey.Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(grey.Pixel(2, 1), 0x808080u);
  EXPECT_EQ(grey.Pixel(1, 1), 0x808080u);
  EXPECT_EQ(grey.Pixel(0, 0), kBlack);  // the border keeps its colour
  EXPECT_EQ(*doc().MaskUndoImage, mask);
  EXPECT_EQ(progress,
            (std::vector<std::array<int, 3>>{{1, 1, 4}, {2, 1, 4}, {3, 1, 4}, {0, 0, 100}}));
  EXPECT_EQ(window->ProgressBar1->value(), 0);
  EXPECT_EQ(Shown(2, 2), 0xFFFFFFu);
  EXPECT_EQ(Shown(1, 1), 0x808080u);

  Item("Undo1")->trigger();
  EXPECT_EQ(*doc().MaskImage, mask);
  EXPECT_EQ(*doc().MaskUndoImage, grey);
  Item("Undo1")->trigger();
  EXPECT_EQ(*doc().MaskImage, grey);
  EXPECT_EQ(*doc().MaskUndoImage, mask);
  Item("Undo1")->trigger();

  // White base: black and white alone leave no outline.
  Item("G2")->trigger();
  EXPECT_FALSE(Item("G2")->isChecked());
  Item("R1")->trigger();
  EXPECT_EQ(doc().MaskImage->Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(doc().MaskImage->Pixel(1, 2), 0xFFFFFFu);
  EXPECT_EQ(doc().MaskImage->Pixel(0, 2), kBlack);
}

TEST_F(CommandsTest, TheTestButtonShowsThePlaybackWindowModallyThenFocusesTheGrid) {
  doc().BackgroundImage = Image(100, 80, kRed);
  int openings = 0;
  TViewform* first = nullptr;
  auto closeWhenShown = [&] {
    QTimer::singleShot(0, window.get(), [&] {
      auto* viewform = qobject_cast<TViewform*>(QApplication::activeModalWidget());
      ASSERT_NE(viewform, nullptr);
      ++openings;
      if (!first) first = viewform;
      EXPECT_EQ(viewform, first);  // one window for the whole run
      EXPECT_EQ(viewform->size(), QSize(300, 240));
      EXPECT_EQ(viewform->ShownPicture().pixelColor(50, 40), QColor(Qt::red));
      QTest::mouseClick(viewform->Button3, Qt::LeftButton);
    });
  };
  window->SpinEdit1->setFocus();
  closeWhenShown();
  Click("Button6");
  closeWhenShown();
  Item("TestView1")->trigger();
  EXPECT_EQ(openings, 2);
  EXPECT_EQ(window->focusWidget(), window->DrawGrid1);
}

TEST_F(CommandsTest, ViewSwitchesEndEqualFromEitherSide) {
  struct Twin {
    const char* box;
    const char* item;
    std::function<bool()> flag;
  };
  const Twin twins[] = {
      {"CheckBox1", "pen1", [&] { return doc().view.PenView; }},
      {"pointer", "Point1", [&] { return window->pointer->isChecked(); }},
      {"CheckBox2", "Reverse1", [&] { return doc().view.ReversePlay; }},
      {"CheckBox3", "Lerser1", [&] { return doc().view.LaserView; }},
  };
  for (const Twin& t : twins) {
    auto* box = Find<QCheckBox>(window.get(), t.box);
    QAction* item = Item(t.item);
    for (bool fromBox : {true, false, false, true}) {
      const bool next = !box->isChecked();
      if (fromBox) {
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
  Item("MaskView1")->trigger();
  ExpectMaskShown(false);
  EXPECT_FALSE(window->SpeedButton1->isEnabled());

  QGuiApplication::clipboard()->setImage(ToQt(Picture({"rrrr", "rrrr", "rrrr"})));
  Click("BitBtn12");
  ExpectMaskShown(true);
  Item("MaskView1")->trigger();
  ExpectMaskShown(false);
  EXPECT_EQ(Shown(1, 1), kWhite);
  Item("MaskView1")->trigger();
  ExpectMaskShown(true);
  EXPECT_EQ(Shown(1, 1), kRed);
  QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
  ExpectMaskShown(false);
  EXPECT_EQ(Shown(1, 1), kWhite);
  QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
  ExpectMaskShown(true);
  EXPECT_EQ(Shown(1, 1), kRed);
}

}  // namespace
}  // namespace pirukado

int main(int argc, char** argv) {
  return pirukado::RunQtTests(argc, argv);
}
