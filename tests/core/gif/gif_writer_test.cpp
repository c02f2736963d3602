/*
 * Checks the pieces of a GIF file byte by byte, then joins them into whole files that giflib reads
 * back. Each piece is appended to one byte vector, so the order of the calls is the order in the
 * file: file header, then an image header and its LZW data for each image, then the trailer. The
 * bit depths given to the headers and to the encoder have to agree, or a decoder would read the
 * codes at the wrong width.
 */
#include "core/gif/gif_writer.h"

#include <gtest/gtest.h>

#include "core/common/error.h"
#include "core/gif/lzw.h"
#include "support/gif_decode_util.h"

namespace pirukado {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GifWriter, CommentIsTheShiftJisText) {
  // ピ ル カ ド 絵 描 き 歌 in code page 932, then "-Velumbra".
  const Bytes expected = {0x83, 0x73, 0x83, 0x8B, 0x83, 0x4A, 0x83, 0x68, 0x8A,
                          0x47, 0x95, 0x60, 0x82, 0xAB, 0x89, 0xCC, '-',  'V',
                          'e',  'l',  'u',  'm',  'b',  'r',  'a'};
  Bytes out;
  WriteGifTrailer(out);
  // 25 is the length of the sub-block: eight characters of two bytes and nine ASCII ones. The zero
  // pushed after the text ends the comment, and 0x3B ends the file.
  Bytes whole = {0x21, 0xFE, 25};
  whole.insert(whole.end(), expected.begin(), expected.end());
  whole.push_back(0x00);
  whole.push_back(0x3B);
  EXPECT_EQ(out, whole);
}

TEST(GifWriter, HeaderOfAnEightColourFileFillsTheTableWithBlack) {
  IndexedImage picture(300, 2);
  picture.SetPaletteColor(0, RGB(1, 2, 3));
  picture.SetPaletteColor(1, RGB(250, 128, 7));
  picture.SetPaletteSize(2);
  Bytes out;
  WriteGifHeader(out, picture, 3);
  // Sizes are little-endian: 300 is 0x012C, written 2C 01. In 0xA2 the top bit announces a global
  // table and the low three bits, 2, give it 2^(2+1) = 8 entries; 0xF7 below gives 2^(7+1) = 256
  // in the same way.
  Bytes expected = {'G',  'I', 'F', '8', '9', 'a', 0x2C, 0x01, 0x02, 0x00,
                    0xA2, 0,   0,   1,   2,   3,   250,  128,  7};
  // Two of the eight entries are set, so six black ones of three bytes each follow.
  expected.resize(expected.size() + 6 * 3, 0);
  const Bytes loop = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                      'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  expected.insert(expected.end(), loop.begin(), loop.end());
  EXPECT_EQ(out, expected);

  Bytes eightBits;
  WriteGifHeader(eightBits, picture, 8);
  EXPECT_EQ(eightBits.size(), 13u + 768u + 19u);
  EXPECT_EQ(eightBits[10], 0xF7);
}

TEST(GifWriter, ImageHeaderFields) {
  struct Case {
    int bits, transparent, delay, left, top, width, height;
    bool sizeOpt;
    Bytes expected;
  };
  // In the fourth byte 0x01 marks a transparent index and 0x08 asks for the image's area to be
  // cleared afterwards, which appears only where sizeOpt is false. A transparent index of -1
  // leaves the flag clear and writes 0. Two-byte fields are low byte first: 1000 is 0x03E8, so E8
  // 03, and top 258 is 02 01.
  const Case cases[] = {
      {8,
       -1,
       0,
       0,
       0,
       640,
       480,
       true,
       {0x21, 0xF9, 4, 0x00, 0, 0, 0x00, 0, 0x2C, 0, 0, 0, 0, 0x80, 2, 0xE0, 1, 0x07, 8}},
      {8,
       5,
       1000,
       3,
       258,
       1,
       1,
       false,
       {0x21, 0xF9, 4, 0x09, 0xE8, 0x03, 0x05, 0, 0x2C, 3, 0, 2, 1, 1, 0, 1, 0, 0x07, 8}},
      {3,
       -1,
       7,
       0,
       0,
       2,
       2,
       false,
       {0x21, 0xF9, 4, 0x08, 7, 0, 0x00, 0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x02, 3}},
      // A delay past 16 bits is held at 65535 hundredths, not wrapped.
      {4,
       0,
       70000,
       0,
       0,
       1,
       1,
       true,
       {0x21, 0xF9, 4, 0x01, 0xFF, 0xFF, 0x00, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x03, 4}},
  };
  for (const Case& c : cases) {
    Bytes out;
    WriteImageHeader(out, c.bits, c.transparent, c.delay, c.left, c.top, c.width, c.height,
                     c.sizeOpt);
    EXPECT_EQ(out, c.expected) << "transparent " << c.transparent << " delay " << c.delay;
  }
}

