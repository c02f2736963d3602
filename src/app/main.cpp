#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "ui/dialogs/dialog_questions.h"
#include "ui/main_window/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // The settings (the recent files) are kept under these names. No display name is set:
  // the platform would add it after the window title, which already ends with the caption.
  QApplication::setOrganizationName(QStringLiteral("pirukado"));
  QApplication::setApplicationName(QStringLiteral("pirukado"));
  pirukado::DialogQuestions questions;
  pirukado::MainWindow window(questions);
  window.show();
  // Files named on the command line (Qt has taken its own options out) open once the
  // window is up, as the menu commands would open them.
  QStringList files = QApplication::arguments();
  files.removeFirst();
  if (!files.isEmpty()) {
    QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
  }
  return app.exec();
}
