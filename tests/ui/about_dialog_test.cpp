// Help -> About: the version, the licence, the libraries with their versions and the
// settings file, in each of the interface's languages.
#include "ui/dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include "support/ui_test_support.h"
#include "ui/language.h"

namespace pirukado {
namespace {

struct AboutDialogTest : ::testing::Test {
  ~AboutDialogTest() override { InstallTranslations(*qApp, Language::Japanese); }

  static QString Text(const AboutDialog& box, const char* name) {
    const auto* label = Child<QLabel>(&box, name);
    return label != nullptr ? label->text() : QString();
  }
};

TEST_F(AboutDialogTest, ShowsVersionLicenceLibrariesAndSettingsInEachLanguage) {
  struct Case {
    Language language;
    const char* title;
    const char* licenceWords;
    const char* close;
  };
  const Case cases[] = {
      {Language::Japanese, "バージョン情報", "GNU 一般公衆利用許諾書 (GPL) バージョン 3", "閉じる"},
      {Language::English, "About Pirukado", "GNU General Public License (GPL), version 3", "Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.language));
    ASSERT_TRUE(InstallTranslations(*qApp, c.language).program);
    AboutDialog box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_TRUE(Text(box, "versionLabel").contains(QStringLiteral(PIRUKADO_VERSION)));
    EXPECT_TRUE(Text(box, "licenceLabel").contains(QString::fromUtf8(c.licenceWords)))
        << Text(box, "licenceLabel").toStdString();
    // Every library with a version number of its own.
    const QString libraries = Text(box, "librariesLabel");
    for (const char* name : {"Qt ", "libwebp ", "zlib "}) {
      EXPECT_TRUE(libraries.contains(QRegularExpression(QString::fromLatin1(name) + "\\d+\\.\\d+")))
          << name << " in " << libraries.toStdString();
    }
    EXPECT_TRUE(libraries.contains(QString::fromLatin1(qVersion())));
    // The very file the settings go to.
    EXPECT_TRUE(Text(box, "settingsLabel").contains(QSettings().fileName()));
    auto* buttons = Child<QDialogButtonBox>(&box, "aboutButtons");
    ASSERT_NE(buttons, nullptr);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    EXPECT_EQ(close->text(), QString::fromUtf8(c.close));
    // Escape closes it, as Close does.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
  }
}

}  // namespace
}  // namespace pirukado
