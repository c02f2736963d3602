#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "ui/dialogs/scripted_questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

// The test programs' main: one application object that outlives every test and goes
// before Qt's own statics do. Test listing runs without the test environment, so the
// platform is chosen here too.
inline int RunQtTests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// A shown main window answering its questions from a script.
struct WindowFixture {
  WindowFixture() {
    window = std::make_unique<TForm1>(questions);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename T>
  T* Find(const char* name) const {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  ScriptedQuestions questions;
  std::unique_ptr<TForm1> window;
};

}  // namespace pirukado
