// Undo and redo of every change, the unsaved-changes mark and questions, the recent files,
// and files opened from outside, driven as a user drives them: the mouse on the picture
// and the grid, buttons, menu items and their keys, files dropped on the window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "qt/picture_io.h"
#include "support/test_songs.h"
#include "support/ui_test_support.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

const QString kCaption = QString::fromUtf8(" — ピルカド絵描きうた ver 1.53");

// Each test starts with no recent files; this comes before the window reads them.
// What the user has: the score file a save writes, the picture shown, and the pictures.
struct State {
  QByteArray scoreFile;
  QImage shown;
  Image background;
  std::optional<Image> mask, maskUndo, pen;
};

void ExpectSame(const State& a, const State& b, const std::string& what) {
  EXPECT_TRUE(a.scoreFile == b.scoreFile) << what << ": score file";
  EXPECT_TRUE(a.shown == b.shown) << what << ": picture shown";
  EXPECT_TRUE(a.background == b.background) << what << ": background";
  EXPECT_TRUE(a.mask == b.mask) << what << ": mask";
  EXPECT_TRUE(a.maskUndo == b.maskUndo) << what << ": mask undo";
  EXPECT_TRUE(a.pen == b.pen) << what << ": pen picture";
}

bool Same(const State& a, const State& b) {
  return a.scoreFile == b.scoreFile && a.shown == b.shown && a.background == b.background &&
         a.mask == b.mask && a.maskUndo == b.maskUndo && a.pen == b.pen;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

struct HistoryTest : ::testing::Test, ActiveWindowFixture {
  PictureViewWidget* view() { return Find<PictureViewWidget>("pictureView"); }

  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void Tool(const char* button) { QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton); }
  // A cleared score keeps its points but uses no cell.
  bool NoCellUsed() {
    for (const Track& track : doc().score) {
      for (const auto used : track.used) {
        if (used != 0) return false;
      }
    }
    return true;
  }
  QString UndoText() { return Item("undoAction")->text(); }
  QString RedoText() { return Item("redoAction")->text(); }

  // A drag on the picture from `from` to `to` in display pixels, in `moves` moves.
  void Drag(QPoint from, QPoint to, int moves = 4, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view(), button, {}, from);
    for (int i = 1; i <= moves; ++i) {
      QTest::mouseMove(view(), from + (to - from) * i / moves);
    }
    QTest::mouseRelease(view(), button, {}, to);
  }
  QString WriteBmp(const QString& name, const Image& picture) {
    const QString path = Path(name);
    WriteBmpFile(path.toStdString(), picture);
    return path;
  }
  void SaveScoreAs(const QString& path) {
    questions.saveFiles.push_back(SaveFileAnswer{path, 0});
    Click("saveScoreButton");
  }
  QStringList MenuTexts(const char* menu) {
    QStringList texts;
    for (const QAction* item : Find<QMenu>(menu)->actions()) texts << item->text();
    return texts;
  }

  // The score saved through the window, the display as shown, and the pictures.
  State Now() {
    const QString path = Path("now.pkd");
    SaveScoreAs(path);
    State state;
    state.scoreFile = FileBytes(path);
    state.shown = view()->RenderRegion(view()->rect());
    state.background = doc().background;
    state.mask = doc().mask;
    state.maskUndo = doc().maskUndo;
    state.pen = doc().penPicture;
    return state;
  }
};

