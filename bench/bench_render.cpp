#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/sample_scores.h"
#include "core/picture/image.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {
namespace {

// What the display does after every change with the whole score shown: a fresh copy of the
// background and DrawScore over all 2,500 cells.
void BM_DrawScoreFull(benchmark::State& state) {
  const Score score = MakeFullScore();
  const Image background(640, 480, kWhite);
  for (auto _ : state) {
    Image picture = background;
    Canvas canvas(picture);
    DrawScore(score, 4, kLastFrame, canvas, false, Overlays{});
    benchmark::DoNotOptimize(picture.Pixels().data());
  }
}
BENCHMARK(BM_DrawScoreFull)->Unit(benchmark::kMillisecond);

// The same with the mask view's outline-only drawing (no fills).
void BM_DrawScoreOutlineOnly(benchmark::State& state) {
  const Score score = MakeFullScore();
  const Image background(640, 480, kWhite);
  for (auto _ : state) {
    Image picture = background;
    Canvas canvas(picture);
    DrawScore(score, 4, kLastFrame, canvas, true, Overlays{});
    benchmark::DoNotOptimize(picture.Pixels().data());
  }
}
BENCHMARK(BM_DrawScoreOutlineOnly)->Unit(benchmark::kMillisecond);

// The GIF build's way: one DrawFrame per frame on an accumulating picture.
void BM_DrawFramesAccumulating(benchmark::State& state) {
  const Score score = MakeFullScore();
  const Image background(640, 480, kWhite);
  for (auto _ : state) {
    Image picture = background;
    Canvas canvas(picture);
    RunCounts runs{};
    for (int f = 0; f < kFrameCount; ++f) DrawFrame(score, f, 4, runs, false, canvas);
    benchmark::DoNotOptimize(picture.Pixels().data());
  }
}
BENCHMARK(BM_DrawFramesAccumulating)->Unit(benchmark::kMillisecond);

// The worst case of the chain redraws: every track one wide Bezier run over all 500
// frames, so each track redraws a growing chain 166 times.
void BM_DrawScoreLongWideChains(benchmark::State& state) {
  Score score{};
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(range));
  };
  for (Track& track : score) {
    Point at{320, 240};
    for (int f = 0; f < kFrameCount; ++f) {
      at.x = std::clamp(at.x + next(41) - 20, 0, 639);
      at.y = std::clamp(at.y + next(41) - 20, 0, 479);
      track.points[f] = at;
      track.penColors[f] = RGB(std::uint8_t(next(256)), 0, 0);
      track.penSizes[f] = 9;
      track.used[f] = 1;
      track.modes[f] = ModeCode(DrawMode::Bezier);
    }
  }
  const Image background(640, 480, kWhite);
  for (auto _ : state) {
    Image picture = background;
    Canvas canvas(picture);
    DrawScore(score, 4, kLastFrame, canvas, false, Overlays{});
    benchmark::DoNotOptimize(picture.Pixels().data());
  }
}
BENCHMARK(BM_DrawScoreLongWideChains)->Unit(benchmark::kMillisecond);

// Copying the background alone, the floor under every figure above.
void BM_CopyBackground(benchmark::State& state) {
  const Image background(640, 480, kWhite);
  for (auto _ : state) {
    Image picture = background;
    benchmark::DoNotOptimize(picture.Pixels().data());
  }
}
BENCHMARK(BM_CopyBackground)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pirukado
