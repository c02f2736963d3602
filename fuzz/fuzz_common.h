#pragma once

// Shared by the fuzz targets: a failed property ends the run with a message, so that
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/score/score.h"

namespace pirukado::fuzz {

[[noreturn]] inline void PropertyBroken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

#define PIRUKADO_FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::pirukado::fuzz::PropertyBroken(#condition))

// A score of a few used cells spread over the tracks and frames the input chooses, with
// modes, points, colours, pen sizes and rectangles as the input gives them.
inline Score ScoreFrom(FuzzedDataProvider& in, int lastFrame, int width, int height, int maxCells) {
  Score score{};
  const int cells = in.ConsumeIntegralInRange(0, maxCells);
  auto coordinate = [&](int side) {
    // Mostly inside the picture, sometimes anywhere an int32 reaches.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-4, side + 4)
                            : in.ConsumeIntegral<std::int32_t>();
  };
  for (int i = 0; i < cells && in.remaining_bytes() > 0; ++i) {
    Track& t = score[std::size_t(in.ConsumeIntegralInRange(0, kTrackCount - 1))];
    const auto f = std::size_t(in.ConsumeIntegralInRange(0, lastFrame));
    t.used[f] = 1;
    t.modes[f] = in.ConsumeIntegralInRange<std::uint8_t>(0, 14);
    t.points[f] = Point{coordinate(width), coordinate(height)};
    t.penColors[f] = in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
    t.brushColors[f] = in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
    t.penSizes[f] = in.ConsumeIntegralInRange<std::uint8_t>(0, 12);
    t.rects[f] = Rect{coordinate(width), coordinate(height), coordinate(width), coordinate(height)};
  }
  return score;
}

}  // namespace pirukado::fuzz
