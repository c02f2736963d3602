// Runs the built pirukado-cli on score files written here and compares the output bytes
// with the encoding of the score the edit should give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/atomic_file.h"
#include "core/io/score_file.h"
#include "support/cli_process.h"
#include "support/score_fixtures.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;
using testing::MarkedCell;

using RunResult = testing::CliResult;

// Gives each test an empty folder, and helpers to write a score there, run the edit command on it
// and compare the result. Expected scores go through the same EncodeScoreFile as the inputs, so
// the comparison covers cells, waits and picture size together.
class CliEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("pirukado_cli_edit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void WriteScore(const std::string& name, const Score& s, const FrameWaits& w, int width,
                  int height) {
    WriteFileAtomically(Path(name), EncodeScoreFile(s, w, width, height));
  }

  // Runs "pirukado-cli edit ARGS" with every argument quoted.
  RunResult Edit(std::vector<std::string> args) {
    // The list is taken by value, so putting the command's name in front leaves the caller's
    // arguments alone.
    args.insert(args.begin(), "edit");
    return testing::RunCliArgs(args, dir_.string());
  }

  // Edits in.pkd into out.pkd and checks the result against the expected file content.
  void ExpectEdit(const std::vector<std::string>& operation, const Score& expected,
                  const FrameWaits& waits, int width, int height) {
    // in.pkd must have been written before. out.pkd is replaced on each call, so one test can
    // check several operations on the same input. The ASSERT below leaves this helper but not the
    // test that called it.
    std::vector<std::string> args = {Path("in.pkd"), "-o", Path("out.pkd")};
    args.insert(args.end(), operation.begin(), operation.end());
    const RunResult r = Edit(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadWholeFile(Path("out.pkd")), EncodeScoreFile(expected, waits, width, height));
  }

  fs::path dir_;
};

// A rectangle cell whose point and rectangle are set apart, since an edit has to move both. With
// used = 0 it is an empty cell that still carries coordinates.
Cell RectCell(Point p, Rect r, std::uint8_t used = 1) {
  Cell c = MarkedCell(0, 0, DrawMode::Rect, used);
  c.point = p;
  c.rect = r;
  return c;
}

// Repeats 0, 10, 20 up to 60 every seven frames, so waits that were dropped, reversed or moved by
// a few frames would change the file.
FrameWaits SomeWaits() {
  FrameWaits w{};
  for (int f = 0; f < kFrameCount; ++f) w[f] = f % 7 * 10;
  return w;
}

// Checks the four turns on a 200 by 100 picture. Besides the cells that move, the score holds an
// emptied cell and a PolyFill cell, and both must come out unchanged, coordinates included.
TEST_F(CliEdit, FlipsAndRotationsOfTheWholeScore) {
  struct Case {
    const char* flag;
    Point point;
    Rect rect;
  };
  // Flipping left to right maps x to 199 - x, so 10 becomes 189, and the sides 10 and 50 become
  // 149 and 189, swapped to stay in order. Upside down maps y to 99 - y. The rotations send (x, y)
  // to (y, 199 - x) for left and (199 - y, x) for right, both measured by the width, and the
  // picture keeps its size.
  const Case cases[] = {
      {"--flip-lr", {189, 20}, {149, 20, 189, 60}},
      {"--flip-ud", {10, 79}, {10, 39, 50, 79}},
      {"--rotate-left", {20, 189}, {20, 149, 60, 189}},
      {"--rotate-right", {179, 10}, {139, 10, 179, 50}},
  };
  Score in{};
  const Cell rect = RectCell({10, 20}, {10, 20, 50, 60});
  const Cell emptied = RectCell({10, 20}, {10, 20, 50, 60}, 0);
  Cell poly = rect;
  poly.mode = ModeCode(DrawMode::PolyFill);
  SetCell(in[0], 0, rect);
  // With track 0, frame 0 this covers the first and the last cell of the score, so a loop that
  // stops one short would be caught.
  SetCell(in[4], 499, rect);
  SetCell(in[2], 100, emptied);
  SetCell(in[3], 200, poly);
  const FrameWaits waits = SomeWaits();
  WriteScore("in.pkd", in, waits, 200, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Score expected = in;
    SetCell(expected[0], 0, RectCell(c.point, c.rect));
    SetCell(expected[4], 499, RectCell(c.point, c.rect));
    ExpectEdit({c.flag}, expected, waits, 200, 100);
  }
}

