// The interface in each of its languages: chosen from the command line, the stored choice
// or the locale; every menu, button, label and hint of the main window in that language
// alone; Qt's own dialogs and our message boxes speaking it too.
#include <QAbstractFileIconProvider>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <cerrno>

#include "core/common/error.h"
#include "core/io/score_file.h"
#include "core/score/score.h"
#include "support/ui_test_support.h"
#include "ui/dialogs/dialog_questions.h"
#include "ui/dialogs/new_background_dialog.h"
#include "ui/dialogs/playback_window.h"
#include "ui/error_text.h"
#include "ui/language.h"
#include "ui/mode_text.h"

namespace pirukado {
namespace {

// Hiragana, katakana (full and half width), CJK ideographs and full-width forms.
const QRegularExpression kJapanese(
    QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

// A Latin word in a Japanese text, leaving out the menus' "(&F)" keys.
QStringList LatinWords(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\(\\s*&?\\w\\)")));
  QStringList words;
  auto it = QRegularExpression(QStringLiteral("[A-Za-z]+")).globalMatch(text);
  while (it.hasNext()) words << it.next().captured();
  return words;
}

// The format names and coordinate letters that every language writes the same, the
// program's own "ver 1.53" and "S最適化", and the "OK" of Qt's Japanese buttons.
const QStringList kLatinInJapanese = {"GIF",     "BMP", "JPEG", "WebP", "PNG", "SVG",
                                      "Windows", "X",   "Y",    "ver",  "S",   "OK"};

// Every text the window shows or hints at: its title, menus, buttons, labels, boxes,
// lists and tooltips.
QStringList ShownTexts(const QWidget* window) {
  QStringList texts{window->windowTitle()};
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    texts << w->toolTip();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
    if (const auto* m = qobject_cast<const QMenu*>(w)) texts << m->title();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    }
  }
  for (const QAction* a : window->findChildren<QAction*>()) {
    texts << a->text() << a->toolTip();
  }
  texts.removeAll(QString());
  return texts;
}

// Japanese in English; in Japanese, a Latin word other than the allowed ones.
bool IsForeign(const QString& text, Language language) {
  if (language == Language::English) return text.contains(kJapanese);
  for (const QString& word : LatinWords(text)) {
    if (!kLatinInJapanese.contains(word)) return true;
  }
  return false;
}

QStringList Foreign(const QStringList& texts, Language language) {
  QStringList foreign;
  for (const QString& text : texts) {
    if (IsForeign(text, language)) foreign << text;
  }
  return foreign;
}

struct LanguageTest : ::testing::Test {
  // Each test installs the language it needs; the next starts from the texts as written.
  ~LanguageTest() override { InstallTranslations(*qApp, Language::Japanese); }
};

TEST_F(LanguageTest, CommandLineThenStoredChoiceThenLocale) {
  EXPECT_EQ(LanguageForLocale(QLocale(QLocale::Japanese, QLocale::Japan)), Language::Japanese);
  EXPECT_EQ(LanguageForLocale(QLocale(QLocale::Japanese)), Language::Japanese);
  EXPECT_EQ(LanguageForLocale(QLocale(QLocale::German, QLocale::Germany)), Language::English);
  EXPECT_EQ(LanguageForLocale(QLocale::c()), Language::English);
  constexpr Language ja = Language::Japanese, en = Language::English;
  struct Case {
    std::optional<Language> commandLine, stored;
    Language system, expected;
  } cases[] = {
      {std::nullopt, std::nullopt, ja, ja},
      {std::nullopt, std::nullopt, en, en},
      {std::nullopt, en, ja, en},
      {std::nullopt, ja, en, ja},
      {ja, en, en, ja},
      {en, ja, ja, en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.commandLine, c.stored, c.system), c.expected);
  }
  EXPECT_EQ(ParseLanguage("ja"), Language::Japanese);
  EXPECT_EQ(ParseLanguage("en"), Language::English);
  for (const char* wrong : {"", "JA", "de", "english", "ja_JP"}) {
    EXPECT_EQ(ParseLanguage(wrong), std::nullopt) << wrong;
  }
}

// Both translations and Qt's are found; installing again replaces rather than stacks.
TEST_F(LanguageTest, InstallsOurAndQtsTranslations) {
  for (Language language : {Language::English, Language::Japanese, Language::English}) {
    const InstalledTranslations found = InstallTranslations(*qApp, language);
    EXPECT_TRUE(found.program);
    EXPECT_TRUE(found.qt);
  }
  EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
  InstallTranslations(*qApp, Language::Japanese);
  EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 2);
}

