#include "core/picture/contour.h"

#include <gtest/gtest.h>

#include "support/picture_rows.h"

namespace pirukado {
namespace {

using testing::PictureFromRows;

constexpr Color Grey(int level) {
  return RGB(std::uint8_t(level), std::uint8_t(level), std::uint8_t(level));
}

// A 3 x 3 picture: only the centre is filtered, from its four direct neighbours (the
// corners weigh nothing). Neighbours in the order up, left, right, down.
Image Cross(Color corner, Color centre, Color up, Color left, Color right, Color down) {
  Image p(3, 3, corner);
  p.SetPixel(1, 1, centre);
  p.SetPixel(1, 0, up);
  p.SetPixel(0, 1, left);
  p.SetPixel(2, 1, right);
  p.SetPixel(1, 2, down);
  return p;
}

struct CentreCase {
  const char* what;
  Image picture;
  int grey;   // centre level with the mid-grey base
  int white;  // centre level with the white base
};

TEST(ExtractMaskContours, CentreLevelsFollowTheLaplacianRatio) {
  const Color k = kBlack, w = kWhite;
  const std::vector<CentreCase> cases = {
      {"white, no black neighbour", Cross(k, w, w, w, w, w), 128, 255},
      {"white, 1 black neighbour", Cross(w, w, k, w, w, w), 168, 255},
      {"white, 2 black neighbours", Cross(w, w, k, k, w, w), 208, 255},
      {"white, 3 black neighbours", Cross(w, w, k, k, k, w), 248, 255},
      {"white, 4 black neighbours", Cross(w, w, k, k, k, k), 255, 255},
      {"black centre counts as flat", Cross(w, k, w, w, w, w), 128, 255},
      {"darker than its neighbours",
       Cross(k, Grey(100), Grey(200), Grey(200), Grey(200), Grey(200)), 0, 95},
      // V = R + 256 G + 65536 B: blue 1 (65536) over green 128 (32768) gives ratio 2.
      {"blue weighs 65536, green 256",
       Cross(k, RGB(0, 0, 1), RGB(0, 128, 0), RGB(0, 128, 0), RGB(0, 128, 0), RGB(0, 128, 0)), 208,
       255},
      // Centre 16, neighbours sum to 63: ratio 1/16, 128 + 2.5 rounds to the even 130.
      {"half rounds down to even",
       Cross(k, RGB(16, 0, 0), RGB(16, 0, 0), RGB(16, 0, 0), RGB(16, 0, 0), RGB(15, 0, 0)), 130,
       255},
      // Ratio 3/16: 128 + 7.5 rounds to the even 136.
      {"half rounds up to even",
       Cross(k, RGB(16, 0, 0), RGB(16, 0, 0), RGB(16, 0, 0), RGB(15, 0, 0), RGB(14, 0, 0)), 136,
       255},
      // Ratio -1/16 on the white base: 255 - 2.5 = 252.5 rounds to 252.
      {"white base, half below",
       Cross(k, RGB(16, 0, 0), RGB(16, 0, 0), RGB(16, 0, 0), RGB(16, 0, 0), RGB(17, 0, 0)), 126,
       252},
  };
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool grey : {true, false}) {
      const Image out = ExtractMaskContours(c.picture, grey);
      EXPECT_EQ(out.Pixel(1, 1), Grey(grey ? c.grey : c.white)) << (grey ? "grey" : "white");
      // The frame keeps its colours.
      for (int i = 0; i < 3; ++i) {
        for (auto [x, y] : {std::pair{i, 0}, {i, 2}, {0, i}, {2, i}}) {
          EXPECT_EQ(out.Pixel(x, y), c.picture.Pixel(x, y));
        }
      }
    }
  }
}

TEST(ExtractMaskContours, SingleWhitePixelInsideBlack) {
  const Image mask = PictureFromRows({
      "KKKKKK",
      "KKKKKK",
      "KKWKKK",
      "KKKKKK",
      "KKKKKK",
  });
  const Image out = ExtractMaskContours(mask, true);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      Color expected = Grey(128);
      if (x == 0 || y == 0 || x == 5 || y == 4) expected = kBlack;
      if (x == 2 && y == 2) expected = Grey(255);
      EXPECT_EQ(out.Pixel(x, y), expected) << x << "," << y;
    }
  }
  // On the white base a pure black-and-white picture is white inside its frame.
  const Image white = ExtractMaskContours(mask, false);
  for (int y = 1; y < 4; ++y) {
    for (int x = 1; x < 5; ++x) EXPECT_EQ(white.Pixel(x, y), kWhite);
  }
}

