// The main window as people use it today: keys on every menu item, Tab through every
// control, the status bar, the grid's numbers and a window that fits a small screen.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>
#include <memory>
#include <string>

#include "support/ui_test_support.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/tool_buttons.h"

namespace pirukado {
namespace {

void PutPen(Score& score, int track, int frame, Point point) {
  Cell cell;
  cell.used = 1;
  cell.mode = ModeCode(DrawMode::Pen);
  cell.penSize = 1;
  cell.point = point;
  SetCell(score[track], frame, cell);
}

struct WindowInUseTest : ::testing::Test, WindowFixture {
  WindowInUseTest() {
    QApplication::setActiveWindow(window.get());
    grid()->setFocus();
  }
  ScoreGridWidget* grid() { return Find<ScoreGridWidget>("scoreGrid"); }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  }
};

TEST_F(WindowInUseTest, TheStandardKeysAreOnTheMenuItemsAndShownThere) {
  const std::map<std::string, QKeySequence> keys = {
      {"newScoreAction", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"loadScoreAction", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"saveScoreAction", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"saveAnimationAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {"copyScoreAction", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"cutScoreAction", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"pasteScoreAction", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"deleteScoreAction", QKeySequence(Qt::Key_Delete)},
      {"selectTrackAction", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"zoomInAction", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
      {"zoomOutAction", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      {"testPlaybackAction", QKeySequence(Qt::Key_F5)},
      {"toolAction0", QKeySequence(Qt::Key_1)},
      {"toolAction2", QKeySequence(Qt::Key_3)},
      {"toolAction10", QKeySequence(Qt::Key_0)},
  };
  for (const auto& [name, key] : keys) {
    QAction* item = Find<QAction>(name.c_str());
    ASSERT_NE(item, nullptr);
    // The menu shows the item's first key beside its text.
    EXPECT_EQ(item->shortcut(), key) << name;
  }
  // Every one of the twelve tools has a key of its own.
  QSet<QKeySequence> toolKeys;
  for (const QAction* item : Find<QMenu>("toolMenu")->actions()) {
    EXPECT_FALSE(item->shortcut().isEmpty()) << item->text().toStdString();
    toolKeys << item->shortcut();
  }
  EXPECT_EQ(toolKeys.size(), 12);
}

// Each tool's key and what the status line says it expects come from the tool's row.
TEST_F(WindowInUseTest, EachToolHasTheKeyAndTheStatusTextOfItsRow) {
  for (const ModeInfo& mode : ModeTable()) {
    if (!mode.hasToolButton) {
      continue;
    }
    SCOPED_TRACE(int(mode.code));
    const QByteArray name = QStringLiteral("toolAction%1").arg(mode.code).toLatin1();
    QAction* item = Find<QAction>(name.constData());
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(ToolKey(mode.code).isEmpty());
    EXPECT_EQ(item->shortcut(), QKeySequence(ToolKey(mode.code)));
    item->trigger();
    EXPECT_FALSE(ToolExpectsText(mode.code).isEmpty());
    EXPECT_TRUE(Text("toolStatus").contains(ToolExpectsText(mode.code)))
        << Text("toolStatus").toStdString();
  }
}

TEST_F(WindowInUseTest, TheKeysWorkTheScoreTheToolsAndTheZoom) {
  Score& score = window->doc().score;
  for (int f = 0; f < 4; ++f) PutPen(score, 2, 10 + f, {f, f});
  grid()->SetCurrentCell(1, 2);

  Key(Qt::Key_A, Qt::ControlModifier);  // the whole track
  EXPECT_EQ(grid()->Position().selection, (GridSelection{0, 2, 499, 2}));
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_GT(window->doc().clipboard.count, 0);
  Key(Qt::Key_Delete);
  EXPECT_FALSE(IsUsed(score, 2, 11));
  grid()->SetCurrentCell(1, 2);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(IsUsed(score, 2, 11));

  Key(Qt::Key_3);  // the third tool: fill
  EXPECT_EQ(window->CurrentTool(), ModeCode(DrawMode::Fill));
  EXPECT_TRUE(Find<QToolButton>("fillToolButton")->isChecked());
  Find<QToolButton>("penToolButton")->click();
  EXPECT_TRUE(Find<QAction>("toolAction0")->isChecked());

  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(window->Zoom(), 2);
  Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(window->Zoom(), 1);

  // In a number box the keys type and edit, and reach no menu item.
  auto* wait = Find<SpinEdit>("waitBox");
  wait->setFocus();
  wait->selectAll();
  Key(Qt::Key_3);
  EXPECT_EQ(wait->text(), "3");
  EXPECT_EQ(window->CurrentTool(), ModeCode(DrawMode::Pen));
}

// Within each menu, and along the menu bar, no two items share an access key.
TEST_F(WindowInUseTest, AccessKeysAreUniqueInEachMenu) {
  auto keysOf = [](const QList<QAction*>& actions, const QString& where) {
    std::map<QChar, QString> seen;
    for (const QAction* item : actions) {
      const QString text = item->text();
      const qsizetype at = text.indexOf('&');
      if (at < 0 || at + 1 >= text.size()) continue;
      const QChar key = text[at + 1].toUpper();
      const auto [it, fresh] = seen.emplace(key, text);
      EXPECT_TRUE(fresh) << where.toStdString() << ": " << it->second.toStdString() << " and "
                         << text.toStdString();
    }
  };
  keysOf(window->menuBar()->actions(), "menu bar");
  for (const QMenu* menu : window->menuBar()->findChildren<QMenu*>()) {
    keysOf(menu->actions(), menu->title());
  }
}

// Tab goes round every control of the window and comes back to the grid.
TEST_F(WindowInUseTest, TabReachesEveryControl) {
  QSet<QString> reached;
  for (int i = 0; i < 200; ++i) {
    Key(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A number box takes the focus in its text field.
    while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
    if (focus == grid()) break;
    reached << focus->objectName();
  }
  for (const QWidget* control : window->findChildren<QWidget*>()) {
    const bool isControl = qobject_cast<const QAbstractButton*>(control) ||
                           qobject_cast<const QAbstractSpinBox*>(control) ||
                           qobject_cast<const QComboBox*>(control) ||
                           qobject_cast<const ColorShape*>(control);
    if (!isControl || !control->isEnabled() || control->objectName().isEmpty()) continue;
    if (control->objectName().startsWith("qt_")) continue;  // Qt's own parts
    // A group of which one is down (the zoom, the tools, the mask view) is entered at the
    // one that is down, as radio buttons are; the arrows move within it.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control);
        button && !button->isChecked() &&
        ((button->group() && button->group()->exclusive()) || button->autoExclusive())) {
      continue;
    }
    EXPECT_TRUE(reached.contains(control->objectName())) << control->objectName().toStdString();
  }
}

TEST_F(WindowInUseTest, TheStatusBarTellsToolCellSelectionAndJoins) {
  Score& score = window->doc().score;
  PutPen(score, 1, 4, {5, 6});
  grid()->SetCurrentCell(5, 1);  // frame 5 (from 1), just after the pen cell
  window->RefreshDisplay();
  EXPECT_EQ(Text("cellStatus"), QString::fromUtf8("トラック 2  フレーム 5"));
  EXPECT_EQ(Text("selectionStatus"), QString::fromUtf8("選択 フレーム 5～5（1）"));
  EXPECT_EQ(Text("selectionLabel"), "L=5 R=5 W=1");
  // The pen cell is at frame 5, the current cell at frame 6: a new drag joins it.
  grid()->SetCurrentCell(6, 1);
  window->RefreshDisplay();
  EXPECT_TRUE(Text("toolStatus").contains(QString::fromUtf8("つながります")))
      << Text("toolStatus").toStdString();
  // Not after an empty cell, and not with a tool that draws no line.
  grid()->SetCurrentCell(7, 1);
  window->RefreshDisplay();
  EXPECT_FALSE(Text("toolStatus").contains(QString::fromUtf8("つながります")));
  grid()->SetCurrentCell(6, 1);
  Find<QToolButton>("rectangleToolButton")->click();
  EXPECT_FALSE(Text("toolStatus").contains(QString::fromUtf8("つながります")));
  EXPECT_TRUE(Text("toolStatus").contains(QString::fromUtf8("ドラッグで形を描きます")));
}

TEST_F(WindowInUseTest, AnEmptyCellShowsEmptyPointBoxes) {
  Score& score = window->doc().score;
  PutPen(score, 0, 0, {12, 34});
  window->RefreshDisplay();
  EXPECT_EQ(Find<SpinEdit>("pointXBox")->text(), "12");
  EXPECT_EQ(Find<SpinEdit>("pointYBox")->text(), "34");
  grid()->SetCurrentCell(2, 0);
  window->RefreshDisplay();
  EXPECT_EQ(Find<SpinEdit>("pointXBox")->text(), "");
  EXPECT_EQ(Find<SpinEdit>("pointYBox")->text(), "");
}

TEST_F(WindowInUseTest, TheGridNumbersFramesAndTracks) {
  // The cells sit under a header row and right of a column wide enough for a digit.
  EXPECT_GT(grid()->CellRect(1, 0).top(), 8);
  EXPECT_GE(grid()->CellRect(0, 0).width(), 12);
  // Clicking a cell still selects that cell, and the header selects nothing.
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->CellRect(7, 3).center());
  EXPECT_EQ(grid()->Position().frame, 6);
  EXPECT_EQ(grid()->Position().track, 3);
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                    QPoint(grid()->CellRect(9, 0).center().x(), 2));
  EXPECT_EQ(grid()->Position().frame, 6);
}

// At 700 x 500 every control can still be reached: the panels scroll.
TEST_F(WindowInUseTest, EveryControlIsReachableAtASmallWindowSize) {
  window->resize(700, 500);
  QApplication::processEvents();
  EXPECT_LE(window->width(), 700);
  EXPECT_LE(window->height(), 500);
  auto* scroll = Find<QScrollArea>("controlsScroll");
  for (const char* name : {"clearScoreButton", "exitButton", "cellBackgroundColorSwatch",
                           "testPlaybackButton", "pointYBox"}) {
    QWidget* control = Find<QWidget>(name);
    scroll->ensureWidgetVisible(control);
    QApplication::processEvents();
    const QRect inView(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << name;
  }
}

// Settings are kept between runs in the store the window is given (here a file of the
// test's own, never the user's settings), and the reset command forgets them.
TEST(WindowSettingsTest, SettingsComeBackInTheNextRunUntilReset) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("settings.ini");
  auto store = [&] { return std::make_unique<QSettings>(file, QSettings::IniFormat); };
  {
    ScriptedQuestions questions;
    MainWindow first(questions);
    first.RememberSettingsIn(store());
    first.show();
    QTest::mouseClick(first.findChild<QRadioButton*>("zoomGroupItem2"), Qt::LeftButton);
    first.findChild<QAction*>("transparentGifAction")->trigger();
    first.findChild<QComboBox*>("colorReductionBox")->setCurrentIndex(4);
    first.findChild<ColorShape*>("drawColorSwatch")->SetColor(0x123456);
    questions.confirmations.push_back(true);
    first.close();
  }
  ScriptedQuestions questions;
  MainWindow second(questions);
  second.RememberSettingsIn(store());
  EXPECT_EQ(second.Zoom(), 3);
  EXPECT_TRUE(second.findChild<QCheckBox*>("transparentGifCheck")->isChecked());
  EXPECT_TRUE(second.findChild<QAction*>("transparentGifAction")->isChecked());
  EXPECT_EQ(second.findChild<QComboBox*>("colorReductionBox")->currentIndex(), 4);
  EXPECT_EQ(second.findChild<ColorShape*>("drawColorSwatch")->GetColor(), Color(0x123456));

  questions.confirmations.push_back(true);
  second.findChild<QAction*>("resetSettingsAction")->trigger();
  EXPECT_EQ(second.Zoom(), 1);
  EXPECT_FALSE(second.findChild<QCheckBox*>("transparentGifCheck")->isChecked());
  EXPECT_EQ(second.findChild<QComboBox*>("colorReductionBox")->currentIndex(), 1);
  EXPECT_EQ(second.findChild<ColorShape*>("drawColorSwatch")->GetColor(), kBlack);
  EXPECT_TRUE(store()->allKeys().isEmpty());
}

}  // namespace
}  // namespace pirukado
