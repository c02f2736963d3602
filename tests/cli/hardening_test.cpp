// The batch tool under misuse: repeated options, an output that is its own input, pipes
// and devices given as input, Qt's warnings, a frames folder that must appear whole, and
// an interrupt while a GIF is built.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <QImageWriter>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "support/cli_run.h"

namespace pirukado {
namespace {

using testing::CliResult;
using testing::RunCli;
using testing::TempDir;
namespace fs = std::filesystem;

// A pen line over the first `frames` frames; with `across`, its points jump across the
// whole picture so that every frame changes a large part of it.
std::string WriteScore(const TempDir& dir, int width, int height,
                       const std::string& name = "score.pkd", int frames = 40,
                       bool across = false) {
  Score score{};
  for (int f = 0; f < frames; ++f) {
    Track& t = score[0];
    t.used[std::size_t(f)] = 1;
    t.modes[std::size_t(f)] = ModeCode(DrawMode::Pen);
    t.points[std::size_t(f)] =
        across ? Point{f * 997 % width, f * 613 % height} : Point{f * 7 % width, f * 5 % height};
    t.penColors[std::size_t(f)] = RGB(std::uint8_t(f * 6), 0, 0);
    t.penSizes[std::size_t(f)] = 3;
  }
  const std::string path = dir.File(name);
  WriteFileAtomically(path, EncodeScoreFile(score, FrameWaits{}, width, height));
  return path;
}

std::vector<std::string> Entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectOneLineRefusal(const CliResult& r, const std::string& message) {
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(CliHardening, RepeatedOrConflictingOptionsAreRefused) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  const std::string a = dir.File("a.out");
  const std::string b = dir.File("b.out");
  const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
      {{"gif", score, "-o", a, "-o", b}, "-o is given more than once"},
      {{"gif", score, "-o", a, "--colors", "8", "--colors", "16"}, "--colors is given more"},
      {{"gif", score, "-o", a, "--reverse", "--reverse"}, "--reverse is given more than once"},
      {{"meta", score, "-o", a, "--output", b}, "-o and --output are the same option"},
      {{"render", score, "-o", a, "--frame", "3", "--frame", "4"}, "--frame is given more"},
      {{"edit", score, "-o", a, "--flip-lr", "--flip-lr"}, "--flip-lr is given more than once"},
      {{"contour", score, "-o", a, "--white", "--white"}, "--white is given more than once"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args[0] + " " + message);
    ExpectOneLineRefusal(RunCli(dir, args), message);
  }
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"score.pkd"});
}

// Every command that writes, with its output named as each of its inputs: by the input's
// own name, through a symbolic link and through a hard link. Each is refused and every
// input keeps every byte.
TEST(CliHardening, OutputThatIsAnInputIsRefused) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  const std::string picture = dir.File("picture.bmp");
  WriteBmpFile(picture, Image(40, 30, kWhite));
  const auto scoreBytes = ReadWholeFile(score);
  const auto pictureBytes = ReadWholeFile(picture);
  struct Command {
    std::vector<std::string> args;  // the command and its own options
    bool takesPictures;             // --background and --pen-image
  };
  const std::vector<Command> commands = {
      {{"render"}, true},
      {{"gif"}, true},
      {{"frames"}, true},
      {{"webp"}, true},
      {{"apng"}, true},
      {{"svg"}, true},
      {{"edit", "--flip-lr"}, false},
      {{"meta"}, false},
  };
  fs::create_symlink(score, dir.File("score-link"));
  fs::create_symlink(picture, dir.File("picture-link"));
  fs::create_hard_link(score, dir.File("score-hard"));
  fs::create_hard_link(picture, dir.File("picture-hard"));
  const std::vector<std::string> spellings = {"", "-link", "-hard"};
  auto expectRefused = [&](std::vector<std::string> args, const std::string& output) {
    SCOPED_TRACE(args[0] + " -o " + output);
    args.push_back("-o");
    args.push_back(output);
    ExpectOneLineRefusal(RunCli(dir, args), "Will not write \"" + output + "\"");
  };
  for (const Command& c : commands) {
    for (const std::string& spelling : spellings) {
      const std::string scoreName = spelling.empty() ? score : dir.File("score" + spelling);
      const std::string pictureName = spelling.empty() ? picture : dir.File("picture" + spelling);
      std::vector<std::string> args = c.args;
      args.push_back(score);
      expectRefused(args, scoreName);
      if (!c.takesPictures) continue;
      for (const char* option : {"--background", "--pen-image"}) {
        std::vector<std::string> withPicture = args;
        withPicture.push_back(option);
        withPicture.push_back(picture);
        expectRefused(withPicture, pictureName);
      }
    }
  }
  for (const std::string& spelling : spellings) {
    expectRefused({"contour", picture},
                  spelling.empty() ? picture : dir.File("picture" + spelling));
  }
  EXPECT_EQ(ReadWholeFile(score), scoreBytes);
  EXPECT_EQ(ReadWholeFile(picture), pictureBytes);
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"picture-hard", "picture-link", "picture.bmp",
                                                    "score-hard", "score-link", "score.pkd"}));
}

