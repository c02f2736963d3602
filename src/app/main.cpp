#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "qt/picture_io.h"
#include "ui/dialogs/dialog_questions.h"
#include "ui/language.h"
#include "ui/main_window/main_window.h"

namespace {

std::vector<std::string> ArgumentsAfterName(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered before Qt starts, so they work without a display.
  const pirukado::CommandLine early = pirukado::ParseCommandLine(ArgumentsAfterName(argc, argv));
  if (early.action == pirukado::CommandLine::Action::ShowHelp) {
    std::fputs(pirukado::UsageText().c_str(), stdout);
    return 0;
  }
  if (early.action == pirukado::CommandLine::Action::ShowVersion) {
    std::fputs(pirukado::VersionText().c_str(), stdout);
    return 0;
  }

  QApplication app(argc, argv);  // takes Qt's own options out of argv
  pirukado::QuietPictureMessages();
  const pirukado::CommandLine line = pirukado::ParseCommandLine(ArgumentsAfterName(argc, argv));
  if (line.action == pirukado::CommandLine::Action::Refuse) {
    std::fprintf(stderr, "pirukado: %s (try --help)\n", line.problem.c_str());
    return 2;
  }
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // The settings (the recent files) are kept under these names. No display name is set:
  // the platform would add it after the window title, which already ends with the caption.
  QApplication::setOrganizationName(QStringLiteral("pirukado"));
  QApplication::setApplicationName(QStringLiteral("pirukado"));

  // --lang, else the choice made in the menu, else the system's language.
  const pirukado::Language language = pirukado::ChooseLanguage(
      pirukado::ParseLanguage(QString::fromStdString(line.language)), pirukado::StoredLanguage(),
      pirukado::LanguageForLocale(QLocale::system()));
  const pirukado::InstalledTranslations found = pirukado::InstallTranslations(app, language);
  if (!found.qt) {
    std::fprintf(stderr,
                 "pirukado: Qt's own translations were not found; its dialogs speak "
                 "English.\n");
  }
  pirukado::DialogQuestions questions;
  pirukado::MainWindow window(questions);
  window.SetInterfaceLanguage(language);
  window.RememberSettingsIn(
      std::make_unique<QSettings>(QStringLiteral("pirukado"), QStringLiteral("pirukado")));
  window.show();
  // Files named on the command line open once the window is up, as the menu commands
  // would open them.
  QStringList files;
  for (const std::string& file : line.files) {
    files << QFile::decodeName(QByteArray::fromStdString(file));
  }
  if (!files.isEmpty()) {
    QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
  }
  return app.exec();
}
