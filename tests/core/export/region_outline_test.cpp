#include "core/export/region_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pirukado {
namespace {

PixelMask MaskOf(const std::vector<std::string>& rows) {
  PixelMask m;
  m.height = int(rows.size());
  m.width = int(rows[0].size());
  for (const auto& row : rows) {
    for (char c : row) m.inside.push_back(c == '#' ? 1 : 0);
  }
  return m;
}

// The pixels whose centres the loops enclose by the even-odd rule: a ray from the centre
// to the right crosses the loops' vertical edges an odd number of times.
std::vector<std::string> EvenOddPixels(const std::vector<std::vector<Point>>& loops, int width,
                                       int height) {
  std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), '.'));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      int crossings = 0;
      for (const auto& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
          const Point a = loop[i], b = loop[(i + 1) % loop.size()];
          if (a.x != b.x) continue;
          if (a.x > cx && cy > std::min(a.y, b.y) && cy < std::max(a.y, b.y)) ++crossings;
        }
      }
      if (crossings % 2 == 1) rows[std::size_t(y)][std::size_t(x)] = '#';
    }
  }
  return rows;
}

TEST(OutlineLoops, EvenOddFillOfTheLoopsIsExactlyTheMask) {
  const std::vector<std::vector<std::string>> cases = {
      {"#"},
      {"....", ".##.", ".##.", "...."},
      // A ring: the hole stays open.
      {"#####", "#...#", "#.#.#", "#...#", "#####"},
      // Pixels meeting only at a corner belong to separate loops.
      {"#..", ".#.", "..#"},
      {"#.#", ".#.", "#.#"},
      {"#.#.", "####", ".#.#"},
      // A U whose arms come back together only diagonally.
      {"##.##", "#...#", "#.#.#", "##.##"},
      {"######", "######", "######"},
  };
  for (const auto& rows : cases) {
    const PixelMask mask = MaskOf(rows);
    const auto loops = OutlineLoops(mask);
    EXPECT_EQ(EvenOddPixels(loops, mask.width, mask.height), rows) << rows[0];
    for (const auto& loop : loops) {
      // Only corners where the loop turns: edges alternate between across and down.
      ASSERT_GE(loop.size(), 4u);
      ASSERT_EQ(loop.size() % 2, 0u);
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const Point a = loop[i], b = loop[(i + 1) % loop.size()], c = loop[(i + 2) % loop.size()];
        EXPECT_TRUE((a.x == b.x) != (a.y == b.y));
        EXPECT_NE(a.x == b.x, b.x == c.x) << "no turn at (" << b.x << ", " << b.y << ")";
      }
    }
  }
}

TEST(OutlineLoops, OneLoopPerBoundary) {
  EXPECT_EQ(OutlineLoops(MaskOf({"#####", "#...#", "#.#.#", "#...#", "#####"})).size(), 3u);
  const auto square = OutlineLoops(MaskOf({"...", ".#.", "..."}));
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0], (std::vector<Point>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
  EXPECT_TRUE(OutlineLoops(MaskOf({"...", "..."})).empty());
}

TEST(FloodArea, TakesTheFourConnectedAreaOfTheSeedColour) {
  const Color a = RGB(10, 20, 30), b = RGB(10, 20, 31);
  const std::vector<std::string> rows = {
      "aab.a",
      "abab.",
      "aa.ba",
      "bbbba",
  };
  Image picture(5, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const char c = rows[std::size_t(y)][std::size_t(x)];
      picture.SetPixel(x, y, c == 'a' ? a : c == 'b' ? b : kWhite);
    }
  }
  const PixelMask mask = FloodArea(picture, {0, 0});
  std::vector<std::string> got(4, std::string(5, '.'));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (mask.At(x, y)) got[std::size_t(y)][std::size_t(x)] = '#';
    }
  }
  // (2, 1) touches the area only diagonally; a colour one unit away is another colour.
  EXPECT_EQ(got, (std::vector<std::string>{"##...", "#....", "##...", "....."}));

  const PixelMask outside = FloodArea(picture, {5, 0});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_FALSE(outside.At(x, y));
  }
}

}  // namespace
}  // namespace pirukado
