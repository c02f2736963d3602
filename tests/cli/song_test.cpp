// pirukado-cli song and info on score files that store pictures and a song, and the
// exports drawing over the stored pictures.

#include <gtest/gtest.h>

#include <random>

#include "core/io/score_file.h"
#include "support/cli_run.h"
#include "support/test_songs.h"

namespace pirukado {
namespace {

using testing::CliResult;
using testing::FileText;
using testing::ReadWithQt;
using testing::RunCli;
using testing::TempDir;

// Runs the batch tool on score files that carry a song or pictures behind the score itself, and
// checks that block through the written bytes, the info command and the exported images. Most
// tests chain commands, each reading the file the one before wrote, so a failed step is asserted
// before its output is used. The scores have no drawn cells, so a correct export is exactly its
// background, and Stripes supplies one that can be compared pixel by pixel.
Image Stripes(int width, int height) {
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // At the 20 x 16 used here the largest values are 19 * 11 = 209 and 15 * 17 = 255, so
      // nothing wraps in a byte and no two pixels are alike.
      picture.Row(y)[x] = RGB(std::uint8_t(x * 11), std::uint8_t(y * 17), 0x80);
    }
  }
  return picture;
}

// A 4-second mono WAV with one click: 44 bytes of header and 64,000 of samples.
std::string WriteSongFile(const TempDir& dir) {
  const std::string path = dir.File("clicks.wav");
  WriteFileAtomically(path, test::ClickWav(8000, 1, 4.0, {0.5}));
  return path;
}

// An empty score over a striped 20 x 16 background, saved plain.
std::string WritePlainScore(const TempDir& dir) {
  Document doc;
  doc.background = Stripes(20, 16);
  const std::string path = dir.File("plain.pkd");
  SaveScoreFile(path, doc, ScoreSaveContent::PlainScore);
  return path;
}

