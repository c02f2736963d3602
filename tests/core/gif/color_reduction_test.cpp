/*
 * Pins down how counted colours become a GIF palette. Pixels are counted into 65536 bins by the
 * top bits of their channels, BuildPalette reduces the filled bins to at most 2^depth entries, and
 * a pixel later finds its index through its bin, not through the nearest entry. The tests fix
 * entry order, rounding and index width on small histograms, then the mapping of whole pictures
 * and the agreement of SeriesCounter with plain counting.
 */
#include "core/gif/color_reduction.h"

#include <gtest/gtest.h>

#include <random>

#include "core/common/error.h"

namespace pirukado {
namespace {

Palette PaletteOf(const std::vector<std::pair<Color, std::uint64_t>>& colors, int depth) {
  ColorHistogram histogram;
  for (auto [c, n] : colors) histogram.AddColor(c, n);
  return histogram.BuildPalette(depth);
}

std::vector<Color> Entries(const Palette& p) {
  // The colour array can be longer than the palette; just the first colorCount entries belong to
  // it.
  return std::vector<Color>(p.colors.begin(), p.colors.begin() + p.colorCount);
}

TEST(ColorBin, TopBitsOfEachChannel) {
  EXPECT_EQ(ColorBin(RGB(0, 0, 0)), 0u);
  EXPECT_EQ(ColorBin(RGB(255, 255, 255)), 65535u);
  // A bin number is 5 bits of red, 6 of green and 5 of blue: 8 >> 3 = 1 moved up 11 bits gives
  // 2048, 4 >> 2 = 1 moved up 5 bits gives 32, and blue adds 1.
  EXPECT_EQ(ColorBin(RGB(8, 4, 8)), 2048u + 32u + 1u);
  EXPECT_EQ(ColorBin(RGB(7, 3, 7)), 0u);
}

TEST(BuildPalette, SmallHistograms) {
  struct Case {
    const char* what;
    std::vector<std::pair<Color, std::uint64_t>> colors;
    int depth;
    std::vector<Color> entries;
  };
  // Two roundings meet in this table. Reds 200 and 203 share a bin whose base is 200, and their
  // low bits 0 and 3 average 1.5, cut to 1, which gives 201. At depth 0 the reds 8 and 17 average
  // 12.5, which goes to the even 12.
  const Case cases[] = {
      {"one colour", {{RGB(10, 200, 30), 5}}, 8, {RGB(10, 200, 30)}},
      {"white alone", {{kWhite, 1}}, 8, {kWhite}},
      // Equal spreads: green weighs 4 against red's 3, red 3 against blue's 2; the part
      // above the mean comes first.
      {"green before red",
       {{RGB(255, 0, 0), 1}, {RGB(0, 255, 0), 1}},
       8,
       {RGB(0, 255, 0), RGB(255, 0, 0)}},
      {"red before blue",
       {{RGB(0, 0, 255), 1}, {RGB(255, 0, 0), 1}},
       8,
       {RGB(255, 0, 0), RGB(0, 0, 255)}},
      // One bin: the mean of the low bits is truncated (red 0 and 3, green 0 and 1, blue
      // 2 and 1).
      {"shared bin", {{RGB(200, 100, 50), 1}, {RGB(203, 101, 49), 1}}, 8, {RGB(201, 100, 49)}},
      {"low bits 7 and 6", {{RGB(7, 0, 0), 4}, {RGB(6, 0, 0), 4}}, 8, {RGB(6, 0, 0)}},
      // Depth 0 takes the weighted mean of everything, halves rounded to even.
      {"12.5 rounds down", {{RGB(8, 0, 0), 1}, {RGB(17, 0, 0), 1}}, 0, {RGB(12, 0, 0)}},
      {"13.5 rounds up", {{RGB(8, 0, 0), 1}, {RGB(19, 0, 0), 1}}, 0, {RGB(14, 0, 0)}},
      {"weighted", {{RGB(0, 0, 0), 3}, {RGB(0, 200, 0), 1}}, 0, {RGB(0, 50, 0)}},
  };
  for (const Case& c : cases) {
    const Palette p = PaletteOf(c.colors, c.depth);
    EXPECT_EQ(Entries(p), c.entries) << c.what;
    // One or two entries would fit in a single bit, yet the width stays at 3 in all these cases.
    EXPECT_EQ(p.colorBits, 3) << c.what;
    for (auto [color, n] : c.colors) {
      EXPECT_LT(p.IndexOf(color), p.colorCount) << c.what;
    }
  }
}

TEST(BuildPalette, EntryCountFollowsTheDepthAndSetsTheBits) {
  std::vector<std::pair<Color, std::uint64_t>> many;
  for (int i = 0; i < 200; ++i) {
    many.push_back({RGB(std::uint8_t(i * 13), std::uint8_t(i * 7), std::uint8_t(i * 29)), 1});
  }
  const Palette eight = PaletteOf(many, 3);
  EXPECT_LE(eight.colorCount, 8);
  EXPECT_EQ(eight.colorBits, 3);
  // Uneven splits leave some boxes with two bins even at depth 8.
  const Palette full = PaletteOf(many, 8);
  // 129 to 256 entries need 8 index bits, and 200 counted colours cannot give more than 200
  // entries.
  EXPECT_GT(full.colorCount, 128);
  EXPECT_LE(full.colorCount, 200);
  EXPECT_EQ(full.colorBits, 8);

  std::vector<std::pair<Color, std::uint64_t>> nine;
  // A red bin is 8 wide, so reds 30 apart fall into nine different bins. Nine entries no longer
  // fit in 3 bits, hence the 4 below.
  for (int i = 0; i < 9; ++i) nine.push_back({RGB(std::uint8_t(i * 30), 0, 0), 1});
  const Palette p = PaletteOf(nine, 8);
  EXPECT_EQ(p.colorCount, 9);
  EXPECT_EQ(p.colorBits, 4);
  // Every colour keeps its own entry and exact value.
  for (auto [c, n] : nine) EXPECT_EQ(p.colors[p.IndexOf(c)], c);
}

// The low three bits of white's red are 7, so their sum is 500,000,000 * 7 = 3,500,000,000, above
// 2^31 = 2,147,483,648. A wrapped sum would give a wrong mean and shift the entry away from 255.
TEST(BuildPalette, WhiteOfAThousandSquarePicturesOverFiveHundredFramesStaysWhite) {
  // 500 million white pixels: the low-bit sums pass 2^31 and must not wrap.
  const Palette p = PaletteOf({{kWhite, 500'000'000}, {kBlack, 1}}, 8);
  EXPECT_EQ(Entries(p), (std::vector<Color>{kWhite, kBlack}));
}

TEST(BuildPalette, EmptyHistogramAndBadDepth) {
  ColorHistogram histogram;
  const Palette p = histogram.BuildPalette(8);
  // With nothing counted there is still one entry, black, so index 0 is valid even then.
  EXPECT_EQ(p.colorCount, 1);
  EXPECT_EQ(p.colors[0], kBlack);
  EXPECT_THROW(histogram.BuildPalette(9), Error);
  EXPECT_THROW(histogram.BuildPalette(-1), Error);
}

TEST(MapToPalette, PixelsTakeTheirBinsIndexAndUncountedColoursTakeZero) {
  ColorHistogram histogram;
  Image counted(3, 1, RGB(0, 255, 0));
  counted.SetPixel(0, 0, RGB(255, 0, 0));
  histogram.AddToHistogram(counted);
  const Palette p = histogram.BuildPalette(8);
  ASSERT_EQ(Entries(p), (std::vector<Color>{RGB(0, 255, 0), RGB(255, 0, 0)}));

  Image frame(2, 2, RGB(0, 255, 0));
  frame.SetPixel(1, 0, RGB(255, 0, 0));
  frame.SetPixel(0, 1, RGB(254, 1, 2));  // same bin as red
  frame.SetPixel(1, 1, RGB(0, 0, 255));  // never counted
  // Red 254 and 255 both give 31 after dropping three bits, so (254, 1, 2) gets red's index.
  // Blue's bin was not counted and falls back to index 0, which is green here.
  const IndexedImage mapped = MapToPalette(frame, p);
  EXPECT_EQ(mapped.PaletteSize(), 2);
  EXPECT_EQ(mapped.PaletteColor(0), RGB(0, 255, 0));
  EXPECT_EQ(mapped.PaletteColor(1), RGB(255, 0, 0));
  EXPECT_EQ(mapped.PaletteColor(2), kBlack);
  EXPECT_EQ(mapped.Index(0, 0), 0);
  EXPECT_EQ(mapped.Index(1, 0), 1);
  EXPECT_EQ(mapped.Index(0, 1), 1);
  EXPECT_EQ(mapped.Index(1, 1), 0);
}

TEST(SeriesCounter, CountsLikeAddingEveryPicture) {
  std::mt19937 rng(5);
  ColorHistogram direct, series;
  SeriesCounter counter(series);
  Image picture(23, 17, kWhite);
  for (int k = 0; k < 40; ++k) {
    // A few strokes of a few colours, sometimes nothing new, sometimes a repaint.
    const int strokes = k % 7 == 3 ? 0 : int(rng() % 30);
    for (int s = 0; s < strokes; ++s) {
      picture.SetPixel(int(rng() % 23), int(rng() % 17),
                       RGB(std::uint8_t(rng() % 4 * 80), std::uint8_t(rng()), 7));
    }
    // The fill comes after the strokes, so at this step all 391 pixels have one colour and
    // whatever was counted for the old picture no longer applies.
    if (k == 20) picture.Fill(RGB(3, 3, 3));
    direct.AddToHistogram(picture);
    counter.Add(picture);
  }
  // The bins of series are compared only after Finish; the counter writes into that histogram, not
  // into one of its own.
  counter.Finish();
  for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount); ++b) {
    const auto& x = direct.BinAt(b);
    const auto& y = series.BinAt(b);
    ASSERT_EQ(std::tie(x.red, x.green, x.blue, x.count), std::tie(y.red, y.green, y.blue, y.count))
        << "bin " << b;
  }
}

}  // namespace
}  // namespace pirukado
