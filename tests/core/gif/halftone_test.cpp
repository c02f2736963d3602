/*
 * Pins down the fixed halftone palette and the error-carrying conversion to it. Single pixels show
 * the thresholds alone, a tiny picture shows the path the error takes, and a long run of random
 * edits compares the converter, which keeps its result between calls, with a fresh conversion.
 * Each edit has to be reported to the converter before the next Convert.
 */
#include "core/gif/halftone.h"

#include <gtest/gtest.h>

#include <random>

namespace pirukado {
namespace {

TEST(HalftonePalette, LevelsSystemColoursAndBlackTail) {
  const auto& p = HalftonePalette();
  EXPECT_EQ(p[0], RGB(0, 0, 0));
  EXPECT_EQ(p[1], RGB(0, 0, 64));
  EXPECT_EQ(p[5], RGB(0, 43, 0));
  EXPECT_EQ(p[35], RGB(51, 0, 0));
  // An index is 35 * red + 5 * green + blue, with 6, 7 and 5 levels, which fills 0 to 209. Here
  // 105 + 10 + 3 = 118 is red level 3, green level 2 and blue level 3.
  EXPECT_EQ(p[35 * 3 + 5 * 2 + 3], RGB(153, 85, 192));
  EXPECT_EQ(p[209], RGB(255, 255, 255));
  EXPECT_EQ(p[210], RGB(128, 0, 0));
  EXPECT_EQ(p[211], RGB(128, 128, 0));
  EXPECT_EQ(p[212], RGB(128, 0, 128));
  EXPECT_EQ(p[213], RGB(192, 192, 192));
  EXPECT_EQ(p[214], RGB(128, 128, 128));
  for (int i = 215; i < 256; ++i) EXPECT_EQ(p[std::size_t(i)], kBlack) << i;
}

TEST(HalftoneConvert, LevelThresholdsOfASinglePixel) {
  // Pairs sit on both sides of a threshold: 25, 21, 31 stay at level 0 and 26, 22, 32 reach level
  // 1. The rule is not simply the nearest level: red 230 still goes to 204, though 255 is one step
  // nearer.
  const std::pair<Color, int> cases[] = {
      {RGB(25, 21, 31), 0},
      {RGB(26, 22, 32), 35 + 5 + 1},
      {RGB(128, 128, 128), 35 * 3 + 5 * 3 + 2},
      {RGB(230, 233, 223), 35 * 4 + 5 * 5 + 3},
      {RGB(231, 234, 224), 209},
      {kWhite, 209},
  };
  for (auto [color, index] : cases) {
    const IndexedImage out = HalftoneConvert(Image(1, 1, color));
    EXPECT_EQ(out.Index(0, 0), index) << std::hex << color;
    EXPECT_EQ(out.PaletteSize(), kHalftonePaletteSize);
  }
}

TEST(HalftoneConvert, BottomRowGoesFirstLeftToRightThenTheNextRightToLeft) {
  // Red only. Bottom row: 40 -> 51 (error 11), 36 -> 51 (15), 35 -> 51 (16).
  // Top row from the right: 90-6=84 -> 102; 90-14=76 -> 51; 110+2=112 -> 102.
  // Going top-down the top row would give 102 102 102; left to right on the second
  // row, 102 102 51.
  Image picture(3, 2);
  const int reds[2][3] = {{110, 90, 90}, {40, 40, 40}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) picture.SetPixel(x, y, RGB(std::uint8_t(reds[y][x]), 0, 0));
  }
  const IndexedImage out = HalftoneConvert(picture);
  // Red alone moves the index by 35 a level, so 35 is 51 and 70 is 102. The middle 90 of the top
  // row would give 70 by itself; the carried error pulls it down to 35.
  const int expected[2][3] = {{70, 35, 70}, {35, 35, 35}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(out.Index(x, y), expected[y][x]) << x << "," << y;
  }
  for (int i = 0; i < 256; ++i) EXPECT_EQ(out.PaletteColor(i), HalftonePalette()[std::size_t(i)]);
}

TEST(HalftoneConverter, RowsAskedForMatchAFreshConversionOfTheWholePicture) {
  std::mt19937 rng(3);
  // White stops a change at once, a mid-tone carries it along the rows, noise anywhere.
  for (const int background : {0, 1, 2}) {
    Image picture(37, 29, background == 0 ? kWhite : RGB(100, 150, 77));
    if (background == 2) {
      for (Color& c : picture.Pixels()) c = RGB(std::uint8_t(rng()), std::uint8_t(rng()), 90);
    }
    HalftoneConverter converter;
    converter.Convert(picture, 20);
    for (int k = 0; k < 60; ++k) {
      const int x0 = int(rng() % 37), y0 = int(rng() % 29);
      const Color c = RGB(std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()));
      for (int d = 0; d < 4; ++d) {
        if (picture.Contains(x0 + d, y0)) picture.SetPixel(x0 + d, y0, c);
      }
      // The reported range may run past the right edge: x0 can be 36, the last column, which makes
      // the end 39.
      converter.MarkChanged(y0, x0, x0 + 3);
      if (k == 10) {
        picture.SetPixel(36, 28, RGB(1, 2, 3));  // the first pixel converted
        converter.MarkChanged(28, 36, 36);
      }
      if (k == 20) {
        picture.SetPixel(0, 0, RGB(200, 2, 3));  // the last
        converter.MarkChanged(0, 0, 0);
      }
      if (k == 30) {
        for (Color& p : picture.Pixels()) p = RGB(std::uint8_t(rng()), 20, 200);
        converter.MarkAllChanged();
      }
      // Sometimes only the rows from the change down, sometimes all of them.
      const int firstRow = k % 3 == 0 ? 0 : int(rng() % 29);
      const IndexedImage& got = converter.Convert(picture, firstRow);
      const IndexedImage fresh = HalftoneConvert(picture);
      // Rows above firstRow were not asked for and may still hold an older result, so they are not
      // compared.
      for (int y = firstRow; y < 29; ++y) {
        for (int x = 0; x < 37; ++x) {
          ASSERT_EQ(got.Index(x, y), fresh.Index(x, y)) << "step " << k << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pirukado
