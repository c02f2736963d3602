/*
 * Pins the score file to its byte layout, then checks the codec and the disk functions that rest
 * on it. The layout tests encode a score with its waits and read values back at fixed offsets, so
 * a field that moves is noticed even if encoder and decoder move together. The codec tests feed
 * bytes to DecodeScoreFile and tell refusals apart by the fields of the thrown error. The disk
 * tests work in a scratch folder and look at what saving and loading do to a Document.
 */
#include "core/io/score_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/io/atomic_file.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

// Joins four bytes, lowest first. Each is widened to unsigned before its shift, because a promoted
// int of 0x80 or more shifted by 24 would run into the sign bit. FE FF FF FF gives -2. The range
// is not checked, so at + 3 must lie inside b.
std::int32_t ReadI32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                      std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
}

// Every byte of every field set from a random stream, emptied cells included.
Score RandomScore(unsigned seed) {
  // The standard fixes the stream of mt19937 for a given seed, so a failing score can be made
  // again.
  std::mt19937 rng(seed);
  Score s;
  for (Track& t : s) {
    for (int f = 0; f < kFrameCount; ++f) {
      t.points[f] = {std::int32_t(rng()), std::int32_t(rng())};
      t.penColors[f] = rng();
      t.brushColors[f] = rng();
      t.penSizes[f] = std::uint8_t(rng());
      t.used[f] = std::uint8_t(rng() % 3);  // 0 leaves an emptied cell with old values
      t.modes[f] = std::uint8_t(rng());
      t.rects[f] = {std::int32_t(rng()), std::int32_t(rng()), std::int32_t(rng()),
                    std::int32_t(rng())};
    }
  }
  return s;
}

TEST(ScoreFileLayout, FreshScoreIsMagicZerosAndStartSize) {
  Document doc;
  auto bytes = EncodeScoreFile(doc.score, doc.frameWaits, 200, 200);
  ASSERT_EQ(bytes.size(), kScoreFileSize);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "pirukado11");
  for (std::size_t i = 10; i < kSizeOffset; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(ReadI32(bytes, 89510), 200);
  EXPECT_EQ(ReadI32(bytes, 89514), 200);
}

TEST(ScoreFileLayout, FieldOffsets) {
  Score s{};
  FrameWaits w{};
  s[0].used[0] = 0xAB;
  s[1].modes[0] = 0xCD;
  // The four bytes all differ, so a wrong byte order cannot pass; the -2 beside it covers the
  // sign.
  s[0].points[1] = {0x01020304, -2};
  s[4].rects[499] = {1, 2, 3, 0x7F000000};
  s[2].penColors[3] = 0x00112233;
  s[2].brushColors[3] = 0x00445566;
  s[3].penSizes[7] = 99;
  w[0] = 1000;
  w[499] = -1;
  auto b = EncodeScoreFile(s, w, 640, 480);
  EXPECT_EQ(b[4010], 0xAB);
  // A track block is 17500 bytes and modes start 9000 into it: 10 + 17500 + 9000 = 26510.
  EXPECT_EQ(b[26510], 0xCD);
  EXPECT_EQ(ReadI32(b, 10 + 8), 0x01020304);
  EXPECT_EQ(ReadI32(b, 10 + 12), -2);
  // 10 + 70000 + 9500 + 7984 + 12 = 87506, the last four bytes of the last track, right before the
  // waits at 87510.
  EXPECT_EQ(ReadI32(b, 10 + 4 * kTrackBlockSize + 9500 + 499 * 16 + 12), 0x7F000000);
  EXPECT_EQ(std::uint32_t(ReadI32(b, 10 + 2 * kTrackBlockSize + 4500 + 12)), 0x00112233u);
  EXPECT_EQ(std::uint32_t(ReadI32(b, 10 + 2 * kTrackBlockSize + 6500 + 12)), 0x00445566u);
  EXPECT_EQ(b[10 + 3 * kTrackBlockSize + 8500 + 7], 99);
  EXPECT_EQ(ReadI32(b, 87510), 1000);
  EXPECT_EQ(ReadI32(b, 87510 + 499 * 4), -1);
  EXPECT_EQ(ReadI32(b, 89510), 640);
  EXPECT_EQ(ReadI32(b, 89514), 480);
}

TEST(ScoreFileCodec, RoundTripKeepsEveryByte) {
  Score s = RandomScore(7);
  FrameWaits w;
  // Runs from -50 to 1447, so negative waits make the trip too.
  for (int f = 0; f < kFrameCount; ++f) w[f] = f * 3 - 50;
  auto bytes = EncodeScoreFile(s, w, 31, 17);
  ScoreFileContent c = DecodeScoreFile(bytes);
  EXPECT_TRUE(c.score == s);
  EXPECT_EQ(c.frameWaits, w);
  EXPECT_EQ(c.width, 31);
  EXPECT_EQ(c.height, 17);
  // Encoding the decoded content again compares raw bytes, which does not depend on how Score
  // defines equality.
  EXPECT_EQ(EncodeScoreFile(c.score, c.frameWaits, c.width, c.height), bytes);
}

