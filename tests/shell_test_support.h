#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "shell/main_window.h"
#include "shell/scripted_questions.h"

namespace pirukado {

// One application object for the whole test program.
inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "shell_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// A shown main window answering its questions from a script.
struct WindowFixture {
  WindowFixture() {
    TestApp();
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
