/*
 * Tests the optional block that follows the fixed-size score in a file and carries pictures and a
 * song. One sample document is encoded, sometimes damaged on purpose, and read back; the checks
 * compare the restored parts and the note that tells what was left out. The helpers walk the chunk
 * layout on their own, so damage can be aimed at a chosen chunk without help from the reader under
 * test. The last tests cover the PNG decoder that stored pictures rely on.
 */
#include "core/io/score_extension.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/export/png_encoder.h"
#include "core/io/atomic_file.h"
#include "core/io/png_decoder.h"
#include "core/io/score_file.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;

// The same seed gives the same pixels on every platform, because the standard fixes the output of
// mt19937. Noise also makes a shifted row or a swapped picture show up as a mismatch, which a flat
// colour would hide.
Image NoisePicture(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    // The mask keeps the three colour bytes and clears the top one, so pixels can be compared
    // whole with values built by RGB().
    for (int x = 0; x < width; ++x) picture.Row(y)[x] = rng() & 0xFFFFFF;
  }
  return picture;
}

std::vector<std::uint8_t> SongBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = std::uint8_t(rng());
  return bytes;
}

// A document with every part the block holds, each unlike the others.
Document FullDocument() {
  // The background and the mask share the size 37 x 23 and differ only by seed, so a mix-up of the
  // two is caught by their pixels and not by their size. The song has a negative offset and a name
  // outside ASCII, to cover signed numbers and multi-byte text.
  Document doc;
  doc.score[1].used[3] = 1;
  doc.score[1].points[3] = {12, 34};
  doc.frameWaits[3] = 40;
  doc.background = NoisePicture(37, 23, 1);
  doc.penPicture = NoisePicture(9, 11, 2);
  doc.mask = NoisePicture(37, 23, 3);
  doc.song.bytes = SongBytes(100'003, 4);
  doc.song.name = "clicks ü.ogg";
  doc.song.offsetMs = -1250;
  doc.song.volumePercent = 175;
  doc.song.beatsPerMinute = 121.5;
  doc.song.beatOffsetMs = 333;
  return doc;
}

// Reads n little-endian bytes, n being at most 8. The caller must make sure that at + n lies
// inside the buffer, as nothing is checked here.
std::uint64_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= std::uint64_t(b[at + i]) << (8 * i);
  return v;
}

// Where each chunk of a block starts, by type, read with the layout as documented.
std::vector<std::pair<std::string, std::size_t>> Chunks(const std::vector<std::uint8_t>& block) {
  std::vector<std::pair<std::string, std::size_t>> out;
  std::size_t at = kScoreExtensionHeaderSize;
  // The 12 bytes are the type (4) and the data length (8), which must both be present before the
  // length is read.
  while (at + 12 <= block.size()) {
    out.emplace_back(std::string(block.begin() + at, block.begin() + at + 4), at);
    // Steps over type and length, the data, and the 4-byte CRC. A chunk with 3 bytes of data takes
    // 12 + 3 + 4 = 19 bytes.
    at += 12 + Le(block, at + 4, 8) + 4;
  }
  return out;
}

// Gives the offset of the first chunk of this type, counted from the start of the block. The block
// must still be intact up to that chunk, so callers look it up before they cut or change anything.
std::size_t ChunkAt(const std::vector<std::uint8_t>& block, const std::string& type) {
  for (auto& [name, at] : Chunks(block)) {
    if (name == type) return at;
  }
  // ADD_FAILURE is used because the fatal macros return without a value and do not compile in a
  // function that returns one. The test is marked as failed but runs on with offset 0.
  ADD_FAILURE() << "no chunk " << type;
  return 0;
}

