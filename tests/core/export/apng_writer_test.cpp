#include "core/export/apng_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "core/common/error.h"

namespace pirukado {
namespace {

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The chunks of a PNG file, each CRC checked.
std::vector<Chunk> ChunksOf(const std::vector<std::uint8_t>& file) {
  static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  EXPECT_TRUE(std::equal(kSignature, kSignature + 8, file.begin()));
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = U32(&file[at]);
    Chunk c;
    c.type.assign(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
    c.data.assign(file.begin() + std::ptrdiff_t(at + 8),
                  file.begin() + std::ptrdiff_t(at + 8 + length));
    const uLong crc = crc32(0, &file[at + 4], uInt(length + 4));
    EXPECT_EQ(U32(&file[at + 8 + length]), std::uint32_t(crc)) << c.type;
    chunks.push_back(c);
    at += 12 + length;
  }
  return chunks;
}

// Undoes the row filters of a frame's zlib stream (PNG standard, 9), RGBA rows.
std::vector<std::uint8_t> Unfiltered(const std::vector<std::uint8_t>& zlibData, int w, int h) {
  const std::size_t row = std::size_t(w) * 4;
  std::vector<std::uint8_t> raw((row + 1) * std::size_t(h));
  uLongf size = uLongf(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &size, zlibData.data(), uLong(zlibData.size())), Z_OK);
  EXPECT_EQ(size, raw.size());
  std::vector<std::uint8_t> out(row * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    const std::uint8_t type = raw[std::size_t(y) * (row + 1)];
    const std::uint8_t* in = &raw[std::size_t(y) * (row + 1) + 1];
    std::uint8_t* cur = &out[std::size_t(y) * row];
    const std::uint8_t* up = y > 0 ? cur - row : nullptr;
    for (std::size_t i = 0; i < row; ++i) {
      const int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0;
      const int c = i >= 4 && up ? up[i - 4] : 0;
      int pred = 0;
      if (type == 1) pred = a;
      if (type == 2) pred = b;
      if (type == 3) pred = (a + b) / 2;
      if (type == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = std::uint8_t(in[i] + pred);
    }
  }
  return out;
}

TEST(ApngWriter, FramesComposeToThePicturesWithTheirDelays) {
  Image a(7, 5, RGB(1, 2, 3)), b = a, c = a;
  b.SetPixel(2, 1, RGB(200, 0, 0));
  b.SetPixel(4, 3, RGB(0, 200, 0));
  c = b;
  c.SetPixel(6, 4, RGB(9, 9, 9));
  c.SetPixel(4, 3, RGB(1, 2, 3));  // back to the colour under it: still a change
  ApngWriter writer(7, 5);
  writer.AddFrame(a, {0, 0, 6, 4}, 0, nullptr);
  writer.AddFrame(b, {2, 1, 4, 3}, 65535, &a);
  writer.AddFrame(c, {4, 3, 6, 4}, 12, &b);
  const auto chunks = ChunksOf(writer.Finish());

  std::vector<std::string> types;
  for (const auto& ch : chunks) types.push_back(ch.type);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL",
                                             "fdAT", "IEND"}));
  EXPECT_EQ(chunks[0].data[9], 6);         // RGBA
  EXPECT_EQ(U32(&chunks[1].data[0]), 3u);  // frames
  EXPECT_EQ(U32(&chunks[1].data[4]), 0u);  // plays forever

  // Sequence numbers run over fcTL and fdAT without a gap; each frame is laid over the last.
  Image canvas(7, 5, 0);
  const Image* expected[] = {&a, &b, &c};
  const int delays[] = {0, 65535, 12};
  std::uint32_t sequence = 0;
  int frame = 0;
  for (std::size_t i = 2; i < chunks.size() - 1; i += 2, ++frame) {
    const auto& control = chunks[i].data;
    EXPECT_EQ(U32(&control[0]), sequence++);
    const int w = int(U32(&control[4])), h = int(U32(&control[8]));
    const int x = int(U32(&control[12])), y = int(U32(&control[16]));
    EXPECT_EQ(control[20] << 8 | control[21], delays[frame]);
    EXPECT_EQ(control[22] << 8 | control[23], 100);
    EXPECT_EQ(control[24], 0);                   // dispose: none
    EXPECT_EQ(control[25], frame == 0 ? 0 : 1);  // blend: source, then over
    std::vector<std::uint8_t> pixels = chunks[i + 1].data;
    if (chunks[i + 1].type == "fdAT") {
      EXPECT_EQ(U32(&pixels[0]), sequence++);
      pixels.erase(pixels.begin(), pixels.begin() + 4);
    }
    const auto rgba = Unfiltered(pixels, w, h);
    for (int yy = 0; yy < h; ++yy) {
      for (int xx = 0; xx < w; ++xx) {
        const std::uint8_t* p = &rgba[(std::size_t(yy) * std::size_t(w) + std::size_t(xx)) * 4];
        ASSERT_TRUE(p[3] == 0 || p[3] == 255);
        if (p[3] == 255) canvas.SetPixel(x + xx, y + yy, RGB(p[0], p[1], p[2]));
      }
    }
    EXPECT_TRUE(canvas == *expected[frame]) << "frame " << frame;
  }
}

TEST(ApngWriter, RefusesFramesOutsideThePicture) {
  const Image picture(4, 4);
  ApngWriter first(4, 4);
  EXPECT_THROW(first.AddFrame(picture, {1, 0, 3, 3}, 0, nullptr), Error);
  ApngWriter later(4, 4);
  later.AddFrame(picture, {0, 0, 3, 3}, 0, nullptr);
  EXPECT_THROW(later.AddFrame(picture, {2, 2, 4, 3}, 0, &picture), Error);
  EXPECT_THROW(ApngWriter(4, 4).Finish(), Error);
  Document empty;
  empty.background = Image(0, 0);
  EXPECT_THROW(BuildApngBytes(empty), Error);
}

}  // namespace
}  // namespace pirukado
