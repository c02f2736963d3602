// Video and the web page from the save command, driven through the main window's button with
// scripted dialogs; the video read back by ffprobe.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "support/ui_test_support.h"

namespace pirukado {
namespace {

// The save dialog's types, in the order it offers them.
enum { kMp4 = 8, kWebm = 9, kSongPage = 10 };

std::string ProbedCodec(const QString& path) {
  const std::string command =
      "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of "
      "default=nw=1:nk=1 '" +
      QFile::encodeName(path).toStdString() + "'";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct VideoCommandsTest : ::testing::Test, WindowFixture {
  QTemporaryDir dir;

  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  void Save(int type, const QString& path) {
    questions.saveFiles.push_back(SaveFileAnswer{path, type});
    QTest::mouseClick(Find<QPushButton>("saveAnimationButton"), Qt::LeftButton);
  }

  void SetUpScore() {
    for (int f = 0; f < 12; ++f) {
      Cell cell;
      cell.used = 1;
      cell.mode = ModeCode(DrawMode::FillRect);
      cell.penColor = cell.brushColor = Color(0x2040C0 + f * 0x100);
      cell.penSize = 1;
      cell.rect = {10 * f, 10, 10 * f + 8, 30};
      SetCell(window->doc().score[0], f, cell);
    }
  }
};

TEST_F(VideoCommandsTest, SavesVideosAndThePageByTheirTypes) {
  SetUpScore();
  Save(kMp4, Path("a.mp4"));
  EXPECT_EQ(ProbedCodec(Path("a.mp4")), "h264");
  Save(kWebm, Path("b.webm"));
  EXPECT_EQ(ProbedCodec(Path("b.webm")), "vp9");
  Save(kSongPage, Path("c.html"));
  QFile page(Path("c.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains("<svg"));
  EXPECT_EQ(questions.errors, QStringList());
  EXPECT_EQ(questions.messages.size(), 3);
}

TEST_F(VideoCommandsTest, CancelInTheProgressDialogLeavesNothing) {
  SetUpScore();
  // Cancel as soon as the progress dialog is up.
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* dialog = w->findChild<QProgressDialog*>("videoProgressDialog")) dialog->cancel();
    }
    if (auto* dialog = window->findChild<QProgressDialog*>("videoProgressDialog")) {
      dialog->cancel();
    }
  });
  cancel.start(0);
  Save(kMp4, Path("cancelled.mp4"));
  cancel.stop();
  EXPECT_FALSE(QFile::exists(Path("cancelled.mp4")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
  EXPECT_EQ(questions.messages, QStringList());
  EXPECT_EQ(questions.errors, QStringList());
}

}  // namespace
}  // namespace pirukado