// Every kind of step, each undone and redone by its keys. After an undo the saved score and
// the picture shown are exactly those before the step; after a redo those after it.
TEST_F(HistoryTest, EveryChangeIsOneStepThatUndoAndRedoTakeBackAndForth) {
  EXPECT_FALSE(Item("undoAction")->isEnabled());
  EXPECT_FALSE(Item("redoAction")->isEnabled());
  EXPECT_EQ(UndoText(), QString::fromUtf8("取り消し"));
  EXPECT_EQ(RedoText(), QString::fromUtf8("やり直し"));

  Image maskPicture(200, 200, kWhite);
  for (int y = 50; y < 150; ++y) {
    for (int x = 50; x < 150; ++x) maskPicture.SetPixel(x, y, kBlack);
  }
  QString firstScore;  // a copy of the score after the first strokes, loaded at the end

  struct Step {
    const char* name;
    std::function<void()> prepare;  // settings, selection and answers; no step of its own
    std::function<void()> act;
  };
  auto none = [] {};
  const std::vector<Step> steps = {
      {"連続線の描画", [&] { Tool("penToolButton"); },
       [&] {
         Drag({40, 40}, {100, 60}, 6);
       }},
      {"四角形の描画", [&] { Tool("rectangleToolButton"); },
       [&] {
         Drag({60, 90}, {120, 140});
       }},
      {"塗りつぶし", [&] { Tool("fillToolButton"); },
       [&] { QTest::mouseClick(view(), Qt::RightButton, {}, QPoint(150, 150)); }},
      {"ベジェ曲線の描画", [&] { Tool("bezierToolButton"); },
       [&] {
         Drag({30, 180}, {180, 30}, 3);
       }},
      {"点の描画", [&] { Tool("dotToolButton"); },
       [&] {
         Drag({170, 170}, {190, 170}, 2);
       }},
      {"連続線をポリゴンにする",
       [&] {
         const QString copy = Path("first.pkd");
         QFile::copy(Path("now.pkd"), copy);
         firstScore = copy;
         ClickCell(7, 0);
       },
       [&] { Item("lineToPolygonAction")->trigger(); }},
      {"スコアの貼りつけ",
       [&] {
         DragCells(8, 0, 12, 0);
         Click("copyScoreButton");
         ClickCell(40, 1);
       },
       [&] { Click("pasteScoreButton"); }},
      {"スコアの切り取り", [&] { DragCells(41, 1, 42, 1); }, [&] { Click("cutScoreButton"); }},
      {"スコアの削除", [&] { DragCells(43, 1, 44, 1); },
       [&] { Item("deleteScoreAction")->trigger(); }},
      {"スコアの左右反転", [&] { DragCells(1, 0, 20, 0); },
       [&] { Item("flipLeftRightAction")->trigger(); }},
      {"スコアの上下反転", none, [&] { Item("flipUpDownAction")->trigger(); }},
      {"スコアの左回転", none, [&] { Item("rotateLeftAction")->trigger(); }},
      {"スコアの右回転", none, [&] { Item("rotateRightAction")->trigger(); }},
      {"スコア調整",
       [&] {
         DragCells(8, 0, 12, 0);
         Find<SpinEdit>("intervalCountBox")->SetValue(3);
       },
       [&] { Click("adjustIntervalButton"); }},
      {"色セット",
       [&] {
         questions.colors = {Color(0x00AA00)};
         QTest::mouseClick(Find<ColorShape>("drawColorSwatch"), Qt::LeftButton);
         DragCells(1, 0, 20, 0);
       },
       [&] { Click("setColorsButton"); }},
      {"ペンセット", [&] { Find<SpinEdit>("penSizeBox")->SetValue(4); },
       [&] { Click("setPenSizeButton"); }},
      {"ポイントセット",
       [&] {
         ClickCell(1, 0);
         TypeInto(Find<SpinEdit>("pointXBox"), "5");
       },
       [&] { Click("setPointButton"); }},
      {"トラックの入れ替え", none,
       [&] {
         QWidget* viewport = grid()->viewport();
         QTest::mousePress(viewport, Qt::LeftButton, {}, grid()->CellRect(0, 0).center());
         QTest::mouseMove(viewport, grid()->CellRect(0, 2).center());
         QTest::mouseRelease(viewport, Qt::LeftButton, {}, grid()->CellRect(0, 2).center());
       }},
      {"待ち時間", [&] { DragCells(3, 1, 5, 1); },
       [&] { TypeInto(Find<SpinEdit>("waitBox"), "120"); }},
      {"ポイントの移動",
       [&] {
         Tool("pointEditToolButton");
         DragCells(1, 2, 3, 2);
       },
       [&] { QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(130, 30)); }},
      {"ポイントの拡大縮小",
       [&] {
         SizeAndColorValues scale;
         scale.percent = 150;
         questions.sizeAndColorAnswers = {scale};
       },
       [&] { Item("scalePointsAction")->trigger(); }},
      {"新しい背景",
       [&] {
         SizeAndColorValues size;
         size.x = 180;
         size.y = 150;
         size.swatch = Color(0xCCEEFF);
         questions.sizeAndColorAnswers = {size};
       },
       [&] { Click("newBackgroundButton"); }},
      {"画像を読みこむ",
       [&] { questions.openFiles = {WriteBmp("picture.bmp", Image(210, 160, 0x336699))}; },
       [&] { Click("openBackgroundButton"); }},
      {"クリップボードからイメージを作成",
       [&] { QGuiApplication::clipboard()->setImage(ToQImage(Image(190, 170, 0x993366))); },
       [&] { Item("pasteBackgroundAction")->trigger(); }},
      {"マスク画像を読みこむ",
       [&] { questions.openFiles = {WriteBmp("mask.bmp", Image(200, 200, 0x808080))}; },
       [&] { Click("openMaskButton"); }},
      {"クリップボードからマスク画像を作成",
       [&] {
         QGuiApplication::clipboard()->setImage(ToQImage(maskPicture));
         Find<QToolButton>("hideMaskButton")->click();
       },
       [&] { Click("pasteMaskButton"); }},
      {"マスク画像の輪郭抽出", none, [&] { Item("traceContoursAction")->trigger(); }},
      {"マスクを元に戻す", none, [&] { Item("undoMaskAction")->trigger(); }},
      {"アイコン画像を読みこむ",
       [&] {
         QTest::mouseClick(Find<QCheckBox>("penViewCheck"), Qt::LeftButton);
         ClickCell(20, 0);
         questions.openFiles = {WriteBmp("pen.bmp", Image(6, 6, 0x0000FF))};
       },
       [&] { Click("openPenPictureButton"); }},
      {"スコアの全削除", [&] { questions.confirmations = {true}; },
       [&] { Click("clearScoreButton"); }},
      {"スコアを読みこむ", [&] { questions.openFiles = {firstScore}; },
       [&] { Click("loadScoreButton"); }},
  };

  // What each step began from and came to; a step's setting up may change the view in
  // between, so the state before a step is not always the one after the last.
  std::vector<State> befores;
  std::vector<State> states = {Now()};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const std::string name = step.name;
    const QString lastStep = UndoText();
    step.prepare();
    ASSERT_EQ(UndoText(), lastStep) << name << ": the setting up took a step";
    const State before = Now();
    befores.push_back(before);
    step.act();
    EXPECT_EQ(UndoText(), QString::fromUtf8("取り消し: ") + QString::fromUtf8(step.name));
    EXPECT_TRUE(Item("undoAction")->isEnabled()) << name;
    EXPECT_FALSE(Item("redoAction")->isEnabled()) << name;
    const State after = Now();
    EXPECT_FALSE(Same(before, after)) << name << " changed nothing";

    Undo();
    ExpectSame(Now(), before, name + " undone");
    EXPECT_EQ(RedoText(), QString::fromUtf8("やり直し: ") + QString::fromUtf8(step.name));
    Redo(i % 2 == 1);
    ExpectSame(Now(), after, name + " redone");
    EXPECT_FALSE(Item("redoAction")->isEnabled()) << name;
    states.push_back(after);
  }
  EXPECT_TRUE(questions.errors.isEmpty()) << questions.errors.join('\n').toStdString();

  // All the way back to the start and forward again, as one long session.
  for (std::size_t i = steps.size(); i > 0; --i) {
    Undo();
    ExpectSame(Now(), befores[i - 1], std::string("back before ") + steps[i - 1].name);
  }
  EXPECT_FALSE(Item("undoAction")->isEnabled());
  EXPECT_EQ(UndoText(), QString::fromUtf8("取り消し"));
  for (std::size_t i = 1; i <= steps.size(); ++i) {
    Redo();
    ExpectSame(Now(), states[i], std::string("forward after ") + steps[i - 1].name);
  }
}