TEST_F(LanguageTest, MainWindowSpeaksOneLanguageOnly) {
  for (Language language : {Language::English, Language::Japanese}) {
    InstallTranslations(*qApp, language);
    ScriptedQuestions questions;
    MainWindow window(questions);
    QStringList texts = ShownTexts(&window);
    // Each language is named in itself, whichever the interface speaks (the menu item and
    // its hint).
    EXPECT_EQ(texts.removeAll(QString::fromUtf8("日本語(&J)")), 1);
    EXPECT_EQ(texts.removeAll(QStringLiteral("English (&E)")), 1);
    texts.removeAll(QString::fromUtf8("日本語(J)"));
    texts.removeAll(QStringLiteral("English (E)"));
    EXPECT_GT(texts.size(), 150);
    EXPECT_EQ(Foreign(texts, language), QStringList()) << LanguageCode(language).toStdString();
  }
}

TEST_F(LanguageTest, DialogsAndModeNamesSpeakOneLanguageOnly) {
  for (Language language : {Language::English, Language::Japanese}) {
    InstallTranslations(*qApp, language);
    QStringList texts;
    NewBackgroundDialog dialog;
    texts << ShownTexts(&dialog);
    for (const char* title : {"背景新規作成", "レーザー設定", "ポイントの拡大縮小"}) {
      texts << NewBackgroundDialog::tr(title);
    }
    Document doc;
    PlaybackWindow playback(doc);
    texts << ShownTexts(&playback);
    for (const ModeInfo& mode : ModeTable()) {
      texts << ModeNameText(mode.code) << ToolHintText(mode.code);
    }
    texts << NoModeText();
    texts.removeAll(QString());
    EXPECT_EQ(Foreign(texts, language), QStringList()) << LanguageCode(language).toStdString();
  }
}

// The size-and-colour dialog's buttons are Qt's standard ones, in either language.
TEST_F(LanguageTest, SizeAndColorDialogHasTheStandardButtons) {
  InstallTranslations(*qApp, Language::Japanese);
  NewBackgroundDialog japanese;
  EXPECT_EQ(Child<QPushButton>(&japanese, "cancelButton")->text().remove('&'),
            QString::fromUtf8("キャンセル"));
  InstallTranslations(*qApp, Language::English);
  NewBackgroundDialog english;
  EXPECT_EQ(Child<QPushButton>(&english, "okButton")->text().remove('&'), "OK");
  EXPECT_EQ(Child<QPushButton>(&english, "cancelButton")->text().remove('&'), "Cancel");
}

// Qt's file and colour dialogs come with its translations: no English left in Japanese.
TEST_F(LanguageTest, QtsDialogsSpeakTheInterfacesLanguage) {
  InstallTranslations(*qApp, Language::Japanese);
  for (QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(mode);
    auto* buttons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (QAbstractButton* b : buttons->buttons()) texts << b->text();
    for (QLabel* l : files.findChildren<QLabel*>()) texts << l->text();
    texts.removeAll(QString());
    EXPECT_GE(texts.size(), 4);
    for (const QString& text : texts) {
      EXPECT_TRUE(text.contains(kJapanese)) << text.toStdString();
    }
  }
  // Our own open dialog: Qt's, with the file list's sizes and dates in the interface's way.
  DialogQuestions questions;
  QStringList ours;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->proxyModel(), nullptr);
    for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) {
      ours << b->text();
    }
    dialog->reject();
  });
  EXPECT_EQ(questions.AskOpenFile(nullptr, OpenFileRequest{}), std::nullopt);
  ASSERT_EQ(ours.size(), 2);
  for (const QString& text : ours) EXPECT_TRUE(text.contains(kJapanese)) << text.toStdString();
  // The file list's type of a folder, which Qt's own translation leaves out.
  QTemporaryDir folder;
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())),
            QString::fromUtf8("フォルダ"));
  QColorDialog colors;
  colors.setOption(QColorDialog::DontUseNativeDialog);
  EXPECT_TRUE(colors.windowTitle().contains(kJapanese)) << colors.windowTitle().toStdString();
  QMessageBox question(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(question.button(QMessageBox::Yes)->text().contains(kJapanese));
  EXPECT_TRUE(question.button(QMessageBox::No)->text().contains(kJapanese));

  InstallTranslations(*qApp, Language::English);
  QFileDialog english;
  english.setOption(QFileDialog::DontUseNativeDialog);
  for (QLabel* l : english.findChildren<QLabel*>()) {
    EXPECT_FALSE(l->text().contains(kJapanese)) << l->text().toStdString();
  }
}

