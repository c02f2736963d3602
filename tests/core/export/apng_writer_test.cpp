/*
 * Checks the animated PNG writer by decoding its output with separate code. ChunksOf splits the
 * bytes into chunks and checks their CRCs, Unfiltered inflates a frame and undoes its row filters,
 * and the main test draws the frames in turn on a canvas that must match the source pictures. The
 * remaining tests cover long delays, the choice between palette and RGBA, and input that must be
 * refused. A writer takes its frames in order through AddFrame and is closed by Finish with the
 * end time, which fixes the last delay.
 */
#include "core/export/apng_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <tuple>

#include "core/common/error.h"

namespace pirukado {
namespace {

// One chunk without its length and CRC fields; type is the four-letter name.
struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// PNG stores its integers with the high byte first.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The chunks of a PNG file, each CRC checked.
std::vector<Chunk> ChunksOf(const std::vector<std::uint8_t>& file) {
  static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  EXPECT_TRUE(std::equal(kSignature, kSignature + 8, file.begin()));
  std::vector<Chunk> chunks;
  // A chunk takes 12 bytes besides its data: 4 for the length, 4 for the type and 4 for the CRC.
  // IEND, with no data, is exactly 12 bytes and still passes the test.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = U32(&file[at]);
    Chunk c;
    c.type.assign(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
    c.data.assign(file.begin() + std::ptrdiff_t(at + 8),
                  file.begin() + std::ptrdiff_t(at + 8 + length));
    // The CRC covers type and data but not the length field, hence the start at + 4 and the size
    // length + 4.
    const uLong crc = crc32(0, &file[at + 4], uInt(length + 4));
    EXPECT_EQ(U32(&file[at + 8 + length]), std::uint32_t(crc)) << c.type;
    chunks.push_back(c);
    at += 12 + length;
  }
  return chunks;
}

// Undoes the row filters of a frame's zlib stream (PNG standard, 9), rows of `bpp` bytes a
// pixel.
std::vector<std::uint8_t> Unfiltered(const std::vector<std::uint8_t>& zlibData, int w, int h,
                                     int bpp) {
  const std::size_t row = std::size_t(w) * std::size_t(bpp);
  const std::size_t step = std::size_t(bpp);
  // Each row is preceded by one byte naming its filter, so the inflated size must be exactly (row
  // + 1) * h.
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
      // Neighbours are taken from the rebuilt output, so bytes must be processed left to right and
      // top to bottom. a is the same channel of the pixel to the left, b the byte above, c the one
      // above a; outside the picture they count as 0.
      const int a = i >= step ? cur[i - step] : 0, b = up ? up[i] : 0;
      const int c = i >= step && up ? up[i - step] : 0;
      int pred = 0;
      if (type == 1) pred = a;
      if (type == 2) pred = b;
      if (type == 3) pred = (a + b) / 2;
      if (type == 4) {
        // Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b =
        // 20, c = 15 the estimate is 15, the distances are 5, 5 and 0, and c is chosen.
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      // The sum wraps modulo 256, as the filter requires: 250 + 10 gives 4.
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
  const std::vector<Color> colors = {RGB(1, 2, 3), RGB(200, 0, 0), RGB(0, 200, 0), RGB(9, 9, 9)};
  std::vector<Color> all256 = colors;
  // Fills up to 256 colours, which leaves no index for transparency. Later frames must then store
  // all their pixels and replace the area instead of blending over it.
  for (std::uint32_t i = 0; all256.size() < 256; ++i) all256.push_back(0xABCD00 + i);
  struct Case {
    const char* name;
    ApngColors colors;
    int type;  // IHDR colour type
    // Whether frames after the first may leave unchanged pixels transparent and blend over the
    // canvas.
    bool over;
  };
  for (const Case& k : {Case{"truecolour", ApngColors{}, 6, true},
                        Case{"palette", ChooseApngColors(colors), 3, true},
                        Case{"full palette", ChooseApngColors(all256), 3, false}}) {
    SCOPED_TRACE(k.name);
    ApngWriter writer(7, 5, k.colors);
    writer.AddFrame(a, {0, 0, 6, 4}, 0, nullptr);
    // Boxes include their right and bottom edges: {2, 1, 4, 3} is 3 by 3 pixels and just encloses
    // the two changed ones.
    writer.AddFrame(b, {2, 1, 4, 3}, 3, &a);
    writer.AddFrame(c, {4, 3, 6, 4}, 3 + 65535, &b);
    // Frames start at 0, 3 and 65538, and the end is 65550, so the delays are 3, 65535 and 12.
    const auto chunks = ChunksOf(writer.Finish(3 + 65535 + 12));

    std::vector<std::string> types;
    for (const auto& ch : chunks) types.push_back(ch.type);
    std::vector<std::string> want{"IHDR", "acTL"};
    if (k.type == 3) want.push_back("PLTE");
    if (k.type == 3 && k.over) want.push_back("tRNS");
    for (const char* t : {"fcTL", "IDAT", "fcTL", "fdAT", "fcTL", "fdAT", "IEND"})
      want.push_back(t);
    ASSERT_EQ(types, want);
    EXPECT_EQ(chunks[0].data[8], 8);  // bit depth
    EXPECT_EQ(chunks[0].data[9], k.type);
    EXPECT_EQ(U32(&chunks[1].data[0]), 3u);  // frames
    EXPECT_EQ(U32(&chunks[1].data[4]), 0u);  // plays forever
    std::vector<Color> palette;
    std::vector<std::uint8_t> alpha;
    for (const auto& ch : chunks) {
      for (std::size_t i = 0; ch.type == "PLTE" && i + 2 < ch.data.size(); i += 3)
        palette.push_back(RGB(ch.data[i], ch.data[i + 1], ch.data[i + 2]));
      if (ch.type == "tRNS") alpha = ch.data;
    }

    // Sequence numbers run over fcTL and fdAT without a gap; each frame is laid over the
    // last, and lasts until the next starts.
    Image canvas(7, 5, 0);
    const Image* expected[] = {&a, &b, &c};
    const int delays[] = {3, 65535, 12};
    std::uint32_t sequence = 0;
    int frame = 0;
    // The last seven chunks are three control and data pairs followed by IEND, so this starts at
    // the first fcTL whether or not palette chunks come before it.
    for (std::size_t i = types.size() - 7; i < chunks.size() - 1; i += 2, ++frame) {
      const auto& control = chunks[i].data;
      EXPECT_EQ(U32(&control[0]), sequence++);
      const int w = int(U32(&control[4])), h = int(U32(&control[8]));
      const int x = int(U32(&control[12])), y = int(U32(&control[16]));
      EXPECT_EQ(control[20] << 8 | control[21], delays[frame]);
      EXPECT_EQ(control[22] << 8 | control[23], 100);
      EXPECT_EQ(control[24], 0);                              // dispose: none
      EXPECT_EQ(control[25], frame == 0 || !k.over ? 0 : 1);  // blend: source, then over
      std::vector<std::uint8_t> pixels = chunks[i + 1].data;
      // fdAT data begins with a sequence number of its own, which IDAT lacks; it must be removed
      // before inflating.
      if (chunks[i + 1].type == "fdAT") {
        EXPECT_EQ(U32(&pixels[0]), sequence++);
        pixels.erase(pixels.begin(), pixels.begin() + 4);
      }
      const int bpp = k.type == 6 ? 4 : 1;
      const auto raw = Unfiltered(pixels, w, h, bpp);
      for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
          const std::size_t at = (std::size_t(yy) * std::size_t(w) + std::size_t(xx)) * bpp;
          Color color;
          int opacity;
          if (bpp == 4) {
            color = RGB(raw[at], raw[at + 1], raw[at + 2]);
            opacity = raw[at + 3];
          } else {
            ASSERT_LT(raw[at], palette.size());
            color = palette[raw[at]];
            // tRNS may be shorter than the palette; indexes past its end are opaque.
            opacity = raw[at] < alpha.size() ? alpha[raw[at]] : 255;
          }
          ASSERT_TRUE(opacity == 0 || opacity == 255);
          // Transparent pixels leave the canvas as the earlier frames made it, which is how
          // unchanged pixels are carried over.
          if (opacity == 255) canvas.SetPixel(x + xx, y + yy, color);
        }
      }
      EXPECT_TRUE(canvas == *expected[frame]) << "frame " << frame;
    }
  }
}

TEST(ApngWriter, LongFramesKeepTheirTimeInCoarserUnits) {
  const Image picture(2, 2, kWhite);
  // The delay is a 16-bit fraction of a second, so 65535 hundredths still fit. 65536 becomes
  // 6553.6 tenths, rounded to 6554; 700000 would need 70000 tenths and falls back to 7000 seconds;
  // the last exceeds even that and stays at 65535 seconds.
  for (const auto& [length, num, den] :
       {std::tuple{std::int64_t(65535), 65535, 100}, std::tuple{std::int64_t(65536), 6554, 10},
        std::tuple{std::int64_t(700000), 7000, 1}, std::tuple{std::int64_t(99999999), 65535, 1}}) {
    ApngWriter writer(2, 2);
    writer.AddFrame(picture, {0, 0, 1, 1}, 0, nullptr);
    const auto chunks = ChunksOf(writer.Finish(length));
    const auto& control = chunks[2].data;
    EXPECT_EQ(control[20] << 8 | control[21], num) << length;
    EXPECT_EQ(control[22] << 8 | control[23], den) << length;
  }
}

TEST(ApngWriter, ThePaletteTakesEveryColourAndRoomForATransparentIndex) {
  const ApngColors few = ChooseApngColors({kWhite, kBlack, RGB(1, 2, 3)});
  EXPECT_EQ(few.type, ApngColors::Type::Indexed);
  EXPECT_EQ(few.transparent, 0);
  // Three colours plus the transparent entry at index 0.
  EXPECT_EQ(few.colors.size(), 4u);
  std::vector<Color> many;
  for (Color c = 0; c < 257; ++c) many.push_back(c);
  EXPECT_EQ(ChooseApngColors(many).type, ApngColors::Type::Rgba);
  // With 257 colours the palette is given up for RGBA; at 256 it fits, but without a transparent
  // index.
  many.pop_back();
  EXPECT_EQ(ChooseApngColors(many).transparent, -1);
  EXPECT_EQ(ChooseApngColors(many).colors.size(), 256u);
  // A colour outside the palette is a fault of the caller, never a wrong pixel.
  ApngWriter writer(2, 2, few);
  EXPECT_THROW(writer.AddFrame(Image(2, 2, RGB(7, 7, 7)), {0, 0, 1, 1}, 0, nullptr), Error);
}

TEST(ApngWriter, RefusesFramesOutsideThePicture) {
  const Image picture(4, 4);
  ApngWriter first(4, 4);
  // This box lies inside the picture but misses column 0, and the first frame has to cover it all.
  EXPECT_THROW(first.AddFrame(picture, {1, 0, 3, 3}, 0, nullptr), Error);
  ApngWriter later(4, 4);
  later.AddFrame(picture, {0, 0, 3, 3}, 0, nullptr);
  // Edges are inclusive, so the right edge 4 is one past the last column, 3.
  EXPECT_THROW(later.AddFrame(picture, {2, 2, 4, 3}, 0, &picture), Error);
  // Finishing a writer that received no frame is an error, as is a document whose background has
  // no pixels.
  EXPECT_THROW(ApngWriter(4, 4).Finish(0), Error);
  Document empty;
  empty.background = Image(0, 0);
  EXPECT_THROW(BuildApngBytes(empty), Error);
}

}  // namespace
}  // namespace pirukado
