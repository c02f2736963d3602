// Faults found when the window was tried as a new user tries it, each checked again with
// real keys and clicks: New Score beside New Background, one question on the way out, a
// reset that asks and keeps the recent files, number boxes that give the keys back, notes
// on the status line, the still that holds the whole drawing, the exact colours, the pace of
// steps without a wait, the offer to merge short steps, and Help -> About.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "core/io/score_file.h"
#include "core/render/still.h"
#include "qt/picture_io.h"
#include "support/ui_test_support.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/language.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

const QString kCaption = QString::fromUtf8(" — ピルカド絵描きうた ver 1.53");

struct WindowFaultsTest : ::testing::Test, WindowFixture {
  WindowFaultsTest() {
    QApplication::setActiveWindow(window.get());
    grid()->setFocus();
  }
  ~WindowFaultsTest() override { InstallTranslations(*qApp, Language::Japanese); }

  ScoreGridWidget* grid() { return Find<ScoreGridWidget>("scoreGrid"); }
  QWidget* view() { return Find<QWidget>("pictureView"); }
  Document& doc() { return window->doc(); }
  QString Note() { return window->statusBar()->currentMessage(); }
  QString Path(const QString& name) { return dir.filePath(name); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  }
  void Drag(QPoint from, QPoint to, int moves = 4) {
    QTest::mousePress(view(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= moves; ++i) QTest::mouseMove(view(), from + (to - from) * i / moves);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
  }
  void TypeInto(SpinEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  bool NoCellUsed() {
    for (const Track& track : doc().score) {
      for (const auto used : track.used) {
        if (used != 0) return false;
      }
    }
    return true;
  }

  QTemporaryDir dir;
};

// New Score (Ctrl+N) asks to save first, then starts an empty score with no waits and no
// file name over the picture as it is; New Background only replaces the picture.
TEST_F(WindowFaultsTest, NewScoreStartsAfreshAndNewBackgroundKeepsTheScore) {
  EXPECT_EQ(Find<QAction>("newScoreAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_TRUE(Find<QAction>("newBackgroundAction")->shortcut().isEmpty());
  EXPECT_EQ(Find<QAction>("newScoreAction")->text(), QString::fromUtf8("新しいスコア(&N)"));
  EXPECT_EQ(Find<QAction>("newBackgroundAction")->text(), QString::fromUtf8("新しい背景(&B)..."));

  doc().background = Image(240, 180, kWhite);
  window->RefreshDisplay();
  Drag({40, 40}, {90, 70});
  TypeInto(Find<SpinEdit>("waitBox"), "35");
  questions.saveFiles.push_back(SaveFileAnswer{Path("old.pkd"), 0});
  QTest::mouseClick(Find<QPushButton>("saveScoreButton"), Qt::LeftButton);
  ASSERT_EQ(window->windowTitle(), "old.pkd" + kCaption);
  Drag({100, 100}, {130, 120});
  const Score drawn = doc().score;

  // Cancel keeps everything.
  questions.saveChoices = {SaveChoice::Cancel};
  grid()->setFocus();
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(questions.saveChangesAsked.size(), 1);
  EXPECT_EQ(doc().score, drawn);
  EXPECT_EQ(window->windowTitle(), "old.pkd*" + kCaption);

  // New Background replaces the picture only, without a question about the score.
  questions.sizeAndColorAnswers = {SizeAndColorValues{300, 200, 100, RGB(0, 0, 255)}};
  Find<QAction>("newBackgroundAction")->trigger();
  EXPECT_EQ(questions.saveChangesAsked.size(), 1);
  EXPECT_EQ(doc().background.Width(), 300);
  EXPECT_EQ(doc().score, drawn);

  // Don't save: an empty score, no waits, no file name, the picture's size kept.
  questions.saveChoices = {SaveChoice::Discard};
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(questions.saveChangesAsked.size(), 2);
  EXPECT_TRUE(NoCellUsed());
  EXPECT_EQ(doc().score, Score{});
  EXPECT_EQ(doc().frameWaits, FrameWaits{});
  EXPECT_EQ(doc().background.Width(), 300);
  EXPECT_EQ(doc().background.Height(), 200);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題") + kCaption);
  EXPECT_TRUE(Note().contains("300 × 200")) << Note().toStdString();
  // The next save asks for a name instead of writing over the old file.
  Drag({40, 40}, {90, 70});
  questions.saveFiles.push_back(std::nullopt);
  QTest::mouseClick(Find<QPushButton>("saveScoreButton"), Qt::LeftButton);
  EXPECT_TRUE(questions.saveRequests.back().fileName.isEmpty() ||
              !questions.saveRequests.back().fileName.endsWith("old.pkd"));
}

// With unsaved changes the save question alone; without, the old confirmation alone.
TEST_F(WindowFaultsTest, QuittingAsksOneQuestion) {
  questions.confirmations = {false};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(questions.confirmsAsked, QStringList{QString::fromUtf8("終了してもよろしいですか?")});
  EXPECT_TRUE(questions.saveChangesAsked.isEmpty());

  Drag({40, 40}, {90, 70});
  questions.confirmsAsked.clear();
  questions.saveChoices = {SaveChoice::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(questions.confirmsAsked.isEmpty());
  EXPECT_EQ(questions.saveChangesAsked.size(), 1);
  EXPECT_TRUE(window->isVisible());

  questions.saveChoices = {SaveChoice::Discard};
  QTest::mouseClick(Find<QPushButton>("exitButton"), Qt::LeftButton);
  EXPECT_TRUE(questions.confirmsAsked.isEmpty());
  EXPECT_FALSE(window->isVisible());
}

// The reset asks first, says what goes back, and keeps the recent files and the language.
TEST_F(WindowFaultsTest, ResetAsksAndKeepsRecentFilesAndLanguage) {
  {
    QSettings store;
    store.setValue("interface/language", "en");
    store.setValue("view/zoom", 3);
  }
  window->RememberSettingsIn(std::make_unique<QSettings>());
  questions.saveFiles.push_back(SaveFileAnswer{Path("kept.pkd"), 0});
  QTest::mouseClick(Find<QPushButton>("saveScoreButton"), Qt::LeftButton);
  const QStringList recent = [&] {
    QStringList texts;
    for (const QAction* item : Find<QMenu>("recentScoresMenu")->actions()) texts << item->text();
    return texts;
  }();
  ASSERT_FALSE(recent.isEmpty());
  ASSERT_EQ(window->Zoom(), 3);

  questions.confirmations = {false};
  Find<QAction>("resetSettingsAction")->trigger();
  ASSERT_EQ(questions.confirmsAsked.size(), 1);
  EXPECT_TRUE(questions.confirmsAsked[0].contains(QString::fromUtf8("最近使ったファイルと言語")));
  EXPECT_EQ(window->Zoom(), 3);
  EXPECT_FALSE(Note().isEmpty());

  questions.confirmations = {true};
  Find<QAction>("resetSettingsAction")->trigger();
  EXPECT_EQ(window->Zoom(), 1);
  EXPECT_TRUE(Note().contains(QString::fromUtf8("初期値に戻しました"))) << Note().toStdString();
  QStringList after;
  for (const QAction* item : Find<QMenu>("recentScoresMenu")->actions()) after << item->text();
  EXPECT_EQ(after, recent);
  EXPECT_EQ(QSettings().value("interface/language").toString(), "en");
  EXPECT_FALSE(QSettings().contains("view/zoom"));
  QSettings().remove("interface/language");
}

// Typing 5 in the pen size, then Enter, then 1 picks the line tool: the 1 does not make
// the pen size 51.
TEST_F(WindowFaultsTest, EnterInANumberBoxGivesTheKeysBack) {
  Key(Qt::Key_3);  // the fill tool
  ASSERT_EQ(window->CurrentTool(), ModeCode(DrawMode::Fill));
  for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Escape}) {
    auto* penSize = Find<SpinEdit>("penSizeBox");
    TypeInto(penSize, "5");
    QTest::keyClick(penSize, end);
    EXPECT_EQ(QApplication::focusWidget(), grid()) << end;
    EXPECT_FALSE(Note().isEmpty());
    Key(Qt::Key_1);
    EXPECT_EQ(window->CurrentTool(), ModeCode(DrawMode::Pen));
    EXPECT_EQ(penSize->Value(), 5);
    EXPECT_EQ(window->Settings().Number(Setting::PenSize), 5);
    Key(Qt::Key_3);
  }
}

// Every Tab stop shows its focus: the scroll areas around the controls and the picture,
// which show none, are no Tab stops.
TEST_F(WindowFaultsTest, EveryTabStopShowsItsFocus) {
  QSet<QWidget*> seen;
  for (int i = 0; i < 200; ++i) {
    Key(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(qobject_cast<QScrollArea*>(focus), nullptr) << focus->objectName().toStdString();
    if (seen.contains(focus)) break;
    seen << focus;
  }
  EXPECT_GT(seen.size(), 30);
}

// A filled shape takes the background swatch's colour, which the status line names.
TEST_F(WindowFaultsTest, TheStatusLineNamesTheFillColourOfAFilledTool) {
  Find<QToolButton>("filledRectangleToolButton")->click();
  EXPECT_TRUE(Find<QLabel>("toolStatus")->text().contains("#FFFFFF"))
      << Find<QLabel>("toolStatus")->text().toStdString();
  window->Settings().Set(Setting::BackgroundColor, qulonglong(RGB(255, 0, 0)));
  EXPECT_TRUE(Find<QLabel>("toolStatus")->text().contains("#FF0000"))
      << Find<QLabel>("toolStatus")->text().toStdString();
  Find<QToolButton>("penToolButton")->click();
  EXPECT_FALSE(Find<QLabel>("toolStatus")->text().contains("#"));
}

// Right after a score is opened the grid stands on frame 1: a still holds the whole drawing
// unless the frame shown is chosen.
TEST_F(WindowFaultsTest, AStillHoldsTheWholeDrawingUnlessTheFrameShownIsChosen) {
  Drag({40, 40}, {150, 120}, 6);
  grid()->MoveTo(0, 0);
  window->RefreshDisplay();
  const Image whole = DrawShownPicture(doc(), kTrackCount - 1, kLastFrame, false);
  const Image shown = DrawShownPicture(doc(), 0, 0, false);
  ASSERT_NE(whole, shown);
  for (const int choice : {0, 1}) {
    const QString path = Path(QStringLiteral("still%1.png").arg(choice));
    questions.saveFiles.push_back(SaveFileAnswer{path, 4, choice});
    QTest::mouseClick(Find<QPushButton>("saveAnimationButton"), Qt::LeftButton);
    const SaveFileRequest& asked = questions.saveRequests.back();
    ASSERT_EQ(asked.choices.size(), 2);
    EXPECT_EQ(asked.preselectedChoice, 0);
    EXPECT_EQ(asked.choices[0], QString::fromUtf8("描画全体"));
    EXPECT_EQ(ReadAnyPictureFile(path.toStdString()), choice == 0 ? whole : shown) << choice;
  }
}

// The delays of the GIF's images, from its graphic control extensions.
std::vector<int> GifDelays(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  std::vector<int> delays;
  for (qsizetype i = 0; i + 6 < bytes.size(); ++i) {
    if (uchar(bytes[i]) == 0x21 && uchar(bytes[i + 1]) == 0xF9 && uchar(bytes[i + 2]) == 4) {
      delays.push_back(uchar(bytes[i + 4]) | (uchar(bytes[i + 5]) << 8));
      i += 7;
    }
  }
  return delays;
}

// Delays under 2 hundredths play as 10 in browsers: the window offers to merge such steps,
// and the GIF it then writes keeps the score's timing.
TEST_F(WindowFaultsTest, ShortStepsAreOfferedToBeMerged) {
  Drag({40, 40}, {150, 120}, 8);
  for (int f = 0; f < 9; ++f) doc().frameWaits[std::size_t(f)] = 1;
  const QString path = Path("short.gif");
  for (const bool merge : {false, true}) {
    questions.confirmsAsked.clear();
    questions.confirmations = {merge};
    questions.saveFiles.push_back(SaveFileAnswer{path, 0});
    QTest::mouseClick(Find<QPushButton>("saveAnimationButton"), Qt::LeftButton);
    ASSERT_EQ(questions.confirmsAsked.size(), 1) << merge;
    EXPECT_TRUE(questions.confirmsAsked[0].contains(QString::fromUtf8("まとめて"))) << merge;
    const std::vector<int> delays = GifDelays(path);
    ASSERT_FALSE(delays.empty());
    const bool anyShort =
        std::any_of(delays.begin(), delays.end(), [](int d) { return d > 0 && d < 2; });
    EXPECT_EQ(anyShort, !merge);
  }
}

// The exact colours are the colour list's last item, and the pace of steps without a wait
// has a box of its own; both are settings like the other GIF options.
TEST_F(WindowFaultsTest, ExactColoursAndThePaceAreInTheWindow) {
  auto* colours = Find<QComboBox>("colorReductionBox");
  ASSERT_EQ(colours->count(), 8);
  EXPECT_EQ(colours->itemText(7), QString::fromUtf8("正確な色"));
  colours->setCurrentIndex(7);
  EXPECT_EQ(GifOptionsOf(window->Settings()).colors, ColorReduction::Exact);
  auto* pace = Find<SpinEdit>("zeroWaitPaceBox");
  EXPECT_EQ(pace->Value(), 10);
  TypeInto(pace, "4");
  QTest::keyClick(pace, Qt::Key_Return);
  EXPECT_EQ(window->Settings().Number(Setting::ZeroWaitPace), 4);
  EXPECT_EQ(GifOptionsOf(window->Settings()).zeroWaitPace, 4);
}

// A text file opened as a score: the fixed sentence, the file and what is wrong with it.
TEST_F(WindowFaultsTest, AFileThatIsNoScoreIsNamedWithTheReason) {
  const QString notes = Path("notes.txt");
  {
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kScoreFileSize, 'x'));
  }
  const QString cut = Path("cut.pkd");
  {
    std::vector<std::uint8_t> bytes = EncodeScoreFile(Score{}, FrameWaits{}, 100, 100);
    bytes.resize(1000);
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  }
  questions.openFiles = {notes, cut};
  QTest::mouseClick(Find<QPushButton>("loadScoreButton"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("loadScoreButton"), Qt::LeftButton);
  ASSERT_EQ(questions.errors.size(), 2);
  EXPECT_TRUE(questions.errors[0].startsWith(QString::fromUtf8("スコアデータが不整です: ")));
  EXPECT_TRUE(questions.errors[0].contains(notes)) << questions.errors[0].toStdString();
  EXPECT_TRUE(questions.errors[0].contains(QString::fromUtf8("スコアファイルではありません")));
  EXPECT_TRUE(questions.errors[1].contains(QString::fromUtf8("1000 バイトしかなく")))
      << questions.errors[1].toStdString();
}

// Help -> About opens the About box; the menu texts read right in both languages.
TEST_F(WindowFaultsTest, HelpAboutAndTheMenuTextsInBothLanguages) {
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* about = qobject_cast<AboutDialog*>(top); about && about->isVisible()) {
        shownTitle = about->windowTitle();
        about->reject();
      }
    }
  });
  Find<QAction>("aboutAction")->trigger();
  EXPECT_EQ(shownTitle, QString::fromUtf8("バージョン情報"));

  struct Texts {
    Language language;
    const char* undoMask;
    const char* pasteScore;
    const char* copyPicture;
    const char* about;
  };
  for (const Texts& t : {Texts{Language::Japanese, "マスクを元に戻す(&U)", "スコアの貼りつけ(&P)",
                               "表示中のイメージコピー(&O)", "バージョン情報(&A)"},
                         Texts{Language::English, "&Undo Mask Contours", "&Paste Score",
                               "C&opy Shown Picture", "&About Pirukado"}}) {
    InstallTranslations(*qApp, t.language);
    ScriptedQuestions otherQuestions;
    MainWindow other(otherQuestions);
    auto item = [&](const char* name) { return Child<QAction>(&other, name)->text(); };
    EXPECT_EQ(item("undoMaskAction"), QString::fromUtf8(t.undoMask));
    EXPECT_EQ(item("pasteScoreAction"), QString::fromUtf8(t.pasteScore));
    EXPECT_EQ(item("copyPictureAction"), QString::fromUtf8(t.copyPicture));
    EXPECT_EQ(item("aboutAction"), QString::fromUtf8(t.about));
    // Each language under its own name, whichever the interface speaks.
    EXPECT_EQ(item("japaneseAction"), QString::fromUtf8("日本語(&J)"));
    EXPECT_EQ(item("englishAction"), "English (&E)");
    // The background swatch sets the background colour, as its hint says.
    const QString hint = Child<ColorShape>(&other, "cellBackgroundColorSwatch")->toolTip();
    EXPECT_FALSE(hint.contains(QString::fromUtf8("描画色"))) << hint.toStdString();
    EXPECT_FALSE(hint.contains("drawing color")) << hint.toStdString();
    // The save button saves every kind of file, not only a GIF.
    EXPECT_TRUE(Child<QPushButton>(&other, "saveAnimationButton")->toolTip().contains("SVG"));
  }
}

}  // namespace
}  // namespace pirukado
