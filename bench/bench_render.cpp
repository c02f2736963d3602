#include <benchmark/benchmark.h>

#include "bench/sample_scores.h"
#include "images/image.h"
#include "render/canvas.h"
#include "render/renderer.h"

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
