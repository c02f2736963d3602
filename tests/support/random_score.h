/*
 * Fills the tracks one after another with runs of cells, a stroke of several or a single shape,
 * each followed by a gap that may be empty. The seed alone decides the draws, so adding or
 * reordering one changes the scores that existing seeds give.
 */
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "core/score/score.h"

namespace pirukado::testing {

// A random score of every kind of cell, strokes reaching past the picture's edges, with
// gaps between them, in about `frames` frames; with `fills` also flood fills and polygon
// fills.
inline Score RandomScore(std::uint32_t seed, int w, int h, int frames, bool fills) {
  std::mt19937 random(seed);
  // Both ends are included, and hi must not be below lo. A plain remainder is used because the
  // standard distributions may differ between libraries.
  auto between = [&](int lo, int hi) { return lo + int(random() % std::uint32_t(hi - lo + 1)); };
  const DrawMode strokes[] = {DrawMode::Pen, DrawMode::Pen, DrawMode::Bezier};
  const DrawMode shapes[] = {DrawMode::Rect,    DrawMode::Ellipse,   DrawMode::FillRect,
                             DrawMode::FillEllipse, DrawMode::RoundRect, DrawMode::FillRoundRect,
                             DrawMode::Dot,     DrawMode::Fill,  DrawMode::PolyFill};
  Score score{};
  for (int t = 0; t < kTrackCount; ++t) {
    int f = between(0, 10);
    while (f < frames) {
      const bool stroke = random() % 2 == 0;
      // Fill and PolyFill stand last, at 7 and 8, so stopping at 6 leaves them out.
      DrawMode mode = stroke ? strokes[between(0, 2)] : shapes[between(0, fills ? 8 : 6)];
      const int count = stroke ? between(2, 25) : 1;
      Point at{between(-15, w + 15), between(-15, h + 15)};
      const Color pen = random() & 0xFFFFFF, brush = random() & 0xFFFFFF;
      const int size = std::array{1, 1, 2, 3, 5, 9, 17}[std::size_t(between(0, 6))];
      for (int i = 0; i < count && f < frames; ++i, ++f) {
        at.x += between(-12, 12);
        at.y += between(-12, 12);
        Cell c;
        c.point = at;
        c.penColor = pen;
        c.brushColor = brush;
        c.penSize = std::uint8_t(size);
        c.used = 1;
        c.mode = ModeCode(mode);
        // The offsets may be negative, so right can lie left of left and bottom above top.
        c.rect = {at.x, at.y, at.x + between(-40, 40), at.y + between(-30, 30)};
        SetCell(score[std::size_t(t)], f, c);
      }
      f += std::array{0, 0, 1, 3}[std::size_t(between(0, 3))];
    }
  }
  return score;
}

}  // namespace pirukado::testing