// Gives each test its own directory, made before the test and removed with its contents
// afterwards. The process id in the name keeps test processes that run at the same time apart.
class ScoreFileBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pirukado_block_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ScoreFileBlock, SaveThenLoadGivesBackPicturesPixelForPixelAndSongByteForByte) {
  const Document saved = FullDocument();
  SaveScoreFile(Path("full.pkd"), saved);
  Document loaded;
  const ScoreFileNote note = LoadScoreFile(Path("full.pkd"), loaded);
  EXPECT_FALSE(note.Any()) << EnglishText(note);
  EXPECT_TRUE(loaded.score == saved.score);
  EXPECT_EQ(loaded.frameWaits, saved.frameWaits);
  EXPECT_EQ(loaded.background, saved.background);
  EXPECT_EQ(loaded.penPicture, saved.penPicture);
  EXPECT_EQ(loaded.mask, saved.mask);
  EXPECT_TRUE(loaded.song == saved.song);
  // The bytes are compared on their own as well, so this check does not depend on what the
  // comparison of two songs covers.
  EXPECT_TRUE(std::equal(loaded.song.bytes.begin(), loaded.song.bytes.end(),
                         saved.song.bytes.begin(), saved.song.bytes.end()));
}

// A file with a long song is read piece by piece: the progress climbs to the whole file,
// the song comes back byte for byte, and a stop on the way gives nothing back.
TEST_F(ScoreFileBlock, ReadingALongSongShowsProgressAndCanStop) {
  Document saved = FullDocument();
  saved.song.bytes = SongBytes(20'000'003, 5);
  SaveScoreFile(Path("long.pkd"), saved);
  std::vector<double> seen;
  const std::optional<LoadedScoreFile> read =
      ReadScoreFileUnlessStopped(Path("long.pkd"), [&](double done) {
        seen.push_back(done);
        return true;
      });
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->note.Any());
  ASSERT_TRUE(read->extras.song.Present());
  EXPECT_TRUE(std::equal(read->extras.song.bytes.begin(), read->extras.song.bytes.end(),
                         saved.song.bytes.begin(), saved.song.bytes.end()));
  // Three or more reports show that the file is not read in one go. Equal neighbours are allowed
  // by is_sorted; only a step back fails.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_DOUBLE_EQ(seen.back(), 1.0);

  int calls = 0;
  EXPECT_FALSE(ReadScoreFileUnlessStopped(Path("long.pkd"), [&](double) {
                 // The first call returns true and the second false. The count must then stay at
                 // 2: after a refusal the reader may not ask again.
                 return ++calls < 2;
               }).has_value());
  EXPECT_EQ(calls, 2);
}

TEST_F(ScoreFileBlock, FirstBytesArePlainSaveAndPlainSaveIsTodaysScore) {
  const Document doc = FullDocument();
  SaveScoreFile(Path("full.pkd"), doc);
  SaveScoreFile(Path("plain.pkd"), doc, ScoreSaveContent::PlainScore);
  const auto full = ReadWholeFile(Path("full.pkd"));
  const auto plain = ReadWholeFile(Path("plain.pkd"));
  ASSERT_EQ(plain.size(), kScoreFileSize);
  EXPECT_EQ(plain, EncodeScoreFile(doc.score, doc.frameWaits, 37, 23));
  ASSERT_GT(full.size(), kScoreFileSize);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), full.begin()));

  // The reader of older versions takes the fixed size and ignores the rest.
  const ScoreFileContent old = DecodeScoreFile(full);
  EXPECT_TRUE(old.score == doc.score);
  EXPECT_EQ(old.width, 37);

  // A plain score loads with a white picture and no song, as it always did.
  Document loaded = FullDocument();
  // The target starts out full, so the checks below prove that loading replaces the old background
  // and removes the old song, not merely that it leaves empty fields empty.
  EXPECT_FALSE(LoadScoreFile(Path("plain.pkd"), loaded).Any());
  EXPECT_EQ(loaded.background, Image(37, 23, kWhite));
  EXPECT_FALSE(loaded.song.Present());
  EXPECT_EQ(loaded.penPicture, doc.penPicture);  // a setting the plain file does not hold
}

