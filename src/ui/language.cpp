/*
 * Picks the interface language and puts its translations and number formats into the running
 * application. Settings and command-line codes become a Language through ParseLanguage, and
 * ChooseLanguage settles which source counts. InstallTranslations then swaps in two translators,
 * which are children of the application and are found again by object name, so no pointer to them
 * is kept here.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace pirukado {

namespace {

const char* const kLanguageKey = "interface/language";
const char* const kProgramTranslator = "pirukadoTranslator";
const char* const kQtTranslator = "qtTranslator";

void Remove(QCoreApplication& app, const char* name) {
  if (auto* old = app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(old);
    delete old;
  }
}

// Replaces the translator of this name, so that installing twice leaves one of each.
bool Install(QCoreApplication& app, const char* name, const QString& file, const QString& folder) {
  // The old translator goes first, while the name still finds only it. If the new one then fails
  // to load, none of this name is left and the source texts show.
  Remove(app, name);
  auto* translator = new QTranslator(&app);
  translator->setObjectName(name);
  if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace

Language LanguageForLocale(const QLocale& locale) {
  return locale.language() == QLocale::Japanese ? Language::Japanese : Language::English;
}

std::optional<Language> ParseLanguage(const QString& code) {
  if (code == QLatin1String("ja")) return Language::Japanese;
  if (code == QLatin1String("en")) return Language::English;
  return std::nullopt;
}

QString LanguageCode(Language language) {
  return language == Language::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

Language ChooseLanguage(std::optional<Language> fromCommandLine, std::optional<Language> stored,
                        Language system) {
  if (fromCommandLine) return *fromCommandLine;
  if (stored) return *stored;
  return system;
}

std::optional<Language> StoredLanguage() {
  // A missing or unknown setting parses to nullopt, which lets ChooseLanguage fall through to the
  // system's language.
  return ParseLanguage(QSettings().value(kLanguageKey).toString());
}

void StoreLanguage(Language language) {
  QSettings settings;
  settings.setValue(kLanguageKey, LanguageCode(language));
  // Writes the choice out now instead of waiting for Qt to do it later.
  settings.sync();
}

InstalledTranslations InstallTranslations(QCoreApplication& app, Language language) {
  const QString code = LanguageCode(language);
  InstalledTranslations found;
  found.program = Install(app, kProgramTranslator, QStringLiteral("pirukado_") + code,
                          QStringLiteral(":/translations"));
  // Qt's own texts are English: only the other language needs its translations.
  if (language == Language::English) {
    Remove(app, kQtTranslator);
    // True here means that nothing is lacking, not that a file was loaded.
    found.qt = true;
  } else {
    // Read from Qt's translations folder, not from the program's resources, so this can fail while
    // the program's own texts load.
    found.qt = Install(app, kQtTranslator, QStringLiteral("qtbase_") + code,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  // Numbers and dates in Qt's dialogs follow the interface too, keeping the system's
  // conventions when it already speaks that language.
  if (LanguageForLocale(QLocale::system()) == language) {
    // With English chosen, an en_GB system keeps its British formats, while a ja_JP system takes
    // the branch below and gets plain English ones.
    QLocale::setDefault(QLocale::system());
  } else {
    QLocale::setDefault(
        QLocale(language == Language::Japanese ? QLocale::Japanese : QLocale::English));
  }
  return found;
}

}  // namespace pirukado
