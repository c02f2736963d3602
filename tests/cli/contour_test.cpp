// pirukado-cli contour: the mask contour filter on picture files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/io/bmp.h"
#include "core/picture/contour.h"
#include "support/cli_run.h"

namespace pirukado {
namespace {

using testing::CliResult;
using testing::PictureFromRows;
using testing::ReadWithQt;
using testing::RunCli;
using testing::TempDir;

// A grey with three equal channels. The level is narrowed to a byte, so it has to lie within 0 to
// 255.
constexpr Color Grey(int level) {
  return RGB(std::uint8_t(level), std::uint8_t(level), std::uint8_t(level));
}

// Six by five pixels. The single W at (2, 2) is the one detail away from the edge, and the R and Y
// in the bottom corners make a border that is lost or mirrored show up in the comparison.
const Image kMask = PictureFromRows({
    "KKKKKK",
    "KKKKKK",
    "KKWKKK",
    "KKKKKK",
    "RKKKKY",
});

// The expected picture is put together by hand here, not by calling the filter, so the test also
// holds the filter to its result.
TEST(CliContour, FiltersOnTheGreyBase) {
  TempDir dir;
  const std::string in = dir.File("mask.bmp");
  const std::string out = dir.File("out.bmp");
  WriteBmpFile(in, kMask);
  const CliResult r = RunCli(dir, {"contour", in, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::BmpBitsPerPixel(out), 24);
  const Image got = ReadWithQt(out);
  // Starts as grey 128 everywhere, then takes the outermost rows and columns unchanged from the
  // mask. Of the 4 by 3 pixels inside, (2, 2) becomes white and the other 11 stay grey.
  Image expected(6, 5, Grey(128));
  for (int x = 0; x < 6; ++x) {
    expected.SetPixel(x, 0, kMask.Pixel(x, 0));
    expected.SetPixel(x, 4, kMask.Pixel(x, 4));
  }
  for (int y = 0; y < 5; ++y) {
    expected.SetPixel(0, y, kMask.Pixel(0, y));
    expected.SetPixel(5, y, kMask.Pixel(5, y));
  }
  expected.SetPixel(2, 2, Grey(255));
  EXPECT_EQ(got, expected);
}

TEST(CliContour, WhiteBaseAndJpegInput) {
  TempDir dir;
  // A JPEG named like a BMP: the content decides.
  const std::string in = dir.File("photo.bmp");
  const std::string out = dir.File("out.bmp");
  const Image photo(20, 20, RGB(90, 120, 200));
  WriteJpegFile(in, photo);
  const CliResult r = RunCli(dir, {"contour", "--white", in, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected picture starts from the file as read back, because JPEG is lossy and its pixels
  // may differ from photo. The false matches --white; the grey base is the command's default.
  EXPECT_EQ(ReadWithQt(out), ExtractMaskContours(ReadPictureFile(in), false));
}

TEST(CliContour, HelpPrintsUsage) {
  TempDir dir;
  const CliResult r = RunCli(dir, {"contour", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("pirukado-cli contour PICTURE -o OUT.bmp"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--white"), std::string::npos);
}

TEST(CliContour, BadArgumentsAndFilesExitWithStatus2AndWriteNothing) {
  TempDir dir;
  const std::string good = dir.File("mask.bmp");
  WriteBmpFile(good, kMask);
  const std::string text = dir.File("notes.bmp");
  { std::ofstream(text) << "not a picture\n"; }
  // Complete in structure, but its first Huffman table claims impossible code counts: the
  // decoder's own complaint must not reach the terminal as a second line.
  const std::string damaged = dir.File("damaged.jpg");
  {
    std::vector<std::uint8_t> jpeg = EncodeJpeg(Image(16, 16, RGB(1, 2, 3)));
    // Starts after the two-byte start marker and looks for FF C4, which opens a Huffman table
    // segment. Two length bytes and one table id byte follow, so the 16 code counts lie at i + 5
    // to i + 20, which is why i + 21 has to stay below the size.
    for (std::size_t i = 2; i + 21 < jpeg.size(); ++i) {
      if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
        for (std::size_t k = 0; k < 16; ++k) jpeg[i + 5 + k] = 0xFF;
        break;
      }
    }
    WriteFileAtomically(damaged, jpeg);
  }
  const std::string out = dir.File("out.bmp");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no output", {"contour", good}, "-o is required"},
      {"no input", {"contour", "-o", out}, "expected 1 file argument"},
      {"two inputs", {"contour", good, good, "-o", out}, "expected 1 file argument"},
      {"unknown option", {"contour", good, "-o", out, "--grey"}, "unknown argument '--grey'"},
      {"missing file", {"contour", dir.File("none.bmp"), "-o", out}, "none.bmp"},
      {"text file",
       {"contour", text, "-o", out},
       "is not a picture in any format this program reads"},
      {"damaged JPEG", {"contour", damaged, "-o", out}, "is a damaged JPEG picture"},
      {"output folder missing", {"contour", good, "-o", dir.File("no/such/out.bmp")}, "out.bmp"},
  };
  // All cases share one output path, so a file written by one of them would fail that case and
  // those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Stops here on empty output, since size() - 1 would wrap around below. There the first
    // newline must also be the last character, which means exactly one line.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace pirukado