// The stored pictures are PNG files that an independent reader (libpng) reads to the same
// pixels.
TEST_F(ScoreFileBlock, StoredPicturesAreCleanPngs) {
  const Document doc = FullDocument();
  std::vector<std::uint8_t> block =
      EncodeScoreExtension({doc.background, doc.penPicture, doc.mask, doc.song});
  const std::size_t at = ChunkAt(block, "PENP");
  // The length sits 4 bytes into the chunk, after the type, and the PNG data starts 12 bytes in.
  const std::size_t length = Le(block, at + 4, 8);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, &block[at + 12], length));
  // The format is set between the two libpng calls: the first fills in the size, and the second
  // converts to the format asked for. The row stride of 0 below means tightly packed rows, which
  // the index (y * width + x) * 3 relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(int(image.width), doc.penPicture->Width());
  for (int y = 0; y < doc.penPicture->Height(); ++y) {
    for (int x = 0; x < doc.penPicture->Width(); ++x) {
      const std::uint8_t* p = &rgb[(std::size_t(y) * image.width + x) * 3];
      ASSERT_EQ(RGB(p[0], p[1], p[2]), doc.penPicture->Pixel(x, y)) << x << "," << y;
    }
  }
}

// One way to harm a block, with the note the reader must give for it. The function is a plain
// pointer, so the lambdas in the table cannot capture anything.
struct Damage {
  const char* name;
  // Changes the block; returns nothing.
  void (*apply)(std::vector<std::uint8_t>& block);
  // Bits of the kStored... parts that must be missing and named in the note.
  unsigned leftOut;
  // True when the header cannot be read, so the reader cannot tell which parts there were; leftOut
  // is then 0.
  bool unknownParts;
  LeftOutReason reason;
};

// Flips one bit in the data of a chunk, counted from the first data byte. Type and length stay
// intact, so the reader can still step over the chunk: a damaged mask costs the mask but not the
// song after it.
void FlipIn(std::vector<std::uint8_t>& block, const char* type, std::size_t into) {
  block[ChunkAt(block, type) + 12 + into] ^= 0x40;
}

// A cut loses everything from the cut onward, so the cut in the pen picture also takes the mask
// and the song, while the background before it survives. Losing only the end chunk costs no part
// and gives no note. Setting byte 10 of the song chunk changes the length field (bytes 4 to 11) to
// a number far larger than the file, which counts as cut short.
const Damage kDamages[] = {
    {"song data fails its CRC", [](auto& b) { FlipIn(b, "SONG", 5000); }, kStoredSong, false,
     LeftOutReason::Damaged},
    {"song info fails its CRC", [](auto& b) { FlipIn(b, "SGNF", 2); }, kStoredSong, false,
     LeftOutReason::Damaged},
    {"mask fails its CRC", [](auto& b) { FlipIn(b, "MASK", 20); }, kStoredMask, false,
     LeftOutReason::Damaged},
    {"cut inside the song", [](auto& b) { b.resize(ChunkAt(b, "SONG") + 40); }, kStoredSong, false,
     LeftOutReason::CutShort},
    {"cut inside the pen picture", [](auto& b) { b.resize(ChunkAt(b, "PENP") + 30); },
     kStoredPenPicture | kStoredMask | kStoredSong, false, LeftOutReason::CutShort},
    {"cut inside the header", [](auto& b) { b.resize(11); }, 0, true, LeftOutReason::CutShort},
    {"header fails its CRC", [](auto& b) { b[13] ^= 1; }, 0, true, LeftOutReason::BadHeader},
    {"a newer major version",
     [](auto& b) {
       b[8] = 2;
       // The header CRC covers the first 16 bytes and is stored little-endian in the next 4. It is
       // made anew here, since otherwise the reader would report a bad header and not a newer
       // version.
       const std::uint32_t crc = std::uint32_t(crc32(crc32(0, nullptr, 0), b.data(), 16));
       for (int i = 0; i < 4; ++i) b[16 + i] = std::uint8_t(crc >> (8 * i));
     },
     kAllStoredParts, false, LeftOutReason::NewerVersion},
    {"end chunk lost", [](auto& b) { b.resize(b.size() - 16); }, 0, false, LeftOutReason::None},
    {"song length beyond the file", [](auto& b) { b[ChunkAt(b, "SONG") + 10] = 0x7F; }, kStoredSong,
     false, LeftOutReason::CutShort},
};