// Copying, view switches, zoom and settings change no document: they take no step, so what
// was undone can still be redone.
TEST_F(HistoryTest, CopyingAndViewSwitchesTakeNoStep) {
  Drag({40, 40}, {90, 70});
  Undo();
  ASSERT_TRUE(Item("redoAction")->isEnabled());
  DragCells(1, 0, 3, 0);
  Click("copyScoreButton");
  Click("copyPictureButton");
  QTest::mouseClick(Find<QCheckBox>("penViewCheck"), Qt::LeftButton);
  QTest::mouseClick(Find<QCheckBox>("pointerCrossCheck"), Qt::LeftButton);
  Item("zoomInAction")->trigger();
  Item("wholeScoreAction")->trigger();
  Find<SpinEdit>("penSizeBox")->SetValue(7);
  Tool("rectangleToolButton");
  EXPECT_TRUE(Item("redoAction")->isEnabled());
  EXPECT_FALSE(Item("undoAction")->isEnabled());
  Redo();
  EXPECT_EQ(doc().score[0].used[0], 1);
}

// Undo waits while the mouse button is down: the whole stroke, from press to release, is
// the one step it then takes back.
TEST_F(HistoryTest, AStrokeIsOneStepFromPressToReleaseEvenWithUndoPressedMidway) {
  QTest::mousePress(view(), Qt::LeftButton, {}, QPoint(40, 40));
  QTest::mouseMove(view(), QPoint(50, 45));
  QTest::mouseMove(view(), QPoint(60, 50));
  Undo();
  QTest::mouseMove(view(), QPoint(70, 55));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(70, 55));
  EXPECT_EQ(doc().score[0].used[3], 1);
  EXPECT_EQ(grid()->Col(), 5);
  EXPECT_EQ(UndoText(), QString::fromUtf8("取り消し: 連続線の描画"));
  Undo();
  EXPECT_EQ(doc().score, Score{});
  EXPECT_EQ(grid()->Col(), 1);  // back where the stroke began
  EXPECT_FALSE(Item("undoAction")->isEnabled());
}

