/*
 * Creates the QApplication before the window, as Qt widgets require, then returns the event loop's
 * exit status.
 */
#include <QApplication>

#include "shell/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  pirukado::TForm1 window;
  window.show();
  return app.exec();
}
