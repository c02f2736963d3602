// The gif and frames commands of the batch tool, run as a user runs them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/gif/gif_build.h"
#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "support/cli_process.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder with a twelve-frame score in s.pkd and the same score in doc_. Expected
// results are built from doc_ in this process and compared with what the tool makes from the file.
class GifCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pirukado_gifcli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_.background = Image(50, 40, kWhite);
    // Even frames draw in track 0 and odd ones in track 1, all within the 50 by 40 picture. Frame
    // 6 turns from pen to dot and from black to red, which gives the colour reduction more than
    // one colour to handle. The waits rise from 0 to 55 in fives, so frame 0 is the one step
    // without a wait.
    for (int f = 0; f < 12; ++f) {
      Cell c;
      c.used = 1;
      c.mode = ModeCode(f == 6 ? DrawMode::Dot : DrawMode::Pen);
      c.point = {3 + 4 * f, 5 + (f * 11) % 30};
      c.penColor = f < 6 ? kBlack : RGB(200, 30, 30);
      c.penSize = std::uint8_t(1 + f % 3);
      SetCell(doc_.score[f % 2 == 0 ? 0 : 1], f, c);
      doc_.frameWaits[std::size_t(f)] = 5 * f;
    }
    scorePath_ = (dir_ / "s.pkd").string();
    SaveScoreFile(scorePath_, doc_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool; returns its exit status and keeps what it wrote to stderr.
  int Run(const std::string& args) {
    const testing::CliResult r = testing::RunCliLine(args, dir_.string());
    stderr_ = r.err;
    return r.status;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  // The score as saved in s.pkd. Tests set view options on a copy, so it keeps matching the file.
  Document doc_;
  std::string scorePath_;
  std::string stderr_;
};

// Holds the tool to the exact bytes of BuildGifBytes, so each row ties option words to the
// GifOptions fields they must set. A new option needs a row here with both.
TEST_F(GifCli, GifCommandWritesWhatTheBuildMakes) {
  struct Case {
    std::string args;
    GifOptions options;
    bool reverse;
  };
  GifOptions dither;
  dither.colors = ColorReduction::Halftone;
  dither.sizeOptimization = false;
  GifOptions mixed;
  mixed.colors = ColorReduction::Palette64;
  mixed.unchangedPixelsTransparent = true;
  // The same colour as '#28C864' in the arguments: hex 28, C8 and 64 are 40, 200 and 100.
  mixed.unchangedPixelsColor = RGB(40, 200, 100);
  mixed.transparent = true;
  mixed.fastReduction = true;
  GifOptions smallest;
  smallest.colors = ColorReduction::Palette16;
  smallest.smallest = true;
  const Case cases[] = {
      {"", GifOptions{}, false},
      {"--colors dither --no-size-opt --reverse --quiet", dither, true},
      {"--colors 64 --s-opt --s-color '#28C864' --transparent --fast", mixed, false},
      {"--smallest --colors 16 --reverse", smallest, true},
  };
  for (const Case& c : cases) {
    const std::string out = Path("out.gif");
    ASSERT_EQ(Run("gif " + scorePath_ + " -o " + out + " " + c.args), 0) << stderr_;
    EXPECT_EQ(stderr_, "");  // no bar when stderr is not a terminal
    Document doc = doc_;
    // Play direction belongs to the document's view and not to GifOptions, which is why the cases
    // carry it in a field of its own.
    doc.view.reversePlay = c.reverse;
    EXPECT_EQ(ReadWholeFile(out), BuildGifBytes(doc, c.options)) << c.args;
  }
  // Overlays come from the picture options.
  const std::string out = Path("laser.gif");
  // The laser options also end up in the view, so the GIF options stay at their defaults here.
  ASSERT_EQ(Run("gif " + scorePath_ + " -o " + out +
                " --laser --laser-color '#00FF00' --laser-origin 40,2"),
            0)
      << stderr_;
  Document doc = doc_;
  doc.view.laserView = true;
  doc.view.laserColor = RGB(0, 255, 0);
  doc.view.laserOrigin = {40, 2};
  EXPECT_EQ(ReadWholeFile(out), BuildGifBytes(doc, GifOptions{}));
}

// The exact colours, the pace and the merging of short steps give the build's bytes, and
// the tool says what the user should know: colours changed, or delays browsers slow down.
TEST_F(GifCli, ExactColoursAndTimingAreTheBuildsAndSaySo) {
  // Every pixel has a colour of its own, 50 * 40 = 2000 in all, while a GIF colour table holds at
  // most 256. Even --colors exact therefore has to change some, and the tool must say so.
  Image photo(50, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x)
      photo.SetPixel(x, y, RGB(std::uint8_t(5 * x), std::uint8_t(6 * y), 90));
  }
  WriteBmpFile(Path("photo.bmp"), photo);
  // A dot in each of six frames, each frame a hundredth of a second.
  Document shortWaits;
  shortWaits.background = Image(50, 40, kWhite);
  for (int f = 0; f < 6; ++f) {
    Cell c;
    c.used = 1;
    c.mode = ModeCode(DrawMode::Dot);
    c.point = {5 + 7 * f, 20};
    c.penColor = kBlack;
    c.penSize = 2;
    SetCell(shortWaits.score[0], f, c);
    shortWaits.frameWaits[std::size_t(f)] = 1;
  }
  const std::string shortPath = Path("short.pkd");
  SaveScoreFile(shortPath, shortWaits);
  // doc is the score the expected bytes are built from, and set applies the options to it. With a
  // null doc the row checks the note alone, and set stays empty.
  struct Case {
    std::string args;
    const Document* doc;
    std::function<void(GifOptions&)> set;
    std::string note;  // what stderr holds; empty for nothing
  };
  const Case cases[] = {
      {"--colors exact", &doc_, [](GifOptions& o) { o.colors = ColorReduction::Exact; }, ""},
      {"--colors exact --smallest --pace 3", &doc_,
       [](GifOptions& o) {
         // --pace sets zeroWaitPace, the delay for steps whose wait is zero, which in doc_ is
         // frame 0.
         o.colors = ColorReduction::Exact;
         o.smallest = true;
         o.zeroWaitPace = 3;
       },
       ""},
      {"--colors exact --background " + Path("photo.bmp"), nullptr, {}, "changed colour"},
      {"", &shortWaits, [](GifOptions&) {}, "browsers play as 10"},
      {"--merge-short-steps", &shortWaits, [](GifOptions& o) { o.mergeShortSteps = true; }, ""},
  };
  for (const Case& c : cases) {
    const std::string out = Path("out.gif");
    // A null doc falls to scorePath_ as well, so the photo row runs the ordinary score over the
    // large background.
    const std::string score = c.doc == &shortWaits ? shortPath : scorePath_;
    ASSERT_EQ(Run("gif " + score + " -o " + out + " " + c.args), 0) << c.args << stderr_;
    if (c.note.empty()) {
      EXPECT_EQ(stderr_, "") << c.args;
    } else {
      EXPECT_NE(stderr_.find(c.note), std::string::npos) << c.args << ": " << stderr_;
      EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    }
    // Has to guard the call too: calling the empty std::function of the photo row would throw.
    if (c.doc != nullptr) {
      GifOptions options;
      c.set(options);
      EXPECT_EQ(ReadWholeFile(out), BuildGifBytes(*c.doc, options)) << c.args;
    }
  }
}