// A save after some undos writes the same file as a save made at that point directly; the
// title names the file and marks changes not saved since.
TEST_F(HistoryTest, SavingAfterUndosWritesWhatASaveThereWrote) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題") + kCaption);
  Drag({40, 40}, {90, 70});
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題*") + kCaption);
  TypeInto(Find<SpinEdit>("waitBox"), "35");
  SaveScoreAs(Path("direct.pkd"));
  EXPECT_EQ(window->windowTitle(), "direct.pkd" + kCaption);

  Tool("ellipseToolButton");
  Drag({120, 120}, {160, 150});
  EXPECT_EQ(window->windowTitle(), "direct.pkd*" + kCaption);
  DragCells(1, 0, 6, 0);
  Item("flipUpDownAction")->trigger();
  TypeInto(Find<SpinEdit>("waitBox"), "7");
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(window->windowTitle(), "direct.pkd" + kCaption);
  SaveScoreAs(Path("after undos.pkd"));
  EXPECT_EQ(FileBytes(Path("after undos.pkd")), FileBytes(Path("direct.pkd")));
  EXPECT_EQ(window->windowTitle(), "after undos.pkd" + kCaption);
  Redo();
  EXPECT_EQ(window->windowTitle(), "after undos.pkd*" + kCaption);
}

