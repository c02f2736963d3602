// The batch command `pirukado-cli meta`, run as a separate program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/io/atomic_file.h"
#include "core/io/score_file.h"
#include "support/cli_process.h"
#include "support/metafile_check.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using Result = testing::CliResult;

// Runs the meta command as its own program on a small score and judges it by exit status, printed
// text and the EMF or WMF file it writes. SetUp gives each test a new folder with score.pkd in it,
// Path names files there and Run starts the command. A written metafile is walked record by
// record, then read by an outside library too. Refused runs must end with status 2 and must
// neither create the output nor change one that is already there.
class CliMetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pirukado_cli_meta_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off can leave its folder behind, and an old output file would then
    // hide a failed export.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Document doc;
    doc.background = Image(80, 50);
    // The rectangle from (5, 5) to (30, 30) at frame 0 encloses (10, 10), the seed of the fill at
    // frame 1, so the fill has an outline around it.
    SetCell(doc.score[0], 0, Cell{{5, 5}, RGB(255, 0, 0), RGB(0, 255, 0), 2, 1, 5, {5, 5, 30, 30}});
    SetCell(doc.score[1], 1, Cell{{10, 10}, 0, RGB(0, 0, 255), 1, 1, 2, {}});  // a Fill
    SetCell(doc.score[2], 2, Cell{{40, 10}, RGB(0, 0, 255), 0, 3, 1, 0, {}});
    SetCell(doc.score[2], 3, Cell{{60, 40}, RGB(0, 0, 255), 0, 3, 1, 0, {}});
    SaveScoreFile(Path("score.pkd"), doc);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  Result Run(const std::string& args) { return testing::RunCliLine("meta " + args, dir_.string()); }

  fs::path dir_;
};

TEST_F(CliMetaTest, HelpNamesTheOptions) {
  const Result r = Run("--help");
  // Asking for help counts as success even with no score and no -o, and the text goes to standard
  // output.
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, StartsWith("Usage: pirukado-cli meta SCORE.pkd -o OUT.emf|OUT.wmf"));
  EXPECT_THAT(r.out, HasSubstr("--fills"));
  EXPECT_THAT(r.out, HasSubstr("--background-fill"));
  EXPECT_THAT(r.err, IsEmpty());
}

TEST_F(CliMetaTest, WritesAnEnhancedMetafile) {
  const Result r = Run(Path("score.pkd") + " -o " + Path("out.emf"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, IsEmpty());
  const auto bytes = ReadWholeFile(Path("out.emf"));
  const test::MetaWalk walk = test::WalkEmf(bytes);
  EXPECT_THAT(walk.problems, IsEmpty());
  // EMF bounds include their last pixel, so a picture 80 wide ends at 79.
  EXPECT_EQ(walk.records[0].i32(16), 79);  // the score's picture size at scale 1
  EXPECT_EQ(walk.OfType(53).size(), 0u) << "no flood fill without --fills";
  EXPECT_TRUE(test::ConvertWithLibemf2svg(bytes).has_value());
}

TEST_F(CliMetaTest, WritesAPlaceableWmfWithFillsAndBackground) {
  const Result r =
      Run("--fills -o " + Path("OUT.WMF") + " --background-fill '#102030' " + Path("score.pkd"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto bytes = ReadWholeFile(Path("OUT.WMF"));
  const test::MetaWalk walk = test::WalkWmf(bytes);
  EXPECT_THAT(walk.problems, IsEmpty());
  // The background rectangle first, over the whole picture at scale 10, in the colour given.
  const auto rects = walk.OfType(0x041B);
  // The second rectangle comes from the score. WMF stores the corners in reverse, bottom and right
  // before top and left, so 80 x 50 at scale 10 reads 500, 800, 0, 0.
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(
      std::vector<int>({rects[0].i16(6), rects[0].i16(8), rects[0].i16(10), rects[0].i16(12)}),
      (std::vector<int>{500, 800, 0, 0}));
  EXPECT_EQ(walk.OfType(0x02FC).at(0).u32(8), RGB(0x10, 0x20, 0x30));
  const auto flood = walk.OfType(0x0548);
  ASSERT_EQ(flood.size(), 1u);
  EXPECT_EQ(flood[0].i16(14), 100);  // x of the seed (10, 10) at scale 10
  const auto raster = test::RenderWithLibwmf(bytes);
  ASSERT_TRUE(raster.has_value());
  EXPECT_EQ(raster->width, 800);
  // This is (70, 45) in the score, clear of the rectangle and of the cells' points, so a fill that
  // ran out of its outline would show here.
  EXPECT_EQ(raster->At(700, 450), 0x102030u);  // background
}

TEST_F(CliMetaTest, BadInputGivesOneLineStatusTwoAndNoFile) {
  std::ofstream(Path("bad.pkd")) << "not a score";
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {Path("score.pkd"), "-o"},
      {"-o " + Path("x.emf"), "expected 1 file argument"},
      {Path("score.pkd") + " -o " + Path("x.emf") + " --frobnicate", "--frobnicate"},
      {Path("score.pkd") + " -o " + Path("x.emf") + " --background-fill red", "#RRGGBB"},
      {Path("missing.pkd") + " -o " + Path("x.emf"), "missing.pkd"},
      {Path("bad.pkd") + " -o " + Path("x.emf"), "is not a pirukado score file"},
      {Path("score.pkd") + " -o " + Path("no/such/dir/x.emf"), "x.emf"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_THAT(r.err, StartsWith("pirukado-cli meta: ")) << c.args;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // No case may create x.emf, so one left by an earlier case would fail the later ones too.
    EXPECT_FALSE(fs::exists(Path("x.emf"))) << c.args;
  }
}

TEST_F(CliMetaTest, TooLargeForWmfKeepsTheOldFile) {
  Document doc;
  // At scale 10 the width becomes 40000, more than the 32767 a signed 16-bit coordinate can hold.
  doc.background = Image(4000, 30);
  SaveScoreFile(Path("wide.pkd"), doc);
  std::ofstream(Path("keep.wmf")) << "old";
  const Result r = Run(Path("wide.pkd") + " -o " + Path("keep.wmf"));
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("16-bit"));
  EXPECT_EQ(testing::SlurpText(Path("keep.wmf")), "old");
}

}  // namespace
}  // namespace pirukado
