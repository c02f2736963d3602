// Speed of the animation exports on the full sample score (500 frames, all five tracks) over
// a 640 x 480 white picture, each beside the GIF build of the same score: the counter
// "x_gif" is the export's time over the GIF's (default options), timed in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/sample_scores.h"
#include "core/export/apng_writer.h"
#include "core/export/svg_animation.h"
#include "core/export/webp_animation.h"
#include "core/gif/gif_build.h"

namespace pirukado {
namespace {

Document FullDocument(bool reverse) {
  Document doc;
  doc.score = MakeFullScore();
  doc.background = Image(640, 480, kWhite);
  doc.view.reversePlay = reverse;
  return doc;
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The quickest of three GIF builds, so that a busy moment weighs less.
double GifSeconds(const Document& doc) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(BuildGifBytes(doc, GifOptions{}).data());
    best = std::min(best, Seconds(start));
  }
  return best;
}

template <class Build>
void TimeExport(benchmark::State& state, bool reverse, Build build) {
  const Document doc = FullDocument(reverse);
  const double gif = GifSeconds(doc);
  std::size_t size = 0;
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size = build(doc);
    best = std::min(best, Seconds(start));
  }
  state.counters["KiB"] = double(size) / 1024.0;
  state.counters["x_gif"] = best / gif;
}

void BM_Webp(benchmark::State& state, bool reverse, int quality) {
  WebpOptions options;
  if (quality >= 0) options.lossyQuality = quality;
  TimeExport(state, reverse,
             [&](const Document& doc) { return BuildWebpBytes(doc, options).size(); });
}
BENCHMARK_CAPTURE(BM_Webp, lossless, false, -1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Webp, lossless_reverse, true, -1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Webp, lossy75, false, 75)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Apng(benchmark::State& state, bool reverse) {
  TimeExport(state, reverse, [](const Document& doc) { return BuildApngBytes(doc).size(); });
}
BENCHMARK_CAPTURE(BM_Apng, forward, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Apng, reverse, true)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ApngStrong(benchmark::State& state) {
  ApngOptions options;
  options.strongDeflate = true;
  TimeExport(state, false,
             [&](const Document& doc) { return BuildApngBytes(doc, options).size(); });
}
BENCHMARK(BM_ApngStrong)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Svg(benchmark::State& state, bool reverse) {
  TimeExport(state, reverse, [](const Document& doc) { return BuildSvgAnimationText(doc).size(); });
}
BENCHMARK_CAPTURE(BM_Svg, forward, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Svg, reverse, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pirukado