// Besides bad values and missing files, this pins that --smallest cannot be combined with --s-opt,
// --transparent or --no-size-opt, whichever comes first, and that frames refuses the GIF option
// --colors. A word that merely begins like a valid one, "exactly", is refused as well.
TEST_F(GifCli, BadArgumentsSayWhyInOneLineAndWriteNothing) {
  const std::string out = Path("bad.gif");
  const std::string cases[] = {
      "gif " + scorePath_,
      "gif " + scorePath_ + " -o " + out + " --colors 7",
      "gif " + scorePath_ + " -o " + out + " --colors exactly",
      "gif " + scorePath_ + " -o " + out + " --pace 0",
      "gif " + scorePath_ + " -o " + out + " --pace fast",
      "gif " + scorePath_ + " -o " + out + " --s-color white",
      "gif " + scorePath_ + " -o " + out + " --bogus",
      "gif " + scorePath_ + " " + scorePath_ + " -o " + out,
      "gif " + Path("missing.pkd") + " -o " + out,
      "gif " + scorePath_ + " -o " + out + " --laser-origin 4",
      "gif " + scorePath_ + " -o " + out + " --smallest --s-opt",
      "gif " + scorePath_ + " -o " + out + " --smallest --transparent",
      "gif " + scorePath_ + " -o " + out + " --no-size-opt --smallest",
      "frames " + scorePath_ + " -o " + out + " --reverse --colors 8",
      "frames " + Path("missing.pkd") + " -o " + out,
  };
  for (const std::string& args : cases) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << args << ": " << stderr_;
    EXPECT_FALSE(fs::exists(out)) << args;
  }
}

TEST_F(GifCli, HelpListsTheOptions) {
  for (const std::string command : {"gif", "frames"}) {
    const std::string out = Path("help.txt");
    // Goes through std::system with stdout sent to a file, because Run keeps the status and stderr
    // but not stdout.
    ASSERT_EQ(std::system((std::string(PIRUKADO_CLI) + " " + command + " --help >" + out).c_str()),
              0);
    const auto bytes = ReadWholeFile(out);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("--reverse"), std::string::npos);
    EXPECT_NE(text.find("--laser-origin"), std::string::npos);
    if (command == "gif") {
      EXPECT_NE(text.find("--s-color"), std::string::npos);
      EXPECT_NE(text.find("--smallest"), std::string::npos);
    }
  }
}

// Compares the PNG files with the pictures that ForEachStep hands out for the same score, forwards
// and in reverse. Each direction writes to its own folder, so the file count is not mixed up.
TEST_F(GifCli, FramesAreTheStepsTheGifShows) {
  for (const bool reverse : {false, true}) {
    const std::string dir = Path(reverse ? "rev" : "fwd");
    ASSERT_EQ(Run("frames " + scorePath_ + " -o " + dir + (reverse ? " --reverse" : "")), 0)
        << stderr_;
    Document doc = doc_;
    std::vector<Image> steps;
    StepVisitor visitor;
    // Copies each picture, since they are compared after ForEachStep has returned.
    visitor.picture = [&](int, const Image& p) { steps.push_back(p); };
    ForEachStep(doc, reverse, visitor);
    ASSERT_EQ(steps.size(), 12u);
    // Counts every entry in the folder, so an extra file fails the test as much as a missing one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 12);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%03zu.png", i + 1);  // counted from 1
      // Qt reads the PNG here, so an error in the program's own picture code cannot cancel itself
      // out.
      const QImage png(QString::fromStdString((fs::path(dir) / name).string()));
      ASSERT_FALSE(png.isNull()) << name;
      ASSERT_EQ(png.width(), 50);
      ASSERT_EQ(png.height(), 40);
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
          const QRgb p = png.pixel(x, y);
          // ASSERT stops at the first wrong pixel, which keeps one bad picture from printing up to
          // 2000 failures.
          ASSERT_EQ(RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))),
                    steps[i].Pixel(x, y))
              << name << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pirukado