TEST_F(CliEdit, BlockOfFramesAndTracks) {
  Score in{};
  // Fills one frame more on either side of the block 9 to 10, and all the tracks, so an edit that
  // reaches beyond its block changes a cell that should have stayed.
  for (int t = 0; t < kTrackCount; ++t) {
    for (int f = 8; f <= 11; ++f) SetCell(in[t], f, RectCell({10, 20}, {10, 20, 50, 60}));
  }
  const FrameWaits waits{};
  WriteScore("in.pkd", in, waits, 200, 100);

  // Frames 9..10 of tracks 2..3 only (counted from 0 here; typed counted from 1).
  Score expected = in;
  for (int t : {2, 3}) {
    for (int f : {9, 10}) SetCell(expected[t], f, RectCell({10, 79}, {10, 39, 50, 79}));
  }
  ExpectEdit({"--flip-ud", "--frames", "10-11", "--tracks", "3-4"}, expected, waits, 200, 100);

  // Only --tracks: all frames of those tracks.
  expected = in;
  for (int f = 8; f <= 11; ++f) SetCell(expected[4], f, RectCell({10, 79}, {10, 39, 50, 79}));
  ExpectEdit({"--flip-ud", "--tracks", "5-5"}, expected, waits, 200, 100);

  // One frame wide means the whole score, as a one-column selection does.
  expected = in;
  for (int t = 0; t < kTrackCount; ++t) {
    for (int f = 8; f <= 11; ++f) SetCell(expected[t], f, RectCell({10, 79}, {10, 39, 50, 79}));
  }
  ExpectEdit({"--flip-ud", "--frames", "10-10", "--tracks", "3-3"}, expected, waits, 200, 100);
}

TEST_F(CliEdit, ScaleChangesCoordinatesAndPictureSize) {
  struct Case {
    const char* percent;
    Point point;
    Rect rect;
    int width, height;
  };
  // Halves go to the even number: at 50 percent 3 gives 1.5 and then 2, while 5 gives 2.5 and also
  // 2. At 30 percent 5 gives 1, and at 70 percent it gives 3, although the exact products are 1.5
  // and 3.5: as binary fractions 0.3 and 0.7 lie slightly below their decimal values. Replacing
  // this by integer arithmetic or by rounding halves up would break these rows.
  const Case cases[] = {
      {"50", {50, 16}, {2, 2, 4, 4}, 100, 50},
      {"150", {152, 50}, {4, 8, 10, 14}, 300, 150},
      {"30", {30, 10}, {1, 1, 2, 3}, 60, 30},
      {"70", {71, 23}, {2, 3, 5, 6}, 140, 70},
  };
  Score in{};
  SetCell(in[1], 3, RectCell({101, 33}, {3, 5, 7, 9}));
  const FrameWaits waits = SomeWaits();
  WriteScore("in.pkd", in, waits, 200, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    Score expected = in;
    SetCell(expected[1], 3, RectCell(c.point, c.rect));
    ExpectEdit({"--scale", c.percent}, expected, waits, c.width, c.height);
  }
}

TEST_F(CliEdit, ResampleRetimesOneTrack) {
  Score in{};
  for (int t = 0; t < kTrackCount; ++t) {
    for (int f = 0; f < kFrameCount; ++f) SetCell(in[t], f, MarkedCell(t, f));
  }
  const FrameWaits waits = SomeWaits();
  WriteScore("in.pkd", in, waits, 200, 200);

  // Frames 100..109 into 4: offsets 0, 2, 5, 7, then six empty frames.
  Score expected = in;
  // Each offset is i * 10 / 4 rounded down: 0, 2.5, 5 and 7.5 give 0, 2, 5 and 7.
  const int offsets[] = {0, 2, 5, 7};
  for (int i = 0; i < 4; ++i) SetCell(expected[2], 100 + i, MarkedCell(2, 100 + offsets[i]));
  // Clears the used flag alone. The other fields of these cells keep their old values, and since
  // whole files are compared, the tool must leave them too.
  for (int f = 104; f <= 109; ++f) expected[2].used[f] = 0;
  ExpectEdit({"--resample", "4", "--track", "3", "--frames", "101-110"}, expected, waits, 200, 200);

  // Frames 497..499 into 6: three land, three would pass frame 499 and are dropped.
  expected = in;
  // Stretching 3 frames to 6 takes the source i * 3 / 6, which is i / 2: frames 497, 497 and 498.
  // Frame 499 would have been copied to 501 and 502, past the end, so it is lost.
  for (int i = 0; i < 3; ++i) SetCell(expected[0], 497 + i, MarkedCell(0, 497 + i / 2));
  ExpectEdit({"--resample", "6", "--track", "1", "--frames", "498-500"}, expected, waits, 200, 200);
}