// New Score, loading a score and exit ask to save first only while there are unsaved
// changes; the score file keeps the mask and the pen picture, so a new one is a change too.
// New Background asks nothing: it leaves the score as it is, and undo takes it back.
TEST_F(HistoryTest, SaveFirstIsAskedOnlyWhenThereAreUnsavedChanges) {
  Click("newBackgroundButton");
  Click("loadScoreButton");
  EXPECT_TRUE(questions.saveChangesAsked.isEmpty());
  EXPECT_EQ(questions.openRequests.size(), 1u);
  QGuiApplication::clipboard()->setImage(ToQImage(Image(20, 20, kBlack)));
  Click("pasteMaskButton");
  questions.saveChoices = {SaveChoice::Cancel};
  Item("newScoreAction")->trigger();
  EXPECT_EQ(questions.saveChangesAsked.size(), 1);
  EXPECT_EQ(questions.sizeAndColorUses.size(), 1u);
  questions.saveChangesAsked.clear();

  Drag({40, 40}, {90, 70});
  const Score drawn = doc().score;
  const QString asked = QString::fromUtf8("「無題」への変更を保存しますか?");
  struct Case {
    const char* what;
    SaveChoice choice;
    std::optional<QString> saveAs;  // the save dialog's answer, for Save
    const char* command;
    bool goesOn;  // the command's own dialog is asked
  };
  const QString saved = Path("saved.pkd");
  // A new score cancelled at the question leaves everything as it was.
  questions.saveChoices = {SaveChoice::Cancel};
  Item("newScoreAction")->trigger();
  EXPECT_EQ(questions.saveChangesAsked, QStringList{asked});
  EXPECT_EQ(doc().score, drawn);
  const Case cases[] = {
      {"cancel load", SaveChoice::Cancel, std::nullopt, "loadScoreButton", false},
      {"save cancelled in its dialog", SaveChoice::Save, std::nullopt, "loadScoreButton", false},
      {"save, then load", SaveChoice::Save, saved, "loadScoreButton", true},
  };
  for (const Case& c : cases) {
    questions.saveChangesAsked.clear();
    questions.saveChoices = {c.choice};
    questions.saveFiles.clear();
    if (c.choice == SaveChoice::Save) {
      questions.saveFiles.push_back(c.saveAs ? std::optional(SaveFileAnswer{*c.saveAs, 0})
                                             : std::nullopt);
    }
    const std::size_t dialogs = questions.sizeAndColorUses.size() + questions.openRequests.size();
    Click(c.command);
    EXPECT_EQ(questions.saveChangesAsked, QStringList{asked}) << c.what;
    EXPECT_EQ(questions.sizeAndColorUses.size() + questions.openRequests.size(),
              dialogs + (c.goesOn ? 1 : 0))
        << c.what;
    EXPECT_EQ(doc().score, drawn) << c.what;
  }
  // The save went through the usual score save.
  EXPECT_EQ(questions.saveRequests.back().defaultSuffix, "pkd");
  EXPECT_GT(FileBytes(saved).size(), qint64(kScoreFileSize));
  EXPECT_EQ(window->windowTitle(), "saved.pkd" + kCaption);

  // Saved, then changed and changed back: nothing to ask.
  questions.saveChangesAsked.clear();
  Drag({100, 100}, {120, 130});
  Undo();
  Click("loadScoreButton");
  EXPECT_TRUE(questions.saveChangesAsked.isEmpty());

  // Exit with changes: the save question alone, not the exit confirmation before it.
  Drag({100, 100}, {120, 130});
  questions.confirmsAsked.clear();
  questions.saveChoices = {SaveChoice::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(questions.saveChangesAsked,
            QStringList{QString::fromUtf8("「saved.pkd」への変更を保存しますか?")});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(questions.confirmsAsked.isEmpty());
  questions.saveChoices = {SaveChoice::Discard};
  QTest::mouseClick(Find<QPushButton>("exitButton"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(HistoryTest, TheFileMenuListsTheLastTenScoresAndPictures) {
  EXPECT_FALSE(Find<QMenu>("recentScoresMenu")->menuAction()->isEnabled());
  questions.openFiles = {WriteBmp("first.bmp", Image(30, 20, 0x112233))};
  Click("openBackgroundButton");
  questions.openFiles = {WriteBmp("second.bmp", Image(40, 20, 0x445566))};
  Click("openBackgroundButton");
  for (int i = 1; i <= 11; ++i) SaveScoreAs(Path(QStringLiteral("score %1.pkd").arg(i)));

  QStringList scores;
  for (int i = 11; i >= 2; --i) scores << QStringLiteral("score %1.pkd").arg(i);
  QStringList expected;
  for (int i = 0; i < 10; ++i) {
    expected << (i < 9 ? QStringLiteral("&%1 ") : QStringLiteral("1&0 ")).arg(i + 1) + scores[i];
  }
  EXPECT_EQ(MenuTexts("recentScoresMenu"), expected);
  EXPECT_EQ(MenuTexts("recentPicturesMenu"), (QStringList{"&1 second.bmp", "&2 first.bmp"}));

  // The lists outlive the window.
  ScriptedQuestions otherQuestions;
  MainWindow other(otherQuestions);
  QStringList otherTexts;
  for (const QAction* item : Child<QMenu>(&other, "recentScoresMenu")->actions()) {
    otherTexts << item->text();
  }
  EXPECT_EQ(otherTexts, expected);

  // A recent score opens as the menu command opens it, asking to save first.
  const std::vector<std::uint8_t> bytes = EncodeScoreFile(Score{}, FrameWaits{}, 120, 80);
  QFile file(Path("score 5.pkd"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  file.close();
  Drag({40, 40}, {90, 70});
  questions.saveChoices = {SaveChoice::Discard};
  Find<QAction>("recentScoreAction7")->trigger();
  EXPECT_EQ(questions.saveChangesAsked.size(), 1);
  EXPECT_EQ(doc().background, Image(120, 80, kWhite));
  EXPECT_EQ(window->windowTitle(), "score 5.pkd" + kCaption);
  EXPECT_EQ(MenuTexts("recentScoresMenu")[0], "&1 score 5.pkd");

  // A recent picture becomes the background again.
  Find<QAction>("recentPictureAction2")->trigger();
  EXPECT_EQ(doc().background, Image(30, 20, 0x112233));
  EXPECT_EQ(MenuTexts("recentPicturesMenu"), (QStringList{"&1 first.bmp", "&2 second.bmp"}));

  // A file that has gone is named, leaves the list and changes nothing.
  ASSERT_TRUE(QFile::remove(Path("second.bmp")));
  ASSERT_TRUE(QFile::remove(Path("score 9.pkd")));
  const Document before = doc();
  Find<QAction>("recentPictureAction2")->trigger();
  ASSERT_EQ(MenuTexts("recentScoresMenu")[3], "&4 score 9.pkd");
  Find<QAction>("recentScoreAction4")->trigger();
  ASSERT_EQ(questions.messages.size(), 2);
  EXPECT_TRUE(questions.messages[0].contains(QDir::toNativeSeparators(Path("second.bmp"))));
  EXPECT_TRUE(questions.messages[0].startsWith(QString::fromUtf8("ファイルが見つかりません")));
  EXPECT_TRUE(questions.messages[1].contains(QDir::toNativeSeparators(Path("score 9.pkd"))));
  EXPECT_EQ(MenuTexts("recentPicturesMenu"), QStringList{"&1 first.bmp"});
  EXPECT_FALSE(MenuTexts("recentScoresMenu").join(' ').contains("score 9.pkd"));
  EXPECT_EQ(MenuTexts("recentScoresMenu").size(), 9);
  EXPECT_EQ(doc().score, before.score);
  EXPECT_EQ(doc().background, before.background);
}

// What the command line names and what is dropped on the window opens as the menu commands
// open it: a score by its signature whatever its name, anything else as the background.
TEST_F(HistoryTest, FilesFromTheCommandLineAndDropsOpenAsTheirMenuCommands) {
  Drag({40, 40}, {90, 70});
  Score drawn = doc().score;
  SaveScoreAs(Path("drawing.pkd"));
  ASSERT_TRUE(QFile::copy(Path("drawing.pkd"), Path("named like a picture.jpg")));
  const QString picture = WriteBmp("picture.bmp", Image(50, 40, 0x0000FF));

  questions.confirmations = {true};
  Click("clearScoreButton");
  window->OpenFiles({Path("named like a picture.jpg"), picture, Path("missing.bmp")});
  EXPECT_EQ(questions.saveChangesAsked.size(), 1);  // the cleared score was not saved
  EXPECT_TRUE(NoCellUsed());  // ... and the question is cancelled by the script

  questions.saveChoices = {SaveChoice::Discard};
  window->OpenFiles({Path("named like a picture.jpg"), picture, Path("missing.bmp")});
  EXPECT_EQ(doc().score, drawn);
  EXPECT_EQ(doc().background, Image(50, 40, 0x0000FF));
  ASSERT_EQ(questions.messages.size(), 2);
  EXPECT_TRUE(questions.messages[1].contains(QDir::toNativeSeparators(Path("missing.bmp"))));
  EXPECT_EQ(window->windowTitle(), "named like a picture.jpg*" + kCaption);

  auto drop = [&](const QString& path) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropped);
    QApplication::processEvents();
    delete data;
  };
  questions.confirmations = {true};
  Click("clearScoreButton");
  questions.saveChoices = {SaveChoice::Cancel};
  drop(Path("drawing.pkd"));
  EXPECT_EQ(questions.saveChangesAsked.size(), 3);
  EXPECT_TRUE(NoCellUsed());
  questions.saveChoices = {SaveChoice::Discard};
  drop(Path("drawing.pkd"));
  EXPECT_EQ(doc().score, drawn);
  EXPECT_EQ(window->windowTitle(), "drawing.pkd" + kCaption);

  drop(WriteBmp("dropped.bmp", Image(30, 30, 0x00FF00)));
  EXPECT_EQ(doc().background, Image(30, 30, 0x00FF00));
  EXPECT_EQ(UndoText(), QString::fromUtf8("取り消し: 画像を読みこむ"));

  // Neither a score nor a picture: the picture reader's error, as from the menu.
  QFile text(Path("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  drop(Path("notes.txt"));
  EXPECT_EQ(questions.errors.size(), 1);
  EXPECT_EQ(doc().background, Image(30, 30, 0x00FF00));
}

// Fit to song scales the waits so that the animation ends with the song, as one step that
// undo takes back; a song too short for the frames changes nothing and says so.
TEST_F(HistoryTest, FitToSongEndsTheAnimationWithTheSongAsOneStep) {
  for (int f = 0; f < 10; ++f) {
    Cell dot;
    dot.used = 1;
    dot.mode = ModeCode(DrawMode::Dot);
    dot.penSize = 3;
    dot.point = {f * 2, 5};
    SetCell(doc().score[0], f, dot);
    doc().frameWaits[std::size_t(f)] = 10;
  }
  const FrameWaits before = doc().frameWaits;
  const std::vector<std::uint8_t> wav = test::ClickWav(8000, 1, 3.0, {0.5});
  {
    QFile song(Path("three seconds.wav"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(reinterpret_cast<const char*>(wav.data()), qint64(wav.size()));
  }
  questions.openFiles = {Path("three seconds.wav")};
  Item("openSongAction")->trigger();
  ASSERT_TRUE(doc().song.Present());

  Item("fitToSongAction")->trigger();
  int total = 0;
  for (int f = 0; f < 10; ++f) total += doc().frameWaits[std::size_t(f)];
  EXPECT_NEAR(total * 10, 3000, 10);
  EXPECT_EQ(doc().frameWaits[10], 0);
  Undo();
  EXPECT_EQ(doc().frameWaits, before);
  EXPECT_TRUE(doc().song.Present());

  // Frame 1 starts 2.95 s into the song: 50 ms left for ten frames.
  questions.songSettingsAnswers = {SongSettingsValues{2950, 100}};
  Item("songSettingsAction")->trigger();
  Item("fitToSongAction")->trigger();
  EXPECT_EQ(doc().frameWaits, before);
  EXPECT_TRUE(window->statusBar()->currentMessage().contains("0.05"));
}

// On the beat: every used frame, or the frames selected, start on the beat asked for, as
// one step; a cancelled question changes nothing.
TEST_F(HistoryTest, OnTheBeatStartsEachFrameOnABeatAsOneStep) {
  Score score{};
  FrameWaits before{};
  for (int f = 0; f < 6; ++f) {
    Cell dot;
    dot.used = 1;
    dot.mode = ModeCode(DrawMode::Dot);
    dot.penSize = 3;
    dot.point = {f * 2, 5};
    SetCell(score[0], f, dot);
    before[std::size_t(f)] = 7;
  }
  {
    const std::vector<std::uint8_t> bytes = EncodeScoreFile(score, before, 120, 80);
    QFile file(Path("six dots.pkd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  }
  window->OpenFiles({Path("six dots.pkd")});
  ASSERT_EQ(doc().frameWaits, before);
  Item("onTheBeatAction")->trigger();  // cancelled
  EXPECT_EQ(doc().frameWaits, before);
  EXPECT_EQ(questions.beatPresets.back().beatsPerMinute, 120);

  // 120 beats a minute, a frame every half beat: 25 hundredths each, frames 1 to 6.
  questions.beatAnswers = {BeatValues{120, 0, 0.5}};
  Item("onTheBeatAction")->trigger();
  for (int f = 0; f < 6; ++f) EXPECT_EQ(doc().frameWaits[std::size_t(f)], 25) << f;
  EXPECT_EQ(doc().frameWaits[6], 0);
  Undo();
  EXPECT_EQ(doc().frameWaits, before);

  // Frames 3 to 5 selected: they alone, a beat each at 100 a minute, from frame 3's start
  // at 0.14 s onto the beat at 0.6 s.
  grid()->Select({2, 0, 4, 0});
  questions.beatAnswers = {BeatValues{100, 0, 1}};
  Item("onTheBeatAction")->trigger();
  EXPECT_EQ(doc().frameWaits[0], 7);
  EXPECT_EQ(doc().frameWaits[1], 7);
  EXPECT_EQ(doc().frameWaits[2], 46);
  EXPECT_EQ(doc().frameWaits[3], 60);
  EXPECT_EQ(doc().frameWaits[4], 60);
  EXPECT_EQ(doc().frameWaits[5], 7);
}

// The song commands are steps like any other; the score file keeps the song byte for byte,
// a damaged song is named when the rest loads, and the plain save writes today's score.
TEST_F(HistoryTest, SongStepsAreUndoneOneByOneAndTheFileKeepsTheSong) {
  const std::vector<std::uint8_t> wav = test::ClickWav(8000, 1, 3.0, {0.5, 1.5});
  const QByteArray songBytes(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
  {
    QFile song(Path("song.wav"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(songBytes);
  }
  questions.openFiles = {Path("song.wav")};
  Item("openSongAction")->trigger();
  ASSERT_TRUE(doc().song.Present());
  EXPECT_EQ(doc().song.name, "song.wav");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題*") + kCaption);

  questions.songSettingsAnswers = {SongSettingsValues{-1500, 60}};
  Item("songSettingsAction")->trigger();
  EXPECT_EQ(doc().song.offsetMs, -1500);
  EXPECT_EQ(doc().song.volumePercent, 60);
  Undo();
  EXPECT_EQ(doc().song.volumePercent, 100);
  EXPECT_EQ(doc().song.offsetMs, -1500);
  Undo();
  EXPECT_EQ(doc().song.offsetMs, 0);
  Undo();
  EXPECT_FALSE(doc().song.Present());
  Redo();
  Redo();
  Redo();
  EXPECT_EQ(doc().song.volumePercent, 60);
  SaveScoreAs(Path("with song.pkd"));
  EXPECT_EQ(window->windowTitle(), "with song.pkd" + kCaption);
  Item("removeSongAction")->trigger();
  EXPECT_FALSE(doc().song.Present());

  questions.saveChoices = {SaveChoice::Discard};
  questions.openFiles = {Path("with song.pkd")};
  Click("loadScoreButton");
  ASSERT_TRUE(doc().song.Present());
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(doc().song.bytes.data()),
                       qsizetype(doc().song.bytes.size())),
            songBytes);
  EXPECT_EQ(doc().song.offsetMs, -1500);
  EXPECT_EQ(doc().song.volumePercent, 60);
  EXPECT_TRUE(questions.errors.isEmpty());

  // Cut inside the song: the score and the pictures load, and one sentence says the song
  // did not.
  QByteArray cut = FileBytes(Path("with song.pkd"));
  cut.chop(1000);
  {
    QFile file(Path("cut.pkd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cut);
  }
  questions.openFiles = {Path("cut.pkd")};
  Click("loadScoreButton");
  EXPECT_FALSE(doc().song.Present());
  ASSERT_EQ(questions.errors.size(), 1);
  EXPECT_EQ(questions.errors[0],
            QString::fromUtf8("スコアは読み込みましたが、曲は読み込めませんでした"
                              "（ファイルが途中で切れています）。"));
  EXPECT_EQ(window->windowTitle(), "cut.pkd" + kCaption);

  // The save dialog's second type writes the plain score alone.
  questions.saveFiles.push_back(SaveFileAnswer{Path("plain.pkd"), 1});
  Click("saveScoreButton");
  EXPECT_EQ(FileBytes(Path("plain.pkd")), cut.left(qsizetype(kScoreFileSize)));
}

}  // namespace
}  // namespace pirukado
