#include "core/gif/lzw.h"

#include <gtest/gtest.h>

#include <random>

#include "core/common/error.h"
#include "core/gif/gif_writer.h"
#include "support/gif_decode_util.h"

namespace pirukado {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const std::vector<std::uint8_t>& pixels, int bits, int width = -1) {
  if (width < 0) width = int(pixels.size());
  Bytes out;
  LzwEncoder encoder;
  encoder.Encode(out, bits, pixels.data(), width, width, int(pixels.size()) / width);
  return out;
}

// The codes of the image data, read at the widths a standard GIF decoder uses: the width
// grows once the dictionary reaches 2^width entries, and a clear code starts afresh.
std::vector<int> ReadCodes(const Bytes& data, int bits) {
  Bytes packed;
  std::size_t at = 0;
  while (data.at(at) != 0) {
    const std::size_t n = data[at];
    packed.insert(packed.end(), data.begin() + std::ptrdiff_t(at + 1),
                  data.begin() + std::ptrdiff_t(at + 1 + n));
    at += n + 1;
  }
  EXPECT_EQ(at + 1, data.size()) << "bytes after the block terminator";
  const int clear = 1 << bits, end = clear + 1;
  int width = bits + 1, size = clear + 2;
  bool first = true;
  std::size_t bit = 0;
  std::vector<int> codes;
  while (bit + std::size_t(width) <= packed.size() * 8) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) code |= ((packed[bit / 8] >> (bit % 8)) & 1) << i;
    codes.push_back(code);
    if (code == end) break;
    if (code == clear) {
      width = bits + 1;
      size = clear + 2;
      first = true;
      continue;
    }
    if (!first && size < 4096) ++size;
    first = false;
    if (size == (1 << width) && width < 12) ++width;
  }
  return codes;
}

// A GIF holding one image of the given indices, decoded back by giflib.
std::vector<std::uint8_t> RoundTrip(const IndexedImage& picture, int bits, int left, int top,
                                    int right, int bottom, LzwEncoder& encoder) {
  Bytes file;
  WriteGifHeader(file, picture, bits);
  WriteImageHeader(file, bits, -1, 0, 0, 0, right - left + 1, bottom - top + 1, true);
  EncodeLzw(picture, bits, file, left, top, right, bottom, &encoder);
  WriteGifTrailer(file);
  auto gif = testing_gif::DecodeGif(file);
  EXPECT_EQ(gif.images.size(), 1u);
  return gif.images.at(0).pixels;
}

TEST(EncodeLzw, OnePixelIsClearValueEndAndPaddingInOneSubBlock) {
  // Codes 256, 0x5A, 257 at 9 bits are 27 bits; the padding code completes a fourth byte.
  EXPECT_EQ(Encode({0x5A}, 8), (Bytes{0x04, 0x00, 0xB5, 0x04, 0x04, 0x00}));
}

TEST(EncodeLzw, WidensAtThreeBitsOnceSeventeenCodesAreInUse) {
  // Clear and seven codes at 4 bits fill four bytes; code 7 and the end code 9 take 5 bits.
  EXPECT_EQ(Encode({0, 1, 2, 3, 4, 5, 6, 7}, 3),
            (Bytes{0x06, 0x08, 0x21, 0x43, 0x65, 0x27, 0x01, 0x00}));
}

TEST(EncodeLzw, LastPendingBitsOfTheEndCodeGoOutAsOneMoreByte) {
  // Ten codes of 5 bits leave two bits of the end code pending; padding with a 5-bit zero
  // completes no byte, so the two bits go out alone.
  EXPECT_EQ(Encode({0, 1, 2, 3, 4, 5, 6, 7}, 4),
            (Bytes{0x07, 0x10, 0x04, 0x31, 0x48, 0x31, 0x27, 0x02, 0x00}));
}

TEST(EncodeLzw, CodeSequencesOfShortInputs) {
  struct Case {
    std::vector<std::uint8_t> pixels;
    int bits;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {{9, 9}, 8, {256, 9, 9, 257}},                    // the pair is not known yet
      {Bytes(10, 3), 3, {8, 3, 10, 11, 12, 9}},         // strings of 1, 2, 3, 4 pixels
      {{1, 2, 1, 2, 1, 2}, 4, {16, 1, 2, 18, 18, 17}},  // "12" reused as code 18
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadCodes(Encode(c.pixels, c.bits), c.bits), c.codes);
  }
}

TEST(EncodeLzw, ExactlyTwoHundredFiftyFiveBytesMakeOneFullSubBlock) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 224; ++i) pixels.push_back(std::uint8_t(i * 37 % 256));
  const Bytes data = Encode(pixels, 8);
  ASSERT_EQ(data.size(), 257u);
  EXPECT_EQ(data.front(), 255);
  EXPECT_EQ(data.back(), 0);
}

TEST(EncodeLzw, ResetsAfterCode4094AndStartsAgainAtNineBits) {
  std::mt19937 rng(7);
  IndexedImage picture(100, 60);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) picture.SetIndex(x, y, std::uint8_t(rng()));
  }
  Bytes data;
  EncodeLzw(picture, 8, data, 0, 0, 99, 59);
  const auto codes = ReadCodes(data, 8);
  // Codes 258 .. 4094 are 3837 codes, one per code written after the first clear; the next
  // string goes out without a new entry and is followed by the clear code.
  ASSERT_GT(codes.size(), 3840u);
  EXPECT_EQ(codes[0], 256);
  for (std::size_t i = 1; i < 3839; ++i) ASSERT_NE(codes[i], 256) << i;
  EXPECT_EQ(codes[3839], 256);
  EXPECT_EQ(codes.back(), 257);

  LzwEncoder encoder;
  const auto decoded = RoundTrip(picture, 8, 0, 0, 99, 59, encoder);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), picture.Row(0)));
}

TEST(EncodeLzw, RectanglesOfEveryDepthDecodeWithGiflibWithOneReusedEncoder) {
  std::mt19937 rng(11);
  LzwEncoder encoder;  // reused: every reset and image must leave its table clean
  for (int bits = 3; bits <= 8; ++bits) {
    for (const int runny : {0, 1}) {
      IndexedImage picture(150, 90);
      for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 150; ++x) {
          const std::uint32_t v = runny ? std::uint32_t(x / 17 + y / 5) : rng();
          picture.SetIndex(x, y, std::uint8_t(v % (1u << bits)));
        }
      }
      const int left = 3, top = 5, right = 140, bottom = 88;
      const auto decoded = RoundTrip(picture, bits, left, top, right, bottom, encoder);
      ASSERT_EQ(decoded.size(), std::size_t(138 * 84));
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          ASSERT_EQ(decoded[std::size_t((y - top) * 138 + x - left)], picture.Index(x, y))
              << "bits " << bits << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(EncodeLzw, RefusesPixelsBeyondTheDepthAndRectanglesOutsideThePicture) {
  IndexedImage picture(4, 4);
  picture.SetIndex(2, 2, 8);
  Bytes out;
  EXPECT_THROW(EncodeLzw(picture, 3, out, 0, 0, 3, 3), Error);
  EXPECT_NO_THROW(EncodeLzw(picture, 3, out, 0, 0, 3, 1));
  EXPECT_THROW(EncodeLzw(picture, 4, out, 0, 0, 4, 3), Error);
  EXPECT_THROW(EncodeLzw(picture, 4, out, 2, 0, 1, 3), Error);
  EXPECT_THROW(EncodeLzw(picture, 9, out, 0, 0, 3, 3), Error);
}

}  // namespace
}  // namespace pirukado
