// Video and the web page from the save command, driven through the main window's button with
// scripted dialogs; the video read back by ffprobe.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "support/ui_test_support.h"
#include "ui/dialogs/video_options_dialog.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// The save dialog's types, in the order it offers them.
enum { kMp4 = 8, kWebm = 9, kSongPage = 10 };

// One value ffprobe reads from the file, such as "stream=codec_name" of the first video
// stream or "format=duration".
std::string Probed(const QString& path, const char* entry) {
  const std::string command = std::string("ffprobe -v error -select_streams v:0 -show_entries ") +
                              entry + " -of default=nw=1:nk=1 '" +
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

std::string ProbedCodec(const QString& path) {
  return Probed(path, "stream=codec_name");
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

// The window's pace for steps without a wait (12 such steps here) sets the video's length,
// as it sets the test window's and every other export's.
TEST_F(VideoCommandsTest, TheVideoTakesThePaceOfStepsWithoutAWait) {
  SetUpScore();
  auto* pace = Find<SpinEdit>("zeroWaitPaceBox");
  pace->setFocus();
  pace->selectAll();
  QTest::keyClicks(pace, "50");
  QTest::keyClick(pace, Qt::Key_Return);
  Save(kMp4, Path("slow.mp4"));
  EXPECT_NEAR(std::stod(Probed(Path("slow.mp4"), "format=duration")), 12 * 0.5, 0.05);
  EXPECT_EQ(questions.errors, QStringList());
}

// Every control of the video dialog comes back as the export's option, counted from 1 on
// screen and from 0 in the options.
TEST(VideoOptionsDialogTest, EveryChoiceComesBackAsTheExportsOption) {
  struct Case {
    int codecItem;
    int largest;
    bool range;
    int first, last;  // as shown
    std::optional<VideoCodec> codec;
    int largestSide;
    std::optional<int> firstStep, lastStep;
  };
  for (const Case& c : {Case{0, 0, false, 1, 500, std::nullopt, 0, std::nullopt, std::nullopt},
                        Case{1, 640, true, 3, 7, VideoCodec::H264, 640, 2, 6},
                        Case{2, 8, false, 3, 7, VideoCodec::Vp9, 16, std::nullopt, std::nullopt},
                        Case{3, 0, true, 9, 9, VideoCodec::Av1, 0, 8, 8}}) {
    SCOPED_TRACE(c.codecItem);
    VideoOptionsDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
      Child<QComboBox>(&dialog, "codecBox")->setCurrentIndex(c.codecItem);
      Child<QSpinBox>(&dialog, "largestSideBox")->setValue(c.largest);
      Child<QCheckBox>(&dialog, "stepRangeCheck")->setChecked(c.range);
      Child<QSpinBox>(&dialog, "lastStepBox")->setValue(c.last);
      Child<QSpinBox>(&dialog, "firstStepBox")->setValue(c.first);
      dialog.accept();
    });
    const std::optional<VideoOptions> got = dialog.Ask(VideoOptions{});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->codec, c.codec);
    EXPECT_EQ(got->largestSide, c.largestSide);
    EXPECT_EQ(got->firstStep, c.firstStep);
    EXPECT_EQ(got->lastStep, c.lastStep);
    // Asked again with what came back, the dialog shows it as it was.
    VideoOptionsDialog again;
    QTimer::singleShot(0, &again, [&] { again.accept(); });
    const std::optional<VideoOptions> same = again.Ask(*got);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->codec, got->codec);
    EXPECT_EQ(same->largestSide, got->largestSide);
    EXPECT_EQ(same->firstStep, got->firstStep);
    EXPECT_EQ(same->lastStep, got->lastStep);
  }
}

}  // namespace
}  // namespace pirukado
