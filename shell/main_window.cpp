/*
 * Gives the main window its object name and its UTF-8 title.
 */
#include "shell/main_window.h"

namespace pirukado {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(QString::fromUtf8("ピルカド絵描きうた ver 1.53"));
}

}  // namespace pirukado
