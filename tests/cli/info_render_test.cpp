// pirukado-cli info and render on score files written byte for byte by the score file code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "support/cli_run.h"

namespace pirukado {
namespace {

using testing::CliResult;
using testing::PictureFromRows;
using testing::ReadWithQt;
using testing::RunCli;
using testing::TempDir;

constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);
constexpr Color kGreen = RGB(0, 255, 0);

// Marks one cell as used and fills in its drawing data. Track and frame are indexes from 0 here,
// while the command line counts from 1. The pen size is stored in one byte, so it must stay within
// 0 to 255.
void SetUsed(Score& s, int track, int frame, DrawMode mode, Point p, Color pen, Color brush,
             int penSize = 1, Rect r = {}) {
  Track& t = s[track];
  t.used[frame] = 1;
  t.modes[frame] = ModeCode(mode);
  t.points[frame] = p;
  t.penColors[frame] = pen;
  t.brushColors[frame] = brush;
  t.penSizes[frame] = std::uint8_t(penSize);
  t.rects[frame] = r;
}

// On a 20 x 16 picture: track 0, frame 0 a filled rectangle (red outline, blue inside) over
// [2, 8) x [2, 6); track 1, frames 0 and 1 a green pen line from (10, 10) to (15, 10).
Score SampleScore() {
  // Value initialisation clears the score, so cells that are not set below stay unused.
  Score s{};
  // The rectangle's right and bottom are exclusive: {2, 2, 8, 6} ends at column 7 and row 5.
  SetUsed(s, 0, 0, DrawMode::FillRect, {5, 4}, kRed, kBlue, 1, {2, 2, 8, 6});
  SetUsed(s, 1, 0, DrawMode::Pen, {10, 10}, kGreen, kWhite);
  SetUsed(s, 1, 1, DrawMode::Pen, {15, 10}, kGreen, kWhite);
  return s;
}

std::string WriteScore(const TempDir& dir, const Score& score, int width, int height,
                       const std::string& name = "score.pkd") {
  // The waits are all zero; the info test expects 4.200 s for 42 frames written this way, which is
  // 0.1 s a frame.
  FrameWaits waits{};
  const std::string path = dir.File(name);
  WriteFileAtomically(path, EncodeScoreFile(score, waits, width, height));
  return path;
}

TEST(CliInfo, PrintsSizeCellsAndLastUsedFrameAndTrack) {
  TempDir dir;
  Score s = SampleScore();
  // Indexes 3 and 41 must be reported as track 4 and frame 42.
  SetUsed(s, 3, 41, DrawMode::Dot, {1, 1}, kRed, kRed, 2);
  // Setting the mode without the used flag shows that info goes by the flag. If it went by the
  // mode, track 5 would have one cell and the last used frame would be 78.
  s[4].modes[77] = ModeCode(DrawMode::Pen);  // an emptied cell: Used is 0
  const CliResult r = RunCli(dir, {"info", WriteScore(dir, s, 640, 480)});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole output is compared, so an added, dropped or reordered line fails the test.
  EXPECT_EQ(r.out,
            "picture: 640 x 480\n"
            "track 1: 1 used cells\n"
            "track 2: 2 used cells\n"
            "track 3: 0 used cells\n"
            "track 4: 1 used cells\n"
            "track 5: 0 used cells\n"
            "last used frame: 42\n"
            "last used track: 4\n"
            "animation length: 4.200 s\n"
            "background picture: none\n"
            "pen picture: none\n"
            "mask: none\n"
            "song: none\n");
}

TEST(CliInfo, VersionNamesTheLicenceAndHelpSaysHowNumbersCount) {
  TempDir dir;
  const CliResult version = RunCli(dir, {"--version"});
  ASSERT_EQ(version.status, 0) << version.err;
  // rfind with position 0 can match just at the start, so this checks that the output begins with
  // the program's name.
  EXPECT_EQ(version.out.rfind("pirukado-cli ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("GNU GPL version 3 or later"), std::string::npos) << version.out;
  const CliResult help = RunCli(dir, {"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("counted from 1"), std::string::npos) << help.out;
  for (const char* command : {"info", "render", "edit", "frames"}) {
    const CliResult text = RunCli(dir, {command, "--help"});
    EXPECT_NE(text.out.find("from 1"), std::string::npos) << command << ": " << text.out;
  }
}

TEST(CliInfo, EmptyScore) {
  TempDir dir;
  const CliResult r = RunCli(dir, {"info", WriteScore(dir, Score{}, 200, 200)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("picture: 200 x 200\n"), std::string::npos);
  EXPECT_NE(r.out.find("last used frame: none\nlast used track: none\n"), std::string::npos);
}

// One command line that must be refused: what labels the case in a failure report, and message is
// a fragment that the error text must contain.
struct BadRun {
  const char* what;
  std::vector<std::string> args;
  const char* message;
};

// Runs each case and expects status 2, a single line of error text and nothing on standard output.
// A non-empty output names a file that must not exist after the run, so it must not exist
// beforehand either; an empty one skips that check.
void ExpectRefused(const TempDir& dir, const std::vector<BadRun>& cases,
                   const std::string& output) {
  for (const BadRun& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // This has to come before the newline check: with empty text, find gives npos and size() - 1
    // wraps round to the same value, so that check would pass. A failure here returns from the
    // helper and skips the remaining cases.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    if (!output.empty()) {
      EXPECT_FALSE(std::filesystem::exists(output));
    }
  }
}

TEST(CliInfo, BadArgumentsAndFiles) {
  TempDir dir;
  const std::string score = WriteScore(dir, SampleScore(), 20, 16);
  auto bytes = ReadWholeFile(score);
  // A file one byte short must be refused rather than read as far as it goes.
  bytes.pop_back();  // 89,517 bytes
  const std::string shortFile = dir.File("short.pkd");
  WriteFileAtomically(shortFile, bytes);
  ExpectRefused(dir,
                {
                    {"no score", {"info"}, "expected 1 file argument"},
                    {"unknown option", {"info", score, "--all"}, "unknown argument '--all'"},
                    {"missing file", {"info", dir.File("none.pkd")}, "none.pkd"},
                    {"short file", {"info", shortFile}, "is not a pirukado score file"},
                },
                "");
}

// Runs render on the sample score. Googletest builds a new fixture for each test, so each has its
// own folder and starts without an output file.
class CliRender : public ::testing::Test {
 protected:
  // Each call overwrites the same output file, but the picture is returned in memory, so a test
  // can hold several results and compare them. The checks are EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  Image Render(std::vector<std::string> extra) {
    std::vector<std::string> args = {"render", score_, "-o", out_};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliResult r = RunCli(dir_, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::BmpBitsPerPixel(out_), 24);
    return ReadWithQt(out_);
  }

  // This must stay the first member: members are initialised in declaration order, and the two
  // below build their paths from it.
  TempDir dir_;
  std::string score_ = WriteScore(dir_, SampleScore(), 20, 16);
  std::string out_ = dir_.File("out.bmp");
};

TEST_F(CliRender, DrawsTheWholeScoreOverWhiteByDefault) {
  const Image got = Render({});
  ASSERT_EQ(got.Width(), 20);
  ASSERT_EQ(got.Height(), 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      Color expected = kWhite;
      if (x >= 2 && x < 8 && y >= 2 && y < 6) {
        // The outline lies inside the half-open rectangle, so its far sides are column 7 and row
        // 5, not 8 and 6.
        const bool edge = x == 2 || x == 7 || y == 2 || y == 5;
        expected = edge ? kRed : kBlue;
      }
      if (y == 10 && x >= 10 && x < 15) expected = kGreen;  // end pixel left out
      EXPECT_EQ(got.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(CliRender, TrackFrameAndOutlineLimitWhatIsDrawn) {
  const Image full = Render({});
  // Counted from 1, as the window shows them: track 1 is the first.
  const Image track0 = Render({"--track", "1"});
  EXPECT_EQ(track0.Pixel(4, 4), kBlue);
  // The green line belongs to the second track, so it must be missing here.
  EXPECT_EQ(track0.Pixel(12, 10), kWhite);
  // Frame 1 holds only the first point of the line, which draws nothing.
  const Image frame0 = Render({"--frame", "1"});
  EXPECT_EQ(frame0.Pixel(2, 2), kRed);
  EXPECT_EQ(frame0.Pixel(12, 10), kWhite);
  const Image outline = Render({"--outline"});
  EXPECT_EQ(outline.Pixel(2, 2), kRed);
  // With --outline the inside of the filled rectangle is left as background, while its border and
  // the pen line are still drawn.
  EXPECT_EQ(outline.Pixel(4, 4), kWhite);
  EXPECT_EQ(outline.Pixel(12, 10), kGreen);
  EXPECT_NE(full, outline);
}

TEST_F(CliRender, DrawsOverTheGivenBackground) {
  // A JPEG would blur; a BMP background named .jpg is read by its content.
  const Image background(20, 16, RGB(255, 255, 0));
  const std::string path = dir_.File("background.jpg");
  WriteBmpFile(path, background);
  const Image got = Render({"--background", path});
  // The score draws nothing at this corner, so it shows the background; the next two points show
  // the score drawn on top.
  EXPECT_EQ(got.Pixel(0, 0), RGB(255, 255, 0));
  EXPECT_EQ(got.Pixel(4, 4), kBlue);
  EXPECT_EQ(got.Pixel(11, 10), kGreen);
}

TEST_F(CliRender, PenPictureSitsOnThePenPointWithItsCornerColourLeftOut) {
  const std::string pen = dir_.File("pen.bmp");
  // The top-left pixel, M, sets the colour to leave out. It occurs again in the middle of the
  // lower row, so both places must show what lies beneath.
  WriteBmpFile(pen, PictureFromRows({"MCC", "CMC"}));
  // The overlays sit at the last frame drawn, here frame 1 with the line's end point.
  const Image got = Render({"--pen-image", pen, "--pen-view", "--frame", "2"});
  // Bottom-left corner on (15, 10): the picture covers x 15..17, y 8..9.
  const Color c = RGB(0, 255, 255);
  // Three columns and two rows put the M pixels at (15, 8) and (16, 9), which stay white; the
  // other four are drawn.
  EXPECT_EQ(got.Pixel(15, 8), kWhite);
  EXPECT_EQ(got.Pixel(16, 8), c);
  EXPECT_EQ(got.Pixel(17, 8), c);
  EXPECT_EQ(got.Pixel(15, 9), c);
  EXPECT_EQ(got.Pixel(16, 9), kWhite);
  EXPECT_EQ(got.Pixel(17, 9), c);
  // Without --pen-view the picture is not drawn, and at frame 499 there is no pen point.
  EXPECT_EQ(Render({"--pen-image", pen, "--frame", "2"}).Pixel(16, 8), kWhite);
  EXPECT_EQ(Render({"--pen-image", pen, "--pen-view"}).Pixel(16, 8), kWhite);
}

TEST_F(CliRender, LaserLineRunsFromThePenPointToTheOrigin) {
  const Image got =
      Render({"--laser", "--laser-color", "#FF8000", "--laser-origin", "15,0", "--frame", "2"});
  const Color orange = RGB(255, 128, 0);
  // The line starts on the pen point (15, 10) and runs up towards (15, 0). Its start pixel is
  // drawn and its end pixel is not, which leaves the ten rows 1 to 10.
  for (int y = 1; y <= 10; ++y) EXPECT_EQ(got.Pixel(15, y), orange) << y;
  EXPECT_EQ(got.Pixel(15, 0), kWhite);  // the line's end pixel
  EXPECT_EQ(got.Pixel(14, 5), kWhite);
}

TEST_F(CliRender, HelpListsTheOptions) {
  const CliResult r = RunCli(dir_, {"render", "--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"-o OUT.bmp", "--track", "--frame", "--outline", "--background",
                             "--pen-image", "--pen-view", "--laser-color", "--laser-origin"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

TEST_F(CliRender, BadArgumentsAndFilesExitWithStatus2AndWriteNothing) {
  const std::string text = dir_.File("notes.bmp");
  { std::ofstream(text) << "not a picture\n"; }
  // All cases that name an output use the fixture's path, and no successful render comes first, so
  // a file found there can only come from a run that should have been refused.
  ExpectRefused(
      dir_,
      {
          {"no output", {"render", score_}, "-o is required"},
          // Counted from 1, as the window shows them: tracks 1..5, frames 1..500.
          {"track 0", {"render", score_, "-o", out_, "--track", "0"}, "from 1 to 5"},
          {"track 6", {"render", score_, "-o", out_, "--track", "6"}, "--track must be"},
          {"frame 0", {"render", score_, "-o", out_, "--frame", "0"}, "from 1 to 500"},
          {"frame 501", {"render", score_, "-o", out_, "--frame", "501"}, "--frame must be"},
          {"frame not a number", {"render", score_, "-o", out_, "--frame", "x"}, "'x'"},
          {"bad colour", {"render", score_, "-o", out_, "--laser-color", "red"}, "#RRGGBB"},
          {"bad origin", {"render", score_, "-o", out_, "--laser-origin", "3"}, "X,Y"},
          {"unknown option", {"render", score_, "-o", out_, "--mask"}, "unknown argument"},
          {"missing score", {"render", dir_.File("none.pkd"), "-o", out_}, "none.pkd"},
          {"background not a picture",
           {"render", score_, "-o", out_, "--background", text},
           "is not a picture in any format this program reads"},
          {"pen picture missing",
           {"render", score_, "-o", out_, "--pen-image", dir_.File("pen.bmp")},
           "pen.bmp"},
      },
      out_);
}

}  // namespace
}  // namespace pirukado