class BlockDamage : public ::testing::TestWithParam<Damage> {};

// Whatever happens to the block, the score loads, the parts before the damage come back
// whole, and the note names exactly the parts that did not.
TEST_P(BlockDamage, ScoreLoadsAndNoteNamesWhatWasLeftOut) {
  const Damage& d = GetParam();
  const Document saved = FullDocument();
  std::vector<std::uint8_t> file = EncodeScoreFile(
      saved.score, saved.frameWaits, saved.background.Width(), saved.background.Height());
  std::vector<std::uint8_t> block =
      EncodeScoreExtension({saved.background, saved.penPicture, saved.mask, saved.song});
  d.apply(block);
  // The block goes directly behind the fixed-size score, with nothing in between.
  file.insert(file.end(), block.begin(), block.end());

  const LoadedScoreFile loaded = DecodeScoreFileWithExtras(file);
  EXPECT_TRUE(loaded.plain.score == saved.score);
  EXPECT_EQ(loaded.note.leftOut, d.leftOut) << EnglishText(loaded.note);
  EXPECT_EQ(loaded.note.unknownParts, d.unknownParts);
  EXPECT_EQ(loaded.note.reason, d.reason);
  const unsigned restored = loaded.extras.Parts();
  if (!d.unknownParts) {
    EXPECT_EQ(restored & d.leftOut, 0u);
    if (d.reason != LeftOutReason::NewerVersion) {
      // Together the two sets must cover all parts, so nothing can vanish without being named. For
      // the cut in the pen picture, the background is restored and the other three are left out.
      EXPECT_EQ(restored | d.leftOut, kAllStoredParts);
    }
  } else {
    EXPECT_EQ(restored, 0u);
  }
  if (restored & kStoredBackground) {
    EXPECT_EQ(loaded.extras.background, saved.background);
  }
  if (restored & kStoredSong) {
    EXPECT_TRUE(loaded.extras.song == saved.song);
  }
  if (loaded.note.Any()) {
    const std::string text = EnglishText(loaded.note);
    EXPECT_EQ(text.find("The score was loaded, but "), 0u) << text;
    EXPECT_EQ(text.back(), '.');
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockDamage, ::testing::ValuesIn(kDamages), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n) {
    // Test names may hold only letters, digits and underscores, so "cut inside the song" becomes
    // "cut_inside_the_song". Names in the table must stay distinct after this change. The cast
    // matters because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
});

TEST(ScoreFileBlockReader, UnknownChunksAreSkipped) {
  const Document saved = FullDocument();
  std::vector<std::uint8_t> block =
      EncodeScoreExtension({saved.background, std::nullopt, std::nullopt, saved.song});
  // A chunk a later version might add, placed before the song, with a good CRC.
  std::vector<std::uint8_t> chunk = {'Z', 'Z', 'Z', 'Z', 3, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9};
  // The CRC covers type, length and data together, here 15 bytes.
  const std::uint32_t crc = std::uint32_t(crc32(crc32(0, nullptr, 0), chunk.data(), chunk.size()));
  for (int i = 0; i < 4; ++i) chunk.push_back(std::uint8_t(crc >> (8 * i)));
  // The reader must move on by exactly 19 bytes to land on the song info again; a wrong step would
  // lose the song.
  block.insert(block.begin() + std::ptrdiff_t(ChunkAt(block, "SGNF")), chunk.begin(), chunk.end());

  ScoreFileNote note;
  const ScoreExtras extras = DecodeScoreExtension(block, 37, 23, note);
  EXPECT_FALSE(note.Any()) << EnglishText(note);
  EXPECT_EQ(extras.background, saved.background);
  EXPECT_TRUE(extras.song == saved.song);
}

