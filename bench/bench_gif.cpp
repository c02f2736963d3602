// Speed of the GIF output on the full sample score (500 frames, all five tracks) over a
// 640 x 480 white picture: the LZW encoder alone, and whole builds in each colour mode.

#include <benchmark/benchmark.h>

#include "bench/sample_scores.h"
#include "giftest/color_reduction.h"
#include "giftest/gif_build.h"
#include "giftest/lzw.h"
#include "render/canvas.h"
#include "render/renderer.h"

namespace pirukado {
namespace {

Document FullDocument() {
  Document doc;
  doc.score = MakeFullScore();
  doc.BackgroundImage = Image(640, 480, kWhite);
  return doc;
}

// The finished drawing, reduced to its own palette of 256 colours.
IndexedImage FullDrawing() {
  const Document doc = FullDocument();
  Image picture = doc.BackgroundImage;
  Canvas canvas(picture);
  DrawScore(doc.score, kTrackCount - 1, kLastFrame, canvas, false, Overlays{});
  ColorHistogram histogram;
  histogram.AddToHistogram(picture);
  const Palette palette = histogram.BuildPalette(8);
  return MapToPalette(picture, palette);
}

void BM_EncodeLzw(benchmark::State& state) {
  const IndexedImage drawing = FullDrawing();
  LzwEncoder encoder;
  ByteSink out;
  for (auto _ : state) {
    out.clear();
    EncodeLzw(drawing, 8, out, 0, 0, drawing.Width() - 1, drawing.Height() - 1, &encoder);
    benchmark::DoNotOptimize(out.data());
  }
  const auto pixels = std::int64_t(drawing.Width()) * drawing.Height();
  state.SetBytesProcessed(state.iterations() * pixels);
  state.counters["ratio"] = double(out.size()) / double(pixels);
}
BENCHMARK(BM_EncodeLzw)->Unit(benchmark::kMillisecond);

void BM_BuildGif(benchmark::State& state, int colorItem, bool reverse, bool sOpt) {
  Document doc = FullDocument();
  doc.view.ReversePlay = reverse;
  GifOptions options;
  options.ColorItem = colorItem;
  options.SOptimization = sOpt;
  std::size_t size = 0;
  for (auto _ : state) {
    const ByteSink bytes = BuildGifBytes(doc, options);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["KiB"] = double(size) / 1024.0;
}
BENCHMARK_CAPTURE(BM_BuildGif, own256, 1, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, own256_reverse, 1, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, own256_sopt, 1, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, halftone, 0, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, halftone_reverse, 0, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, halftone_sopt, 0, false, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pirukado
