// The webp, apng and svg commands of the batch tool, their files read back by Pillow,
// ffmpeg and headless Chromium (tests/cli/check_animations.py) and compared with the GIF of
// the same score and the pictures of its steps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/export/apng_writer.h"
#include "core/export/svg_animation.h"
#include "core/export/webp_animation.h"
#include "core/io/atomic_file.h"
#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "support/cli_process.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

// Stores one used cell at the given track and frame, replacing what was there. The size is
// narrowed to a byte, so it has to stay within 0 to 255. Modes drawn from a rectangle pass rect
// and leave the point at {0, 0}.
void Put(Document& doc, int track, int frame, DrawMode mode, Point p, Color pen, int size,
         Color brush = kWhite, Rect rect = {}) {
  Cell c;
  c.used = 1;
  c.mode = ModeCode(mode);
  c.point = p;
  c.penColor = pen;
  c.brushColor = brush;
  c.penSize = std::uint8_t(size);
  c.rect = rect;
  SetCell(doc.score[std::size_t(track)], frame, c);
}

// Gives each test a folder of its own holding the score s.pkd and two pictures, pen.bmp and
// bg.bmp. The same score stays in memory as doc_, so a test can build the expected bytes in this
// process and compare them with what the tool made from the file.
class AnimationCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate folders.
    // Clearing the folder first removes what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("pirukado_animcli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_.background = Image(64, 48, kWhite);
    // Every kind of cell, in two tracks at once, with a gap and waits short and long.
    for (int f = 0; f <= 8; ++f) {
      // Nine pen points climb from (4, 40) to (52, 8) while the size cycles through 1, 2 and 3.
      Put(doc_, 0, f, DrawMode::Pen, {4 + 6 * f, 40 - 4 * f}, RGB(30, 30, 160), 1 + f % 3);
    }
    Put(doc_, 0, 9, DrawMode::PolyFill, {0, 0}, RGB(200, 0, 0), 2, RGB(255, 220, 120));
    for (int f = 2; f <= 8; ++f) {
      // These share frames 2 to 8 with the pen cells of track 0, so those steps have two tracks
      // drawing at once.
      Put(doc_, 1, f, DrawMode::Bezier, {10 + 7 * f, 8 + (f % 3) * 12}, RGB(0, 140, 0), 2);
    }
    Put(doc_, 1, 10, DrawMode::FillRect, {0, 0}, RGB(90, 0, 90), 3, RGB(180, 180, 255),
        {40, 28, 60, 44});
    Put(doc_, 2, 13, DrawMode::Fill, {1, 1}, kBlack, 1, RGB(230, 255, 230));
    Put(doc_, 2, 14, DrawMode::Dot, {20, 10}, RGB(250, 120, 0), 3);
    Put(doc_, 3, 15, DrawMode::RoundRect, {0, 0}, kBlack, 1, kWhite, {2, 2, 30, 20});
    // One wait for each of frames 0 to 15. Frame 6 gets 65540, more than the 65535 that a 16-bit
    // delay field such as the GIF's can hold, so a writer that just cut it down would show 4. The
    // zeros are the steps that --pace is about.
    const std::int32_t waits[] = {0, 1, 2, 30, 0, 5,  65536 + 4, 12,
                                  0, 8, 3, 0,  0, 20, 1,         6};  // frames 11 and 12 are empty
    std::copy(std::begin(waits), std::end(waits), doc_.frameWaits.begin());
    scorePath_ = Path("s.pkd");
    SaveScoreFile(scorePath_, doc_);
    Image pen(5, 6, RGB(255, 0, 255));
    for (int y = 1; y < 6; ++y) pen.SetPixel(2, y, RGB(0, 0, 0));
    WriteBmpFile(Path("pen.bmp"), pen);
    Image background(64, 48);
    for (int y = 0; y < 48; ++y) {
      // The largest values are 4 * 63 = 252 and 5 * 47 = 235, so both gradients fit a byte without
      // wrapping.
      for (int x = 0; x < 64; ++x)
        background.SetPixel(x, y, RGB(std::uint8_t(4 * x), 200, std::uint8_t(5 * y)));
    }
    WriteBmpFile(Path("bg.bmp"), background);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool in the test's folder and returns its exit status. The arguments are one line, so
  // a value such as '#FF8000' has to bring its own quotes.
  int Run(const std::string& args) {
    const testing::CliResult r = testing::RunCliLine(args, dir_.string());
    stderr_ = r.err;
    return r.status;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  // The score as saved in s.pkd. Tests that need another view setting change a copy, so that this
  // one still matches the file.
  Document doc_;
  std::string scorePath_;
  // What the latest Run wrote to stderr; the next Run replaces it.
  std::string stderr_;
};