// A loop of symbolic links is refused as GNU tools refuse it, not replaced by a file.
TEST(CliHardening, SymlinkLoopIsRefused) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  fs::create_symlink("loop2", dir.File("loop1"));
  fs::create_symlink("loop1", dir.File("loop2"));
  for (const char* command : {"gif", "render", "frames"}) {
    SCOPED_TRACE(command);
    ExpectOneLineRefusal(RunCli(dir, {command, score, "-o", dir.File("loop1")}),
                         "too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(dir.File("loop1")));
  }
}

TEST(CliHardening, PipesAndDevicesAreRefusedAtOnce) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.pkd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string score = WriteScore(dir, 40, 30);
  const std::vector<std::vector<std::string>> cases = {
      {"info", "/dev/zero"},
      {"info", fifo},
      {"contour", "/dev/zero", "-o", dir.File("x.bmp")},
      {"render", score, "-o", dir.File("x.bmp"), "--background", fifo},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    ExpectOneLineRefusal(RunCli(dir, args), "it is not a regular file");
  }
}

// A 1-bit BMP that declares 16 palette entries reads fine, and Qt's complaint about the
// entries past its two colours never reaches the terminal.
TEST(CliHardening, QtWarningsStayOffTheTerminal) {
  TempDir dir;
  std::vector<std::uint8_t> bmp = {'B', 'M'};
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](std::uint32_t v) {
    bmp.push_back(std::uint8_t(v));
    bmp.push_back(std::uint8_t(v >> 8));
  };
  const std::uint32_t offBits = 14 + 40 + 16 * 4;
  put32(offBits + 8 * 4);
  put32(0);
  put32(offBits);
  put32(40);
  put32(8);
  put32(8);
  put16(1);
  put16(1);
  put32(0);
  put32(8 * 4);
  put32(2835);
  put32(2835);
  put32(16);  // colours used: more than one bit can index
  put32(0);
  for (int i = 0; i < 16; ++i) put32(i % 2 == 0 ? 0 : 0xFFFFFF);
  for (int row = 0; row < 8; ++row) put32(row % 2 == 0 ? 0xAA : 0x55);
  const std::string path = dir.File("onebit.bmp");
  WriteFileAtomically(path, bmp);
  const CliResult r = RunCli(dir, {"contour", path, "-o", dir.File("out.bmp")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(CliHardening, FramesFolderAppearsWholeAndReplacesOnlyEarlierFrames) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  const std::string out = dir.File("frames");
  ASSERT_EQ(RunCli(dir, {"frames", score, "-o", out}).status, 0);
  std::ofstream(dir.File("frames/frame_999.png")) << "stale";
  const CliResult again = RunCli(dir, {"frames", score, "-o", out});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(fs::exists(dir.File("frames/frame_999.png")));
  EXPECT_TRUE(fs::exists(dir.File("frames/frame_040.png")));

  // A folder named with a trailing slash is the same folder.
  const CliResult slash = RunCli(dir, {"frames", score, "-o", out + "/"});
  EXPECT_EQ(slash.status, 0) << slash.err;
  EXPECT_TRUE(fs::exists(dir.File("frames/frame_040.png")));
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"frames", "score.pkd"}));

  std::ofstream(dir.File("frames/mine.txt")) << "keep";
  ExpectOneLineRefusal(RunCli(dir, {"frames", score, "-o", out}), "frames");
  EXPECT_TRUE(fs::exists(dir.File("frames/mine.txt")));
  EXPECT_TRUE(fs::exists(dir.File("frames/frame_001.png")));
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"frames", "score.pkd"}));

  // A background that cannot be read stops the run before any frame: no folder appears.
  const std::string fresh = dir.File("fresh");
  ExpectOneLineRefusal(
      RunCli(dir, {"frames", score, "-o", fresh, "--background", dir.File("none.bmp")}),
      "none.bmp");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"frames", "score.pkd"}));
}

// The finished folder is made as any new folder is, as the umask says, not kept to its
// owner as the temporary one is while it fills.
TEST(CliHardening, FramesFolderTakesItsModeFromTheUmask) {
  TempDir dir;
  const std::string score = WriteScore(dir, 20, 10, "score.pkd", 3);
  for (const mode_t mask : {mode_t(022), mode_t(027)}) {
    const std::string out = dir.File("frames" + std::to_string(mask));
    const mode_t old = ::umask(mask);
    const CliResult r = RunCli(dir, {"frames", score, "-o", out});
    ::umask(old);
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask) << std::oct << (st.st_mode & 0777);
  }
}

