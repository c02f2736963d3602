#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ui/dialogs/scripted_questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

// The test programs' main: one application object that outlives every test and goes
// before Qt's own statics do. Test listing runs without the test environment, so the
// platform is chosen here too.
inline int RunQtTests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // Settings the window keeps (the recent files) go to a folder of this run's own, never to
  // the user's.
  QTemporaryDir settings;
  QApplication::setOrganizationName(QStringLiteral("pirukado-tests"));
  QApplication::setApplicationName(QStringLiteral("pirukado-tests"));
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, settings.path());
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The child of `parent` with that object name; a test failure when there is none. The
// windows' controls are private, so tests find them by name as a user finds them by
// their caption.
template <typename T>
T* Child(const QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// A shown main window answering its questions from a script.
struct WindowFixture {
  WindowFixture() {
    window = std::make_unique<MainWindow>(questions);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename T>
  T* Find(const char* name) const {
    return Child<T>(window.get(), name);
  }

  // A click on a cell of the score grid, by its column (1-based, as shown) and row.
  void ClickCell(int col, int row) const {
    ScoreGridWidget* grid = Find<ScoreGridWidget>("scoreGrid");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, row).center());
  }
  // A range dragged with the mouse from one cell to another.
  void DragCells(int fromCol, int fromRow, int toCol, int toRow) const {
    ScoreGridWidget* grid = Find<ScoreGridWidget>("scoreGrid");
    QWidget* viewport = grid->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, grid->CellRect(fromCol, fromRow).center());
    QTest::mouseMove(viewport, grid->CellRect(toCol, toRow).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grid->CellRect(toCol, toRow).center());
  }
  // A number typed into a box as a user types it: a click, the old text gone, the keys.
  static void TypeInto(SpinEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  ScriptedQuestions questions;
  std::unique_ptr<MainWindow> window;
};

// Each test starts with no recent files of an earlier one.
struct NoRecentFiles {
  NoRecentFiles() { QSettings().clear(); }
};

// A shown main window that has the focus, so that keys reach it as a user's do, with a
// folder of the test's own for the files it opens and saves.
struct ActiveWindowFixture : NoRecentFiles, WindowFixture {
  ActiveWindowFixture() {
    EXPECT_TRUE(dir.isValid());
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  Document& doc() { return window->doc(); }
  ScoreGridWidget* grid() { return Find<ScoreGridWidget>("scoreGrid"); }
  QAction* Item(const char* name) { return Find<QAction>(name); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // A key as the user presses it, to whatever has the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), key, modifiers);
  }
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo(bool shiftZ = false) {
    if (shiftZ) {
      Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      Key(Qt::Key_Y, Qt::ControlModifier);
    }
  }

  QTemporaryDir dir;
};

}  // namespace pirukado