// The search goes by length and does not stop at a zero byte, so it works on whole binary files as
// well as on printed text.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CliSong, SetStoresTheSongByteForByteAfterTheUnchangedScoreAndRemoveGivesThePlainScore) {
  TempDir dir;
  const std::string plain = WritePlainScore(dir);
  const std::string song = WriteSongFile(dir);
  // The offset is negative on purpose: "-1.25" must be taken as the value of --offset and not as
  // another option.
  CliResult r = RunCli(dir, {"song", plain, "--set", song, "--offset", "-1.25", "--volume", "80",
                             "-o", dir.File("song.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string withSong = FileText(dir.File("song.pkd"));
  const std::string plainBytes = FileText(plain);
  // The file must be larger than score and song together, since the song's name, offset and volume
  // are stored as well; info below reads them back from this file alone.
  ASSERT_GT(withSong.size(), kScoreFileSize + 64'044);
  EXPECT_EQ(withSong.substr(0, kScoreFileSize), plainBytes);
  EXPECT_TRUE(Contains(withSong.substr(kScoreFileSize), FileText(song)));

  r = RunCli(dir, {"info", dir.File("song.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out,
                       "song: clicks.wav\n"
                       "song bytes: 64044\n"
                       "song offset: -1.250 s\n"
                       "song volume: 80%\n"
                       "song beat: none\n"))
      << r.out;

  // Without --set the song already in the file stays, and so does its offset; only the volume
  // changes.
  r = RunCli(dir, {"song", dir.File("song.pkd"), "--volume", "120", "-o", dir.File("louder.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunCli(dir, {"info", dir.File("louder.pkd")});
  EXPECT_TRUE(Contains(r.out, "song offset: -1.250 s\nsong volume: 120%\n")) << r.out;

  r = RunCli(dir, {"song", dir.File("louder.pkd"), "--remove", "-o", dir.File("none.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Removing the song must leave no empty block behind: the result equals the score that never had
  // one, byte for byte.
  EXPECT_EQ(FileText(dir.File("none.pkd")), plainBytes);
}

TEST(CliSong, RefusesBadArgumentsAndFilesWritingNothing) {
  TempDir dir;
  const std::string plain = WritePlainScore(dir);
  WriteFileAtomically(dir.File("empty.mp3"), std::vector<std::uint8_t>{});
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // An empty song file and a missing one are refused with different messages. The volume has to be
  // as high as 201 to be refused, since 120 is accepted above. "--offset 2" is a good value, but
  // this plain score has no song to apply it to.
  const Case cases[] = {
      {{"--set", dir.File("empty.mp3")}, "is empty"},
      {{"--set", dir.File("missing.mp3")}, "missing.mp3"},
      {{"--volume", "201"}, "--volume"},
      {{"--offset", "1e9"}, "--offset"},
      {{"--offset", "2"}, "has no song"},
      {{"--remove", "--volume", "50"}, "--remove"},
      {{}, "give --set"},
  };
  for (const Case& c : cases) {
    // Score and output are valid in each case, so only the added arguments can cause the refusal.
    std::vector<std::string> args = {"song", plain, "-o", dir.File("out.pkd")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.pkd"))) << c.says;
  }
}

// A score with all three pictures but no song. GoogleTest builds a new fixture for each test, so
// each one gets its own folder and its own full.pkd.
class CliStoredPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Document doc;
    doc.background = Stripes(20, 16);
    doc.penPicture = Image(3, 3, RGB(0, 0, 255));
    doc.mask = Image(20, 16, RGB(1, 2, 3));
    score_ = dir_.File("full.pkd");
    // Saved without PlainScore, so the pictures go into the file along with the score.
    SaveScoreFile(score_, doc);
  }
  TempDir dir_;
  std::string score_;
};

TEST_F(CliStoredPictures, InfoListsThePicturesAndTheirSizes) {
  const CliResult r = RunCli(dir_, {"info", score_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out,
                       "background picture: 20 x 16\n"
                       "pen picture: 3 x 3\n"
                       "mask: 20 x 16\n"
                       "song: none\n"))
      << r.out;
  EXPECT_FALSE(Contains(r.out, "left out"));
}

TEST_F(CliStoredPictures, ExportsDrawOverTheStoredBackgroundUnlessOneIsGiven) {
  CliResult r = RunCli(dir_, {"render", score_, "-o", dir_.File("shown.bmp")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWithQt(dir_.File("shown.bmp")), Stripes(20, 16));

  r = RunCli(dir_, {"frames", score_, "-o", dir_.File("frames")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWithQt(dir_.File("frames/frame_001.png"), "png"), Stripes(20, 16));

  // A background given on the command line wins over the stored one.
  r = RunCli(dir_, {"render", score_, "-o", dir_.File("white.bmp"), "--background",
                    dir_.File("blank.bmp")});
  EXPECT_EQ(r.status, 2);
  r = RunCli(dir_, {"contour", dir_.File("shown.bmp"), "--white", "-o", dir_.File("other.bmp")});
  ASSERT_EQ(r.status, 0) << r.err;
  const Image other = ReadWithQt(dir_.File("other.bmp"));
  // If the contour picture equalled the stored background, the last check could not tell which of
  // the two was drawn.
  ASSERT_NE(other, Stripes(20, 16));
  r = RunCli(dir_, {"render", score_, "-o", dir_.File("given.bmp"), "--background",
                    dir_.File("other.bmp")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWithQt(dir_.File("given.bmp")), other);
}

TEST_F(CliStoredPictures, DamagedBlockStillExportsTheScoreAndSaysWhatWasLeftOut) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(score_);
  // The mask is the last thing in the file, so losing 30 bytes damages it and leaves the score and
  // the background before it whole.
  bytes.resize(bytes.size() - 30);  // cuts into the mask
  const std::string cut = dir_.File("cut.pkd");
  WriteFileAtomically(cut, bytes);
  const CliResult r = RunCli(dir_, {"render", cut, "-o", dir_.File("shown.bmp")});
  // A damaged picture is only a warning: the export succeeds and the reason goes to standard
  // error.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "pirukado-cli: The score was loaded, but the mask was left out: the file is cut "
            "short.\n");
  EXPECT_EQ(ReadWithQt(dir_.File("shown.bmp")), Stripes(20, 16));
}

TEST_F(CliStoredPictures, EditKeepsTheBlockAndPlainWritesTodaysScore) {
  CliResult r = RunCli(dir_, {"edit", score_, "--flip-lr", "-o", dir_.File("flipped.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunCli(dir_, {"info", dir_.File("flipped.pkd")});
  EXPECT_TRUE(Contains(r.out, "background picture: 20 x 16\npen picture: 3 x 3\n")) << r.out;

  // Scaling has to take the stored background along, or it would no longer fit the picture: 20 x
  // 16 at 200 percent is 40 x 32.
  r = RunCli(dir_, {"edit", score_, "--scale", "200", "-o", dir_.File("big.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunCli(dir_, {"info", dir_.File("big.pkd")});
  EXPECT_TRUE(Contains(r.out, "picture: 40 x 32\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "background picture: 40 x 32\n")) << r.out;

  r = RunCli(dir_, {"edit", score_, "--plain", "-o", dir_.File("plain.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string plain = FileText(dir_.File("plain.pkd"));
  EXPECT_EQ(plain.size(), kScoreFileSize);
  // Leaving out the pictures must not alter the score: the plain file is the first kScoreFileSize
  // bytes of the full one.
  EXPECT_EQ(plain, FileText(score_).substr(0, kScoreFileSize));
}

}  // namespace
}  // namespace pirukado