// Makes all five outputs with the same options and leaves the comparison to the Python script,
// once with plain options and once with reverse play, pen picture, laser and background together.
TEST_F(AnimationCli, EveryFrameReadsBackAsTheGifShowsIt) {
  // The options, and the pace of steps without a wait (none: the default, 10).
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"--reverse --pen-view --pen-image " + Path("pen.bmp") +
           " --laser --laser-color '#FF8000' --laser-origin 60,3 --background " + Path("bg.bmp"),
       "4"},
  };
  for (const auto& [options, pace] : cases) {
    // The frames of the first pass would otherwise lie among those of the second. The other
    // outputs are single files under the same names.
    fs::remove_all(Path("frames"));
    // The pace goes to webp, apng and svg but not to gif or frames. The script gets it as its own
    // argument, with the default 10 spelled out when the case leaves it empty.
    const std::string paced = pace.empty() ? "" : " --pace " + pace;
    for (const std::string& command : {"gif " + scorePath_ + " -o " + Path("a.gif"),
                                       "frames " + scorePath_ + " -o " + Path("frames"),
                                       "webp " + scorePath_ + " -o " + Path("a.webp") + paced,
                                       "apng " + scorePath_ + " -o " + Path("a.png") + paced,
                                       "svg " + scorePath_ + " -o " + Path("a.svg") + paced}) {
      ASSERT_EQ(Run(command + " " + options), 0) << command << ": " << stderr_;
      // No bar when stderr is not a terminal; the GIF says its short delays are slowed.
      if (command.rfind("gif", 0) != 0) {
        EXPECT_EQ(stderr_, "");
      }
    }
    const std::string script = std::string(PIRUKADO_SOURCE_DIR) + "/tests/cli/check_animations.py";
    const std::string out = Path("check.txt");
    // Both output streams of the script go to check.txt, so that a failure below can print what
    // the script found.
    const std::string line = "/usr/bin/python3 '" + script + "' '" + Path("a.gif") + "' '" +
                             Path("frames") + "' '" + Path("a.webp") + "' '" + Path("a.png") +
                             "' '" + Path("a.svg") + "' --svg-times 2 --score '" + scorePath_ +
                             "' --pace " + (pace.empty() ? "10" : pace) + " >'" + out + "' 2>&1";
    const int status = std::system(line.c_str());
    EXPECT_EQ(status, 0) << options << "\n" << testing::SlurpText(out);
  }
}

// Compares whole files byte for byte with the builders' results. Reverse play is set in the
// document's view, as --reverse does for the tool, while the quality travels in WebpOptions. The
// svg run adds --quiet, which must not change the file.
TEST_F(AnimationCli, FilesAreWhatTheCoreBuilds) {
  ASSERT_EQ(Run("webp " + scorePath_ + " -o " + Path("q.webp") + " --quality 70 --reverse"), 0)
      << stderr_;
  Document doc = doc_;
  doc.view.reversePlay = true;
  WebpOptions lossy;
  lossy.lossyQuality = 70;
  EXPECT_EQ(ReadWholeFile(Path("q.webp")), BuildWebpBytes(doc, lossy));
  ASSERT_EQ(Run("apng " + scorePath_ + " -o " + Path("r.png") + " --reverse"), 0) << stderr_;
  EXPECT_EQ(ReadWholeFile(Path("r.png")), BuildApngBytes(doc));
  ASSERT_EQ(Run("svg " + scorePath_ + " -o " + Path("r.svg") + " --reverse --quiet"), 0) << stderr_;
  const std::string svg = BuildSvgAnimationText(doc);
  EXPECT_EQ(ReadWholeFile(Path("r.svg")), std::vector<std::uint8_t>(svg.begin(), svg.end()));
}

// Covers values out of range or not a number, options that belong to another command (--colors and
// --s-opt are taken by gif, --quality by webp), a missing -o, a missing score and an output folder
// that does not exist. Each must end with status 2 and exactly one line on stderr.
TEST_F(AnimationCli, BadArgumentsSayWhyInOneLineAndWriteNothing) {
  const std::string cases[] = {
      "webp " + scorePath_ + " -o " + Path("bad") + " --quality 101",
      "webp " + scorePath_ + " -o " + Path("bad") + " --quality high",
      "webp " + scorePath_ + " -o " + Path("bad") + " --colors 8",
      "apng " + scorePath_ + " -o " + Path("bad") + " --s-opt",
      "apng " + scorePath_ + " -o " + Path("bad") + " --quality 50",
      "svg " + scorePath_,
      "svg " + Path("missing.pkd") + " -o " + Path("bad"),
      "webp " + scorePath_ + " -o " + Path("no/such/folder/bad"),
  };
  for (const std::string& args : cases) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << args << ": " << stderr_;
    EXPECT_FALSE(fs::exists(Path("bad"))) << args;
  }
}

}  // namespace
}  // namespace pirukado
