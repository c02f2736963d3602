#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QStyleFactory>
#include <cstdio>

#include "ui/dialogs/dialog_questions.h"
#include "ui/language.h"
#include "ui/main_window/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("pirukado"));
  QApplication::setApplicationName(QStringLiteral("pirukado"));
  QApplication::setStyle(QStyleFactory::create("Fusion"));

  // The command line follows the convention of command-line programs: English.
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption langOption(
      QStringLiteral("lang"),
      QStringLiteral("The interface's language: ja or en. Without it, the language chosen in "
                     "the menu, or else the system's (Japanese for a Japanese locale)."),
      QStringLiteral("ja|en"));
  parser.addOption(langOption);
  parser.process(app);
  std::optional<pirukado::Language> fromCommandLine;
  if (parser.isSet(langOption)) {
    fromCommandLine = pirukado::ParseLanguage(parser.value(langOption));
    if (!fromCommandLine) {
      std::fprintf(stderr, "pirukado: --lang takes ja or en, not \"%s\".\n",
                   qPrintable(parser.value(langOption)));
      return 2;
    }
  }
  const pirukado::Language language = pirukado::ChooseLanguage(
      fromCommandLine, pirukado::StoredLanguage(), pirukado::LanguageForLocale(QLocale::system()));
  const pirukado::InstalledTranslations found = pirukado::InstallTranslations(app, language);
  if (!found.qt) {
    std::fprintf(stderr,
                 "pirukado: Qt's own translations were not found; its dialogs speak "
                 "English.\n");
  }

  QApplication::setApplicationDisplayName(
      QCoreApplication::translate("Program", "ピルカド絵描きうた"));
  pirukado::DialogQuestions questions;
  pirukado::MainWindow window(questions);
  window.SetInterfaceLanguage(language);
  window.show();
  return app.exec();
}