TEST(ScoreFileCodec, RefusesBadFiles) {
  Document doc;
  auto good = EncodeScoreFile(doc.score, doc.frameWaits, 200, 200);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ScoreDamage damage;
  };
  std::vector<Case> cases;
  cases.push_back({"one byte short", {good.begin(), good.end() - 1}, ScoreDamage::TooShort});
  cases.push_back({"empty", {}, ScoreDamage::TooShort});
  auto upper = good;
  // Covers the eight letters; the two digits after them stay as they are.
  for (int i = 0; i < 8; ++i) upper[i] = std::uint8_t(std::toupper(upper[i]));
  cases.push_back({"magic in upper case", upper, ScoreDamage::WrongMagic});
  auto wrongDigit = good;
  wrongDigit[9] = '2';
  cases.push_back({"other version", wrongDigit, ScoreDamage::WrongMagic});
  for (auto [w, h] : {std::pair{0, 200}, {200, 0}, {-5, 10}}) {
    // The encoder has to write such sizes without complaint, or these cases could not be built.
    cases.push_back({"size without pixels", EncodeScoreFile(doc.score, doc.frameWaits, w, h),
                     ScoreDamage::BadPictureSize});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DecodeScoreFile(c.bytes, "in.pkd");
      FAIL();
    } catch (const BadScoreFile& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::BadScoreFile);
      EXPECT_EQ(e.Info().scoreDamage, c.damage);
      EXPECT_EQ(e.Info().path, "in.pkd");
      EXPECT_THAT(e.what(), ::testing::StartsWith("\"in.pkd\" is not a pirukado score file: "));
    }
  }
}

// A size over the limits, on a side or in all, is refused before the white picture is
// made, naming the score and the size, with the one sentence that gives the limits.
TEST(ScoreFileCodec, RefusesSizesOverThePictureBudget) {
  Document doc;
  // 16384 x 4097 is 67125248 pixels, one row over the budget, and 8193 x 8192 is over by 8192. The
  // last two have few pixels but a side of 16385.
  for (auto [w, h] :
       {std::pair{16384, 16384}, {16384, 4097}, {8193, 8192}, {16385, 16}, {10, 16385}}) {
    const auto bytes = EncodeScoreFile(doc.score, doc.frameWaits, w, h);
    try {
      DecodeScoreFile(bytes, "big.pkd");
      ADD_FAILURE() << w << " x " << h << " was accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::PictureTooLarge);
      EXPECT_EQ(e.Info().source, PictureSource::ScoreFile);
      EXPECT_EQ(e.Info().width, w);
      EXPECT_EQ(e.Info().height, h);
      EXPECT_THAT(e.what(), ::testing::HasSubstr("16384 pixels on a side and 67108864"));
    }
  }
  // Both come to exactly 67108864 pixels, so the limit itself is still allowed.
  for (auto [w, h] : {std::pair{8192, 8192}, {16384, 4096}}) {
    EXPECT_NO_THROW(DecodeScoreFile(EncodeScoreFile(doc.score, doc.frameWaits, w, h)));
  }
}

TEST(ScoreFileCodec, AcceptsLongerFilesAndLargestSize) {
  Document doc;
  auto bytes = EncodeScoreFile(doc.score, doc.frameWaits, 16384, 1);
  // The extra bytes show that the size is read at its fixed offset and not counted back from the
  // end.
  bytes.push_back(0x55);
  bytes.push_back(0x66);
  ScoreFileContent c = DecodeScoreFile(bytes);
  EXPECT_EQ(c.width, 16384);
  EXPECT_EQ(c.height, 1);
}

class ScoreFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("pirukado_scorefile_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ScoreFileOnDisk, SaveThenLoadGivesScoreWaitsAndWhitePicture) {
  Document a;
  a.score = RandomScore(3);
  a.frameWaits[5] = 25;
  a.background = Image(64, 48, 0x123456);
  auto path = (dir_ / "x.pkd").string();
  SaveScoreFile(path, a, ScoreSaveContent::PlainScore);
  EXPECT_EQ(fs::file_size(path), kScoreFileSize);

  Document b;
  // Set before loading, to show that LoadScoreFile leaves a mask in place.
  b.mask = Image(2, 2, 0);
  LoadScoreFile(path, b);
  EXPECT_TRUE(b.score == a.score);
  EXPECT_EQ(b.frameWaits, a.frameWaits);
  // The file holds the picture's size but not its pixels, so 0x123456 comes back as white.
  EXPECT_EQ(b.background, Image(64, 48, kWhite));
  EXPECT_TRUE(b.mask.has_value());
}

TEST_F(ScoreFileOnDisk, RefusedFileLeavesDocumentUnchanged) {
  auto path = (dir_ / "short.pkd").string();
  Document good;
  auto bytes = EncodeScoreFile(good.score, good.frameWaits, 200, 200);
  bytes.pop_back();
  WriteFileAtomically(path, bytes);

  Document doc;
  doc.score[1].used[4] = 1;
  doc.frameWaits[2] = 9;
  doc.background = Image(5, 5, 0x00FF00);
  // The document holds values unlike a fresh one, so a load that reset it before failing would
  // show against this copy.
  Document before = doc;
  EXPECT_THROW(LoadScoreFile(path, doc), BadScoreFile);
  EXPECT_TRUE(doc.score == before.score);
  EXPECT_EQ(doc.frameWaits, before.frameWaits);
  EXPECT_EQ(doc.background, before.background);
  EXPECT_THROW(LoadScoreFile((dir_ / "missing.pkd").string(), doc), Error);
}

TEST_F(ScoreFileOnDisk, FailedSaveLeavesOldFile) {
  auto path = (dir_ / "keep.pkd").string();
  Document doc;
  SaveScoreFile(path, doc);
  auto before = ReadWholeFile(path);
  // A temporary cannot be created beside a target in a folder that does not exist.
  EXPECT_THROW(SaveScoreFile((dir_ / "no" / "keep.pkd").string(), doc), Error);
  EXPECT_EQ(ReadWholeFile(path), before);
}

}  // namespace
}  // namespace pirukado