TEST(GifWriter, ImagesOfFewColoursStartTheirCodesNarrowOrBringTheirOwnTable) {
  // Narrower codes than the file's table: only the code size byte changes.
  Bytes narrow;
  WriteImageHeader(narrow, 8, 3, 7, 1, 2, 3, 4, true, 2);
  EXPECT_EQ(narrow,
            (Bytes{0x21, 0xF9, 4, 0x01, 7, 0, 3, 0, 0x2C, 1, 0, 2, 0, 3, 0, 4, 0, 0x07, 2}));
  // The code size may neither exceed the table's 4 bits nor fall below 2, the least GIF allows.
  EXPECT_THROW(WriteImageHeader(narrow, 4, -1, 0, 0, 0, 1, 1, true, 5), Error);
  EXPECT_THROW(WriteImageHeader(narrow, 4, -1, 0, 0, 0, 1, 1, true, 1), Error);
  // A table of its own: three colours in a table of four, codes of 2 bits.
  const std::vector<Color> own = {RGB(1, 2, 3), RGB(200, 100, 50), RGB(9, 9, 9)};
  Bytes header;
  // 0x81 is the flag for a local table plus size 1, so 2^(1+1) = 4 entries; the fourth is filled
  // with black.
  WriteImageHeaderWithTable(header, 2, 30, 0, 0, 2, 2, true, own, 2, 2);
  EXPECT_EQ(header, (Bytes{0x21, 0xF9, 4, 0x01, 30, 0,   2,   0,  0x2C, 0, 0, 0, 0, 2, 0, 2,
                           0,    0x81, 1, 2,    3,  200, 100, 50, 9,    9, 9, 0, 0, 0, 2}));
  // Neither of the last two numbers may be 1 here: two entries cannot hold three colours, and
  // codes start at 2 bits or more.
  EXPECT_THROW(WriteImageHeaderWithTable(header, -1, 0, 0, 0, 1, 1, true, own, 1, 2), Error);
  EXPECT_THROW(WriteImageHeaderWithTable(header, -1, 0, 0, 0, 1, 1, true, own, 2, 1), Error);

  // giflib reads both kinds back in one file over a global table of 8 colours.
  IndexedImage first(2, 2);
  first.SetPaletteColor(1, RGB(10, 20, 30));
  first.SetPaletteSize(2);
  first.SetIndex(1, 1, 1);
  Bytes file;
  WriteGifHeader(file, first, 3);
  WriteImageHeader(file, 3, -1, 0, 0, 0, 2, 2, true, 2);
  LzwEncoder encoder;
  // The 2 bits here must match the code size that ended the image header just above, not the 3
  // bits of the global table.
  encoder.Encode(file, 2, first.Row(0), 2, 2, 2);
  WriteImageHeaderWithTable(file, 2, 5, 0, 0, 2, 2, true, own, 2, 2);
  const std::uint8_t second[] = {1, 2, 2, 1};
  encoder.Encode(file, 2, second, 2, 2, 2);
  WriteGifTrailer(file);
  const auto gif = testing_gif::DecodeGif(file);
  ASSERT_EQ(gif.images.size(), 2u);
  EXPECT_FALSE(gif.images[0].localColorMap);
  EXPECT_EQ(gif.images[0].pixels, (Bytes{0, 0, 0, 1}));
  EXPECT_TRUE(gif.images[1].localColorMap);
  EXPECT_EQ(gif.images[1].localPalette, (std::vector<Color>{own[0], own[1], own[2], kBlack}));
  EXPECT_EQ(gif.images[1].pixels, (Bytes{1, 2, 2, 1}));
  // Index 2 is see-through: the first image shows there.
  EXPECT_EQ(testing_gif::ComposeFrames(gif)[1],
            (testing_gif::Composed{own[1], kBlack, kBlack, own[1]}));
}

