/*
 * Checks that pictures own their pixels, that resizing discards the old contents, and that bad
 * coordinates, palette positions or sizes throw Error instead of being clamped.
 */
#include "core/picture/image.h"

#include <gtest/gtest.h>

#include "core/common/error.h"

namespace pirukado {
namespace {

TEST(Image, CopiesNeverAlias) {
  Image a(3, 2, kWhite);
  Image b = a;
  b.SetPixel(1, 1, 0x123456);
  EXPECT_EQ(a.Pixel(1, 1), kWhite);
  EXPECT_EQ(b.Pixel(1, 1), 0x123456u);
}

TEST(Image, ResizeGivesBlackPixels) {
  Image a(3, 2, kWhite);
  // The old pixels were white, so a resize that kept the overlapping 3 x 2 corner would fail the
  // loop below.
  a.Resize(4, 5);
  EXPECT_EQ(a.Width(), 4);
  EXPECT_EQ(a.Height(), 5);
  for (Color c : a.Pixels()) EXPECT_EQ(c, 0u);
}

TEST(Image, OutOfRangeAccessThrowsWithMessage) {
  Image a(3, 2);
  // One step past each edge: 3 is the width and 2 the height, so both already lie outside.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
    try {
      (void)a.Pixel(x, y);
      FAIL() << "no error for " << x << "," << y;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("out of range"), std::string::npos);
    }
    EXPECT_THROW(a.SetPixel(x, y, 0), Error);
  }
  EXPECT_THROW(Image(-1, 3), Error);
}

TEST(IndexedImage, ResizeClearsPixelsAndPalette) {
  IndexedImage p(2, 2);
  p.SetPaletteColor(3, 0xABCDEF);
  p.SetIndex(1, 1, 3);
  // Taken before the resize, so it must still hold the colour and the index that p loses.
  IndexedImage copy = p;
  p.Resize(3, 1);
  EXPECT_EQ(p.Index(2, 0), 0);
  EXPECT_EQ(p.PaletteColor(3), 0u);
  EXPECT_EQ(copy.PaletteColor(3), 0xABCDEFu);
  EXPECT_EQ(copy.Index(1, 1), 3);
}

TEST(IndexedImage, RangeChecks) {
  IndexedImage p(2, 2);
  EXPECT_THROW(p.Index(2, 0), Error);
  EXPECT_THROW(p.SetIndex(0, -1, 0), Error);
  EXPECT_THROW(p.PaletteColor(256), Error);
  EXPECT_THROW(p.SetPaletteColor(-1, 0), Error);
  EXPECT_THROW(p.SetPaletteSize(0), Error);
  EXPECT_THROW(p.SetPaletteSize(257), Error);
  p.SetPaletteSize(215);
  EXPECT_EQ(p.PaletteSize(), 215);
}

}  // namespace
}  // namespace pirukado