// A tail that does not begin like a block is no damage, so no note is given. The header cut to 11
// bytes in the table above differs: its start is still recognised and reported as cut short.
TEST(ScoreFileBlockReader, ForeignTailIsIgnoredAsOlderVersionsDo) {
  ScoreFileNote note;
  const std::vector<std::uint8_t> tail = {'h', 'e', 'l', 'l', 'o', 0, 1, 2};
  EXPECT_EQ(DecodeScoreExtension(tail, 10, 10, note).Parts(), 0u);
  EXPECT_FALSE(note.Any());
}

TEST(ScoreFileBlockReader, BackgroundOfAnotherSizeThanTheScoreIsLeftOut) {
  const Document saved = FullDocument();
  const std::vector<std::uint8_t> block =
      EncodeScoreExtension({saved.background, std::nullopt, std::nullopt, Song{}});
  ScoreFileNote note;
  // The block itself is undamaged, but the score is said to be 38 wide and the picture is 37, so
  // the picture is refused despite its good CRC.
  const ScoreExtras extras = DecodeScoreExtension(block, 38, 23, note);
  EXPECT_FALSE(extras.background);
  EXPECT_EQ(note.leftOut, kStoredBackground);
  EXPECT_EQ(note.reason, LeftOutReason::PictureFailed);
}

// The wording follows the parts: two are joined by "and" with "were", one takes "was", and unknown
// parts are described as a group. An empty note gives an empty text.
TEST(ScoreFileNoteText, NamesThePartsInOneSentence) {
  EXPECT_EQ(EnglishText(ScoreFileNote{kStoredMask | kStoredSong, false, LeftOutReason::Damaged}),
            "The score was loaded, but the mask and the song were left out: that part of the "
            "file is damaged.");
  EXPECT_EQ(EnglishText(ScoreFileNote{0, true, LeftOutReason::CutShort}),
            "The score was loaded, but the pictures and the song stored after it were left "
            "out: the file is cut short.");
  EXPECT_EQ(EnglishText(ScoreFileNote{kStoredSong, false, LeftOutReason::CutShort}),
            "The score was loaded, but the song was left out: the file is cut short.");
  EXPECT_EQ(EnglishText(ScoreFileNote{}), "");
}

TEST(PngDecoder, ReadsWhatTheEncoderWritesAndRefusesDamage) {
  const Image picture = NoisePicture(50, 7, 9);
  std::vector<std::uint8_t> png = EncodePng(picture);
  EXPECT_EQ(DecodePng(png), picture);

  auto damaged = png;
  // The signature (8 bytes) and the IHDR chunk (25) end at byte 33, so byte 40 is the last letter
  // of the next chunk's type, which that chunk's CRC covers.
  damaged[40] ^= 1;
  EXPECT_THROW(DecodePng(damaged), Error);
  damaged = png;
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
  // chunk before it.
  damaged.resize(png.size() - 20);
  EXPECT_THROW(DecodePng(damaged), Error);
  EXPECT_THROW(DecodePng(std::span(png).first(8)), Error);
}

TEST(PngDecoder, RefusesASizeBeyondThePictureLimitsBeforeMakingPixels) {
  // A header of 20000 x 20000 with a correct CRC and no pixel data.
  std::vector<std::uint8_t> png;
  AppendPngSignature(png);
  AppendPngChunk(png, "IHDR", PngHeaderData(20000, 20000, false));
  AppendPngChunk(png, "IEND", nullptr, 0);
  try {
    DecodePng(png, "big.png", PictureSource::ScoreFile);
    FAIL();
  } catch (const Error& e) {
    // The kind of error matters: this file also lacks pixel data, and a decoder that got as far as
    // looking for it would fail for another reason.
    EXPECT_EQ(e.Kind(), ErrorKind::PictureTooLarge);
  }
}

}  // namespace
}  // namespace pirukado
