#pragma once

#include <QString>
#include <optional>

class QCoreApplication;
class QLocale;

namespace pirukado {

// The languages the interface speaks. The texts in the code are Japanese; both languages
// come from translations compiled into the program, so that each is complete.
enum class Language { Japanese, English };

// Japanese for a Japanese locale ("ja", "ja_JP", ...), English for every other.
Language LanguageForLocale(const QLocale& locale);
// "ja" or "en", as --lang and the stored choice spell it; nullopt for anything else.
std::optional<Language> ParseLanguage(const QString& code);
QString LanguageCode(Language language);
// --lang wins over the choice made in the menu, which wins over the locale.
Language ChooseLanguage(std::optional<Language> fromCommandLine, std::optional<Language> stored,
                        Language system);

// The choice made in the menu, kept between runs in the user's settings.
std::optional<Language> StoredLanguage();
void StoreLanguage(Language language);

// What InstallTranslations found.
struct InstalledTranslations {
  bool program = false;  // our own texts
  bool qt = false;       // Qt's dialogs and standard buttons
};

// Loads the program's and Qt's translations for the language into the application, so
// that our texts, Qt's file, colour and message dialogs and the standard buttons all speak
// it. Call before any window is made; a second call replaces the first.
InstalledTranslations InstallTranslations(QCoreApplication& app, Language language);

}  // namespace pirukado
