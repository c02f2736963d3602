/*
 * Checks the BMP encoder byte by byte: the headers, the order of rows and channels, the padding,
 * and the refusal of an empty picture. The small readers below take little-endian numbers out of
 * the encoded buffer at fixed offsets, so the expected values are spelled out here and not taken
 * from the encoder. The last test writes a file and compares its bytes with what the encoder
 * returns.
 */
#include "core/io/bmp.h"

#include <gtest/gtest.h>

#include "core/common/error.h"
#include "core/io/atomic_file.h"
#include "support/picture_rows.h"

namespace pirukado {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Each byte is widened before its shift: a plain uint8_t would become a signed int, and a high
  // byte of 0x80 or more would run into the sign bit.
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}

TEST(EncodeBmp24, HeadersDescribeA24BitBottomUpPicture) {
  const Image picture(5, 3, kWhite);
  const auto b = EncodeBmp24(picture);
  const std::size_t stride = 16;  // 5 x 3 = 15 bytes, padded to 16
  ASSERT_EQ(b.size(), 54 + stride * 3);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(b, 2), b.size());
  EXPECT_EQ(U32(b, 10), 54u);  // pixels right after the headers
  EXPECT_EQ(U32(b, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(U32(b, 18), 5u);
  EXPECT_EQ(U32(b, 22), 3u);  // positive height: bottom-up
  EXPECT_EQ(U16(b, 26), 1u);
  EXPECT_EQ(U16(b, 28), 24u);
  EXPECT_EQ(U32(b, 30), 0u);  // BI_RGB
  EXPECT_EQ(U32(b, 34), stride * 3);
}

TEST(EncodeBmp24, RowsRunBottomUpInBlueGreenRedOrderWithZeroPadding) {
  using testing::PictureFromRows;
  const Image picture = PictureFromRows({"R", "G", "B"});  // one pixel wide: 1 padding byte
  const auto b = EncodeBmp24(picture);
  ASSERT_EQ(b.size(), 54u + 4 * 3);
  const std::vector<std::uint8_t> pixels(b.begin() + 54, b.end());
  const std::vector<std::uint8_t> expected = {
      255, 0,   0,   0,  // bottom row: blue
      0,   255, 0,   0,  // green
      0,   0,   255, 0,  // top row: red
  };
  EXPECT_EQ(pixels, expected);
}

TEST(EncodeBmp24, ChannelsComeFromTheRightBytesOfTheColour) {
  // Three different channel values make any swap visible; the file holds blue first, so 0x56 comes
  // before 0x34 and 0x12.
  Image picture(1, 1, RGB(0x12, 0x34, 0x56));
  const auto b = EncodeBmp24(picture);
  EXPECT_EQ(b[54], 0x56);
  EXPECT_EQ(b[55], 0x34);
  EXPECT_EQ(b[56], 0x12);
}

TEST(EncodeBmp24, EmptyPictureIsRefused) {
  EXPECT_THROW(EncodeBmp24(Image()), Error);
}

TEST(WriteBmpFile, WritesTheEncodedBytes) {
  testing::TempDir dir;
  const std::string path = dir.File("out.bmp");
  const Image picture(7, 2, RGB(1, 2, 3));
  WriteBmpFile(path, picture);
  EXPECT_EQ(ReadWholeFile(path), EncodeBmp24(picture));
}

}  // namespace
}  // namespace pirukado
