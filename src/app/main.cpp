#include <QApplication>
#include <QSettings>
#include <QStyleFactory>
#include <memory>

#include "ui/dialogs/dialog_questions.h"
#include "ui/main_window/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setApplicationDisplayName(QString::fromUtf8("ピルカド絵描きうた"));
  pirukado::DialogQuestions questions;
  pirukado::MainWindow window(questions);
  window.RememberSettingsIn(
      std::make_unique<QSettings>(QStringLiteral("pirukado"), QStringLiteral("pirukado")));
  window.show();
  return app.exec();
}