// The errors of the core in English: whole sentences naming the file, no Japanese.
TEST_F(LanguageTest, ErrorsInEnglish) {
  InstallTranslations(*qApp, Language::English);
  ErrorInfo wmf;
  wmf.kind = ErrorKind::MetafileValueOutOfRange;
  wmf.format = FileFormat::Wmf;
  wmf.quantity = Quantity::Coordinate;
  wmf.value = 40000;
  wmf.low = -32768;
  wmf.high = 32767;
  struct Case {
    Error error;
    const char* text;
  } cases[] = {
      {Error::File(ErrorKind::CannotWrite, "out.gif", EROFS),
       "Cannot write \"out.gif\": the file system is read-only."},
      {Error::File(ErrorKind::CannotWrite, "out.gif", ENOSPC),
       "Cannot write \"out.gif\": there is not enough space on the disk."},
      {Error::File(ErrorKind::CannotOpen, "x/none.pkd", ENOTDIR),
       "Cannot open \"x/none.pkd\": a part of the path is not a folder."},
      {Error::File(ErrorKind::NotAPicture, "notes.jpg"),
       "\"notes.jpg\" is neither a BMP nor a JPEG picture."},
      {Error::Damaged("cut.bmp", FileFormat::Bmp, PictureDamage::RunsEndEarly),
       "\"cut.bmp\" is a damaged BMP picture (the compressed pixel data ends before the "
       "picture is complete)."},
      {Error::TooLarge(PictureSource::Clipboard, "", 9000, 9000),
       "The picture on the clipboard is 9000 × 9000 pixels. Pictures can be at most 16384 "
       "pixels on a side and 67108864 pixels in all."},
      {Error::OutOfRange(Quantity::IntervalCount, 0, 1, 499),
       "The score adjustment count must be from 1 to 499 (0 was given)."},
      {Error(wmf),
       "This does not fit in a Windows metafile (.wmf): the value 40000 is outside the range "
       "-32768 to 32767. Please save it as an enhanced metafile (.emf)."},
      {BadScoreFile("short.pkd", ScoreDamage::TooShort, 10),
       "The score data is invalid: \"short.pkd\" holds only 10 bytes, fewer than the 89518 of a "
       "score file."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText(c.error).toStdString(), c.text) << c.error.what();
  }
  for (int errnum = 1; errnum < 134; ++errnum) {
    const QString text = ErrorText(Error::File(ErrorKind::CannotRead, "a.bmp", errnum));
    EXPECT_FALSE(text.contains(kJapanese)) << errnum << " " << text.toStdString();
    EXPECT_TRUE(text.startsWith("Cannot read \"a.bmp\": ")) << text.toStdString();
  }
}

// A refused file warns, a failed write is an error; the title is never cut off.
TEST_F(LanguageTest, MessageBoxesHaveTheirIconAndRoomForTheTitle) {
  InstallTranslations(*qApp, Language::English);
  EXPECT_EQ(WeightOf(Error::File(ErrorKind::NotAPicture, "a.jpg")), FailureWeight::Refused);
  EXPECT_EQ(WeightOf(BadScoreFile("a.pkd", ScoreDamage::WrongMagic, 0)), FailureWeight::Refused);
  EXPECT_EQ(WeightOf(Error::File(ErrorKind::CannotWrite, "a.gif", ENOSPC)), FailureWeight::Failed);
  EXPECT_EQ(WeightOf(std::bad_alloc()), FailureWeight::Failed);

  DialogQuestions questions;
  for (const auto& [weight, icon] : {std::pair{FailureWeight::Refused, QMessageBox::Warning},
                                     std::pair{FailureWeight::Failed, QMessageBox::Critical}}) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown = box->icon();
      width = box->width();
      title = box->windowTitle();
      box->accept();
    });
    questions.ShowError(nullptr, "No.", weight);
    EXPECT_EQ(shown, icon);
    EXPECT_EQ(title, "Pirukado Drawing Songs");
    EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 100);
  }
}

// The menu choice is kept for the next start and said to take effect then.
TEST_F(LanguageTest, MenuChoiceIsStoredForTheNextStart) {
  QTemporaryDir settings;
  ASSERT_TRUE(settings.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QCoreApplication::setOrganizationName("pirukado-test");
  QCoreApplication::setApplicationName("language-test");
  EXPECT_EQ(StoredLanguage(), std::nullopt);

  WindowFixture f;
  f.window->SetInterfaceLanguage(Language::Japanese);
  EXPECT_TRUE(f.Find<QAction>("japaneseAction")->isChecked());
  f.Find<QAction>("englishAction")->trigger();
  EXPECT_EQ(StoredLanguage(), Language::English);
  EXPECT_TRUE(f.Find<QAction>("englishAction")->isChecked());
  EXPECT_FALSE(f.Find<QAction>("japaneseAction")->isChecked());
  EXPECT_EQ(f.questions.messages.size(), 1);
  // Back to the language in use: stored, with nothing to wait for.
  f.Find<QAction>("japaneseAction")->trigger();
  EXPECT_EQ(StoredLanguage(), Language::Japanese);
  EXPECT_EQ(f.questions.messages.size(), 1);
}

}  // namespace
}  // namespace pirukado
