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

// The encoder as the algorithm reads, one table lookup per pixel into a table of 4096 rows
// of 257 entries wiped at every reset, to compare the encoder's short cuts against.
Bytes EncodeLiterally(const std::uint8_t* pixels, std::ptrdiff_t stride, int width, int height,
                      int bits) {
  std::vector<std::uint16_t> table(4096 * 257, 0);
  const std::uint32_t clear = 1u << bits, end = clear + 1;
  std::uint32_t next = 0, codeWidth = 0, acc = 0, pending = 0;
  Bytes packed;
  auto emit = [&](std::uint32_t code) {
    if ((1u << codeWidth) < next) ++codeWidth;
    acc += code << pending;
    pending += codeWidth;
    while (pending >= 8) {
      packed.push_back(std::uint8_t(acc));
      acc >>= 8;
      pending -= 8;
    }
  };
  auto reset = [&] {
    next = clear + 2;
    codeWidth = std::uint32_t(bits) + 1;
    std::fill(table.begin(), table.end(), 0);
  };
  reset();
  emit(clear);
  std::uint32_t p = pixels[0], r = p + 1;
  for (int i = 1; i < width * height; ++i) {
    const std::uint32_t v = pixels[(i / width) * stride + i % width];
    if (table[r * 257 + v + 1] != 0) {
      p = r = table[r * 257 + v + 1];
    } else {
      emit(p);
      if (next < 4095) {
        table[r * 257 + v + 1] = std::uint16_t(next++);
      } else {
        emit(clear);
        reset();
      }
      p = v;
      r = v + 1;
    }
  }
  emit(p);
  emit(end);
  if (pending > 0) {
    const std::uint32_t before = pending;
    emit(0);
    if (before + codeWidth < 8) packed.push_back(std::uint8_t(acc));
  }
  Bytes out;
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), packed.begin() + std::ptrdiff_t(at),
               packed.begin() + std::ptrdiff_t(at + n));
  }
  out.push_back(0);
  return out;
}

TEST(EncodeLzw, RunsAndNoiseGiveTheBytesOfTheLiteralAlgorithm) {
  // Runs longer than the dictionary can hold (so that it fills and resets inside a run),
  // runs that continue across rows, runs broken by single pixels, and noise, read through
  // a stride wider than the rectangle; one encoder for all, collecting its output in
  // pieces through a drain.
  std::mt19937 rng(5);
  LzwEncoder encoder;
  Bytes drained;
  Bytes rest;
  encoder.SetDrain(
      rest,
      [&](Bytes& out) {
        drained.insert(drained.end(), out.begin(), out.end());
        out.clear();
      },
      1000);
  struct Shape {
    int width, height, bits;
  };
  for (const Shape shape : {Shape{1, 1, 3}, Shape{7, 3, 3}, Shape{640, 480, 8}, Shape{3000, 900, 8},
                            Shape{33, 200, 5}, Shape{1, 5000, 4}, Shape{300, 70, 2}}) {
    for (int kind = 0; kind < 4; ++kind) {
      const int stride = shape.width + 5;
      std::vector<std::uint8_t> pixels(std::size_t(stride) * std::size_t(shape.height), 0xFF);
      const std::uint32_t values = 1u << shape.bits;
      std::uint8_t value = 1;
      int runLeft = 0;
      for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
          if (runLeft-- <= 0) {
            value = std::uint8_t(rng() % values);
            runLeft = kind == 0   ? 1 << 30            // one run for everything
                      : kind == 1 ? int(rng() % 5000)  // long runs
                      : kind == 2 ? int(rng() % 40)    // short runs
                                  : int(rng() % 2);    // noise
          }
          pixels[std::size_t(y * stride + x)] = value;
        }
      }
      drained.clear();
      rest.clear();
      encoder.Encode(rest, shape.bits, pixels.data(), stride, shape.width, shape.height);
      drained.insert(drained.end(), rest.begin(), rest.end());
      ASSERT_EQ(drained,
                EncodeLiterally(pixels.data(), stride, shape.width, shape.height, shape.bits))
          << shape.width << " x " << shape.height << " kind " << kind;
    }
  }
}

TEST(EncodeLzw, ATightEndDropsOnlyThePaddingAndDecodesTheSame) {
  std::mt19937 rng(3);
  int shorter = 0;
  for (int n = 1; n < 60; ++n) {
    for (const int bits : {2, 3, 8}) {
      std::vector<std::uint8_t> pixels(std::size_t(n) * 7);
      for (auto& p : pixels) p = std::uint8_t(rng() % (1u << bits));
      Bytes padded, tight;
      LzwEncoder encoder;
      encoder.Encode(padded, bits, pixels.data(), 7, 7, n);
      encoder.SetTightEnd(true);
      encoder.Encode(tight, bits, pixels.data(), 7, 7, n);
      // The same codes; at most the one byte the padding code filled goes.
      ASSERT_EQ(ReadCodes(tight, bits), ReadCodes(padded, bits)) << n << " " << bits;
      ASSERT_LE(padded.size() - tight.size(), 1u);
      shorter += tight.size() < padded.size();
      if (bits == 8) continue;  // indices past the 3-bit table below
      // A decoder reads the pixels back from the tight data.
      IndexedImage picture(7, n);
      Bytes file;
      WriteGifHeader(file, picture, 3);
      WriteImageHeader(file, 3, -1, 0, 0, 0, 7, n, true, bits);
      file.insert(file.end(), tight.begin(), tight.end());
      WriteGifTrailer(file);
      ASSERT_EQ(testing_gif::DecodeGif(file).images.at(0).pixels, pixels) << n << " " << bits;
    }
  }
  EXPECT_GT(shorter, 0);  // where the padding code filled a whole byte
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
