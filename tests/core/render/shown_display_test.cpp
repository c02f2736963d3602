/*
 * Checks what a ShownDisplay shows: a zoomed picture inside a white margin, a dotted focus frame
 * on the picture's edge, and a pointer cross. SmallDisplay builds the display under test. Region
 * reads part of it through RenderRegion and turns pixels into letters, so expected output can be
 * written as rows of text. PixelAt reads the same pixels one by one and must agree.
 */
#include "core/render/shown_display.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pirukado {
namespace {

// The set is closed under inversion (R 0x0000FF becomes c 0xFFFF00, W becomes K), so inverted
// pixels have letters too.
const std::map<char, Color> kColors = {
    {'W', 0xFFFFFF}, {'K', 0x000000}, {'R', 0x0000FF}, {'G', 0x00FF00},
    {'B', 0xFF0000}, {'c', 0xFFFF00}, {'m', 0xFF00FF}, {'y', 0x00FFFF},
};

char NameOf(Color c) {
  for (const auto& [name, color] : kColors) {
    if (color == c) {
      return name;
    }
  }
  return '?';
}

// The display region as rows of colour letters, read through RenderRegion.
std::vector<std::string> Region(const ShownDisplay& d, int x0, int y0, int w, int h) {
  std::vector<std::uint32_t> words(std::size_t(w * h), 0);
  d.RenderRegion(x0, y0, w, h, words.data(), w);
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = words[std::size_t(y * w + x)];
      EXPECT_EQ(v >> 24, 0xFFu);
      // RenderRegion's words hold red in bits 16 to 23, Color in bits 0 to 7, so the outer bytes
      // are swapped: 0xFFFF0000 gives 0x0000FF, R.
      row += NameOf(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
    }
    rows.push_back(row);
  }
  return rows;
}

// A 3 x 2 picture: R G B over K W R.
ShownDisplay SmallDisplay(int zoom) {
  ShownDisplay d;
  d.picture = Image(3, 2);
  const char* rows[] = {"RGB", "KWR"};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      d.picture.SetPixel(x, y, kColors.at(rows[y][x]));
    }
  }
  d.zoom = zoom;
  return d;
}

TEST(ShownDisplayTest, ZoomedPictureSitsInsideTheMarginWithTheDottedFocusFrame) {
  const ShownDisplay d = SmallDisplay(2);
  EXPECT_EQ(d.Width(), 46);
  EXPECT_EQ(d.Height(), 44);
  // The margin is 10 pixels times the zoom: 20 + 3 * 2 + 20 = 46 wide. The rectangle ends with its
  // exclusive right and bottom edges, not a size.
  EXPECT_EQ(d.PictureRect(), (Rect{20, 20, 26, 24}));
  // Columns 18..27, rows 18..25: the blocks are 2 x 2, every other pixel of the frame's
  // border is inverted.
  const std::vector<std::string> expected = {
      "WWWWWWWWWW",  //
      "WWWWWWWWWW",  //
      "WWcRmGyBWW",  //
      "WWRRGGByWW",  //
      "WWWKWWRRWW",  //
      "WWKWWKRcWW",  //
      "WWWWWWWWWW",  //
      "WWWWWWWWWW",  //
  };
  // A frame pixel is inverted where column plus row is even: (20, 20) turns R into c, (21, 20)
  // stays R.
  EXPECT_EQ(Region(d, 18, 18, 10, 8), expected);
}

TEST(ShownDisplayTest, PointerCrossInvertsTwoFullLinesAndLeavesTheirCrossingAsItWas) {
  ShownDisplay d = SmallDisplay(2);
  d.cross = Point{1, 0};  // display column 22, row 20
  const std::vector<std::string> expected = {
      "WWWWKWWWWW",  //
      "KKRcmmByKK",  //
      "WWRRmGByWW",  //
  };
  // The cross is applied over the frame: (20, 20) goes from c back to R, while the crossing at
  // (22, 20) keeps the frame's m.
  EXPECT_EQ(Region(d, 18, 19, 10, 3), expected);
  // The lines run over the whole display, margin included.
  EXPECT_EQ(d.PixelAt(22, 0), kBlack);
  EXPECT_EQ(d.PixelAt(22, 43), kBlack);
  EXPECT_EQ(d.PixelAt(0, 20), kBlack);
  EXPECT_EQ(d.PixelAt(45, 20), kBlack);
}

TEST(ShownDisplayTest, CrossOutsideTheDisplayDrawsNothing) {
  ShownDisplay d = SmallDisplay(1);
  // At zoom 1 this is column 10 - 50 = -40 and row 10 + 400 = 410, both beyond the 23 x 22
  // display.
  d.cross = Point{-50, 400};
  for (int y = 0; y < d.Height(); ++y) {
    for (int x = 0; x < d.Width(); ++x) {
      ShownDisplay plain = SmallDisplay(1);
      ASSERT_EQ(d.PixelAt(x, y), plain.PixelAt(x, y)) << x << "," << y;
    }
  }
}

TEST(ShownDisplayTest, PixelAtAgreesWithRegionsAndIsWhiteOutside) {
  ShownDisplay d = SmallDisplay(3);
  d.cross = Point{2, 1};
  std::vector<std::uint32_t> all(std::size_t(d.Width() * d.Height()));
  d.RenderRegion(0, 0, d.Width(), d.Height(), all.data(), d.Width());
  for (int y = 0; y < d.Height(); ++y) {
    for (int x = 0; x < d.Width(); ++x) {
      const std::uint32_t v = all[std::size_t(y * d.Width() + x)];
      ASSERT_EQ(d.PixelAt(x, y), ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
    }
  }
  EXPECT_EQ(d.PixelAt(-1, 5), kWhite);
  EXPECT_EQ(d.PixelAt(5, d.Height()), kWhite);
}

TEST(ShownDisplayTest, DisplaySizeFollowsPictureAndZoom) {
  ShownDisplay d;
  d.picture = Image(200, 200);
  d.zoom = 1;
  EXPECT_EQ(d.Width(), 220);
  d.zoom = 3;
  EXPECT_EQ(d.Width(), 660);
  EXPECT_EQ(d.Height(), 660);
  // Margin and picture both scale: 30 + 200 * 3 = 630.
  EXPECT_EQ(d.PictureRect(), (Rect{30, 30, 630, 630}));
}

}  // namespace
}  // namespace pirukado