TEST(ExtractMaskContours, UniformPictureIsFlatBaseInsideAFrameOfItsColour) {
  const Color colour = RGB(10, 200, 30);
  for (bool grey : {true, false}) {
    const Image out = ExtractMaskContours(Image(5, 4, colour), grey);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool frame = x == 0 || y == 0 || x == 4 || y == 3;
        EXPECT_EQ(out.Pixel(x, y), frame ? colour : Grey(grey ? 128 : 255)) << x << "," << y;
      }
    }
  }
}

TEST(ExtractMaskContours, PicturesTwoPixelsAcrossPassUnchanged) {
  const Image tall = PictureFromRows({"RG", "BW", "KY", "CM"});
  const Image wide = PictureFromRows({"RGBWK", "YCMKW"});
  int calls = 0;
  auto count = [&](int, int) { ++calls; };
  EXPECT_EQ(ExtractMaskContours(tall, true, count), tall);
  EXPECT_EQ(ExtractMaskContours(wide, true, count), wide);
  EXPECT_EQ(ExtractMaskContours(Image(1, 1, kBlack), true, count), Image(1, 1, kBlack));
  EXPECT_EQ(calls, 0);
}

TEST(ExtractMaskContours, ReportsEveryFilteredColumnInOrder) {
  // Wider than one band of columns, to cover the band edges.
  const Image mask(150, 3, kWhite);
  std::vector<int> columns;
  ExtractMaskContours(mask, true, [&](int column, int lastColumn) {
    EXPECT_EQ(lastColumn, 149);
    columns.push_back(column);
  });
  std::vector<int> expected;
  for (int x = 1; x <= 148; ++x) expected.push_back(x);
  EXPECT_EQ(columns, expected);
}

TEST(ExtractMaskContours, ColumnsAcrossBandEdgesAreFilteredFromTheSource) {
  // A vertical black line at every x: each white pixel between two lines has two black
  // neighbours. A filter reading its own output would see grey instead.
  Image mask(140, 4, kWhite);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 140; x += 2) mask.SetPixel(x, y, kBlack);
  }
  const Image out = ExtractMaskContours(mask, true);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 139; ++x) {
      EXPECT_EQ(out.Pixel(x, y), Grey(x % 2 == 1 ? 208 : 128)) << x << "," << y;
    }
  }
}

TEST(ClampToByte, LimitsAndHalvesToEven) {
  const std::vector<std::pair<double, int>> cases = {
      {-0.1, 0},    {-1000, 0},   {0.0, 0},     {0.5, 0},      {1.5, 2},
      {2.5, 2},     {2.4, 2},     {2.6, 3},     {254.5, 254},  {254.6, 255},
      {255.0, 255}, {1e300, 255}, {253.5, 254}, {127.49, 127},
  };
  for (auto [r, expected] : cases) EXPECT_EQ(ClampToByte(r), expected) << r;
}

TEST(MaskCommands, NothingHappensWithoutAMask) {
  Document doc;
  EXPECT_FALSE(ExtractMaskContours(doc, true));
  EXPECT_FALSE(doc.mask);
  EXPECT_FALSE(doc.maskUndo);
  UndoMask(doc);
  EXPECT_FALSE(doc.mask);
  EXPECT_FALSE(doc.maskUndo);
}

TEST(MaskCommands, ExtractionKeepsTheOldMaskForUndo) {
  Document doc;
  const Image mask = PictureFromRows({"KKKK", "KWWK", "KWWK", "KKKK"});
  doc.mask = mask;
  doc.maskUndo = mask;
  ASSERT_TRUE(ExtractMaskContours(doc, true));
  const Image filtered = ExtractMaskContours(mask, true);
  EXPECT_EQ(*doc.mask, filtered);
  EXPECT_EQ(*doc.maskUndo, mask);

  UndoMask(doc);
  EXPECT_EQ(*doc.mask, mask);
  EXPECT_EQ(*doc.maskUndo, filtered);
  UndoMask(doc);
  EXPECT_EQ(*doc.mask, filtered);
  EXPECT_EQ(*doc.maskUndo, mask);

  // A second extraction filters the filtered picture and keeps the once-filtered one.
  ASSERT_TRUE(ExtractMaskContours(doc, true));
  EXPECT_EQ(*doc.maskUndo, filtered);
  EXPECT_EQ(*doc.mask, ExtractMaskContours(filtered, true));
}

TEST(MaskCommands, NarrowMaskIsRewrittenUnchanged) {
  Document doc;
  const Image mask = PictureFromRows({"RG", "BW", "KY"});
  doc.mask = mask;
  ASSERT_TRUE(ExtractMaskContours(doc, false));
  EXPECT_EQ(*doc.mask, mask);
  EXPECT_EQ(*doc.maskUndo, mask);
}

}  // namespace
}  // namespace pirukado