TEST(GifWriter, DelaysAreHeldToWhatSixteenBitsCarry) {
  // Values are clamped, not cut to their low 16 bits: 65536 would otherwise become 0 and 100000
  // would become 34464. The last case is the lowest int, written as a difference because
  // 2147483648 does not fit an int.
  const std::pair<int, int> cases[] = {
      {0, 0},
      {1, 1},
      {1000, 1000},
      {65535, 65535},
      {65536, 65535},
      {100000, 65535},
      {2147483647, 65535},
      {-1, 0},
      {-65536, 0},
      {-2147483647 - 1, 0},
  };
  for (auto [wait, delay] : cases) {
    EXPECT_EQ(GifDelayOf(wait), delay) << wait;
    Bytes out;
    WriteImageHeader(out, 8, -1, wait, 0, 0, 1, 1, true);
    EXPECT_EQ(out[4] | (out[5] << 8), delay) << wait;
  }
}

TEST(GifWriter, ColorBitsOfPaletteSizes) {
  // The result is the smallest number of bits whose power of two holds the count, but at least 3:
  // 8 colours fit 3 bits, 9 need 4, and 129 need 8.
  const std::pair<int, int> cases[] = {{1, 3},  {8, 3},  {9, 4},   {16, 4},  {17, 5},
                                       {33, 6}, {65, 7}, {128, 7}, {129, 8}, {256, 8}};
  for (auto [count, bits] : cases) EXPECT_EQ(GifColorBitsFor(count), bits) << count;
}

TEST(GifWriter, OneFrameFileReadsBackWithLoopAndComment) {
  IndexedImage picture(3, 2);
  picture.SetPaletteColor(1, RGB(10, 20, 30));
  picture.SetPaletteSize(2);
  picture.SetIndex(1, 1, 1);
  Bytes file;
  WriteGifHeader(file, picture, 3);
  WriteImageHeader(file, 3, 1, 42, 0, 0, 3, 2, true);
  // The corners are inclusive, so 0, 0 to 2, 1 covers the 3 x 2 pixels announced in the image
  // header.
  EncodeLzw(picture, 3, file, 0, 0, 2, 1);
  WriteGifTrailer(file);

  const auto gif = testing_gif::DecodeGif(file);
  EXPECT_EQ(gif.width, 3);
  EXPECT_EQ(gif.height, 2);
  EXPECT_EQ(gif.palette.size(), 8u);
  EXPECT_EQ(gif.palette[1], RGB(10, 20, 30));
  EXPECT_TRUE(gif.loops);
  ASSERT_EQ(gif.images.size(), 1u);
  EXPECT_EQ(gif.images[0].delay, 42);
  EXPECT_EQ(gif.images[0].transparent, 1);
  EXPECT_FALSE(gif.images[0].localColorMap);
  EXPECT_FALSE(gif.images[0].interlaced);
  // Pixel (1, 1) sits at 1 * 3 + 1 = 4. Being transparent does not alter its stored index.
  EXPECT_EQ(gif.images[0].pixels, (Bytes{0, 0, 0, 0, 1, 0}));
  ASSERT_EQ(gif.comments.size(), 1u);
  EXPECT_EQ(gif.comments[0],
            std::string(reinterpret_cast<const char*>(kGifComment.data()), kGifComment.size()));
  EXPECT_EQ(file.back(), 0x3B);
}

}  // namespace
}  // namespace pirukado