// SIGTERM or SIGINT in the middle of a build: a clear message, death by the signal, and
// nothing left beside the output.
TEST(CliHardening, InterruptedGifLeavesNothingBehind) {
  TempDir dir;
  // Long enough a build that it is still running when the signal comes.
  const std::string score = WriteScore(dir, 3000, 2000, "score.pkd", 500, true);
  for (const char* signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    const std::string err = dir.File("err.txt");
    const std::string command =
        testing::ShellQuoted(PIRUKADO_CLI) + " gif " + testing::ShellQuoted(score) + " -o " +
        testing::ShellQuoted(dir.File("out.gif")) + " --quiet 2>" + testing::ShellQuoted(err) +
        " & pid=$!; sleep 2; kill -" + signal + " $pid; wait $pid; exit $?";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + (std::string(signal) == "TERM" ? SIGTERM : SIGINT));
    EXPECT_NE(testing::SlurpText(err).find("pirukado-cli: interrupted"), std::string::npos)
        << testing::SlurpText(err);
    fs::remove(err);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"score.pkd"});
  }
}

}  // namespace
}  // namespace pirukado

namespace pirukado {
namespace {

// Every picture option and the contour input take the formats Qt reads; render and contour
// write the format the output's name asks for.
TEST(CliPictures, TakesEveryFormatAndWritesStillsByName) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  QImage source(40, 30, QImage::Format_RGB32);
  source.fill(qRgb(200, 120, 40));
  for (const char* format : {"png", "tiff", "webp"}) {
    SCOPED_TRACE(format);
    // Named wrongly on purpose: the content decides.
    const std::string picture = dir.File(std::string("picture-") + format + ".bmp");
    QImageWriter writer(QString::fromStdString(picture), format);
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(source)) << writer.errorString().toStdString();
    for (const auto& [name, written] : std::vector<std::pair<std::string, const char*>>{
             {"out.png", "png"}, {"out.JPG", "jpeg"}, {"out.jpeg", "jpeg"}, {"out.bmp", "bmp"}}) {
      SCOPED_TRACE(name);
      const std::string out = dir.File(name);
      const CliResult render = RunCli(
          dir, {"render", score, "-o", out, "--background", picture, "--pen-image", picture});
      ASSERT_EQ(render.status, 0) << render.err;
      EXPECT_EQ(render.err, "");
      const Image rendered = testing::ReadWithQt(out, written);
      EXPECT_EQ(rendered.Width(), 40);
      EXPECT_EQ(rendered.Height(), 30);
      // Far from the line, the background shows.
      EXPECT_NEAR(int(RedOf(rendered.Pixel(39, 0))), 200, 4);
      const CliResult contour = RunCli(dir, {"contour", picture, "-o", out});
      ASSERT_EQ(contour.status, 0) << contour.err;
      EXPECT_EQ(testing::ReadWithQt(out, written).Width(), 40);
      fs::remove(out);
    }
    ExpectOneLineRefusal(RunCli(dir, {"gif", score, "--background", picture, "-o", picture}),
                         "Will not write");
  }
}

}  // namespace
}  // namespace pirukado

namespace pirukado {
namespace {

// A name holding a newline, a tab, a quote or bytes that are not UTF-8 is shown escaped:
// every error stays one line, and UTF-8 names stay readable.
TEST(CliHardening, NamesInMessagesAreEscaped) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  std::string newline = "\"";
  newline += dir.File("a\\nb.bmp");
  newline += "\"";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb.bmp", newline},
      {"tab\there\".bmp", "tab\\there\\\".bmp\""},
      {"byte\xFF\x01.bmp", "byte\\xFF\\x01.bmp\""},
      {"\xE7\xB5\xB5.bmp", "\xE7\xB5\xB5.bmp\""},  // a Japanese character stays as it is
  };
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(shown);
    ExpectOneLineRefusal(
        RunCli(dir, {"render", score, "-o", dir.File("out.bmp"), "--background", dir.File(name)}),
        shown);
  }
  ExpectOneLineRefusal(RunCli(dir, {"render", score, "-o", dir.File("o.bmp"), "--x\ny"}),
                       "unknown argument '--x\\ny'");
}

}  // namespace
}  // namespace pirukado

namespace pirukado {
namespace {

// A frames run killed outright leaves its hidden folder; the next run for the same output
// removes it, but not a folder of that name holding anything else.
TEST(CliHardening, FramesRemovesAKilledRunsFolder) {
  TempDir dir;
  const std::string score = WriteScore(dir, 40, 30);
  fs::create_directory(dir.File(".frames.partial-Ab12Cd"));
  std::ofstream(dir.File(".frames.partial-Ab12Cd/frame_000.png")) << "x";
  fs::create_directory(dir.File(".frames.partial-Zz99Yy"));
  std::ofstream(dir.File(".frames.partial-Zz99Yy/notes.txt")) << "mine";
  const CliResult r = RunCli(dir, {"frames", score, "-o", dir.File("frames")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Entries(dir),
            (std::vector<std::string>{".frames.partial-Zz99Yy", "frames", "score.pkd"}));
}

}  // namespace
}  // namespace pirukado