TEST_F(CliEdit, HelpExplainsTheOneFrameBlock) {
  const RunResult r = Edit({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--frames A-A"), std::string::npos);
  EXPECT_NE(r.out.find("--resample N --track T --frames A-B"), std::string::npos);
}

TEST_F(CliEdit, BadArgumentsAndFilesWriteNothing) {
  WriteScore("in.pkd", Score{}, FrameWaits{}, 200, 100);
  std::vector<std::uint8_t> shortFile = EncodeScoreFile(Score{}, FrameWaits{}, 200, 100);
  // One byte short of the fixed size, while the next file has the right size and one altered byte
  // at offset 9. The two are thus refused for different reasons, length and content.
  shortFile.resize(kScoreFileSize - 1);
  WriteFileAtomically(Path("short.pkd"), shortFile);
  std::vector<std::uint8_t> badMagic = EncodeScoreFile(Score{}, FrameWaits{}, 200, 100);
  badMagic[9] = '2';
  WriteFileAtomically(Path("magic.pkd"), badMagic);
  const std::string in = Path("in.pkd");
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Typed frames run from 1 to 500 and tracks from 1 to 5, so 0, 501 and 6 are the nearest values
  // outside. OUT stands for the output path, which is filled in for each run below.
  const Case cases[] = {
      {{in, "-o", "OUT"}, "one operation"},
      {{in, "-o", "OUT", "--flip-lr", "--flip-ud"}, "only one operation"},
      {{in, "-o", "OUT", "--scale", "19"}, "--scale"},
      {{in, "-o", "OUT", "--scale", "301"}, "--scale"},
      {{in, "-o", "OUT", "--scale", "50", "--frames", "1-2"}, "whole score"},
      {{in, "-o", "OUT", "--flip-lr", "--frames", "5-3"}, "ends before it starts"},
      {{in, "-o", "OUT", "--flip-lr", "--frames", "0-500"}, "--frames start"},
      {{in, "-o", "OUT", "--flip-lr", "--frames", "1-501"}, "--frames end"},
      {{in, "-o", "OUT", "--flip-lr", "--frames", "7"}, "A-B"},
      {{in, "-o", "OUT", "--flip-lr", "--tracks", "0-5"}, "--tracks start"},
      {{in, "-o", "OUT", "--flip-lr", "--tracks", "1-6"}, "--tracks end"},
      {{in, "-o", "OUT", "--resample", "3", "--track", "0", "--frames", "1-5"}, "--track"},
      {{in, "-o", "OUT", "--flip-lr", "--track", "1"}, "--track goes with --resample"},
      {{in, "-o", "OUT", "--resample", "3", "--frames", "1-5"}, "--track"},
      {{in, "-o", "OUT", "--resample", "3", "--track", "1"}, "--frames"},
      {{in, "-o", "OUT", "--resample", "0", "--track", "1", "--frames", "1-5"}, "--resample"},
      {{in, "-o", "OUT", "--rotate-left", "--bogus"}, "--bogus"},
      {{in, "--flip-lr"}, "-o"},
      {{Path("missing.pkd"), "-o", "OUT", "--flip-lr"}, "missing.pkd"},
      {{Path("short.pkd"), "-o", "OUT", "--flip-lr"}, "short.pkd"},
      {{Path("magic.pkd"), "-o", "OUT", "--flip-lr"}, "magic.pkd"},
  };
  // An output file that exists already keeps its content when the edit fails.
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  WriteFileAtomically(Path("kept.pkd"), old);
  for (const Case& c : cases) {
    // Runs each case twice, once with an output path that does not exist and once with one that
    // does, because a failed edit must neither create a file nor touch an old one.
    for (const char* target : {"new.pkd", "kept.pkd"}) {
      std::vector<std::string> args = c.args;
      for (std::string& a : args) {
        // Replaces the argument only where it is OUT as a whole. The case without -o has none and
        // runs the same both times.
        if (a == "OUT") a = Path(target);
      }
      const RunResult r = Edit(args);
      SCOPED_TRACE(args.back());
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
      // One line on stderr, nothing on stdout.
      ASSERT_FALSE(r.err.empty());
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(fs::exists(Path("new.pkd")));
      EXPECT_EQ(ReadWholeFile(Path("kept.pkd")), old);
    }
  }
}

}  // namespace
}  // namespace pirukado
