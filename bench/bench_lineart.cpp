/*
 * Times two imports end to end, an SVG text and a scanned bitmap, each turned first into a LineArt
 * and then into score cells by ScoreFromLineArt. Both inputs are generated by fixed arithmetic
 * before the timed loop, so runs stay comparable and only the conversion is measured.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/lineart/line_art_score.h"
#include "core/lineart/scan_tracer.h"
#include "core/lineart/svg_reader.h"
#include "core/render/canvas.h"

namespace pirukado {
namespace {

// An SVG of 1,000 filled and stroked curved paths scattered over 800 x 800.
std::string ThousandPaths() {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='800'>";
  unsigned seed = 1;
  // Unsigned overflow wraps by definition, which the generator relies on; the shift drops the low
  // bits, which repeat soonest.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  char path[200];
  for (int i = 0; i < 1000; ++i) {
    // Starts reach 779 at most, so the curves' end points, up to 20 further, stay within 800.
    std::snprintf(path, sizeof path,
                  "<path d='M%u %u c5 -10 15 -10 20 0 s10 10 0 20 q-10 5 -20 -20z' "
                  "fill='#%06x' stroke='black'/>",
                  next() % 780, next() % 780, next() % 0xFFFFFF);
    svg += path;
  }
  return svg + "</svg>";
}

// Reading the SVG and turning it into cells with five pens: the whole import.
void BM_ImportThousandPathSvg(benchmark::State& state) {
  const std::string svg = ThousandPaths();
  LineArtImportOptions options;
  options.pens = 5;
  for (auto _ : state) {
    const LineArt art = ReadSvgDrawing(
        {reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, "bench.svg");
    const LineArtImport result = ScoreFromLineArt(art, 800, 800, options);
    benchmark::DoNotOptimize(result.summary.cellsUsed);
  }
}
BENCHMARK(BM_ImportThousandPathSvg)->Unit(benchmark::kMillisecond);

// A 2,000 x 2,000 scan of rings and strokes: tracing, then the cells.
void BM_TraceScan2000(benchmark::State& state) {
  Image scan(2000, 2000, kWhite);
  Canvas canvas(scan);
  canvas.SetPen(kBlack, 6);
  canvas.SetBrush(kWhite, BrushStyle::Clear);
  for (int i = 0; i < 60; ++i) {
    // For i = 17 this gives (1749, 287): the ring ends at x = 1899, but the line runs to 2049,
    // past the right edge.
    const int x = 100 + (i * 397) % 1700, y = 100 + (i * 611) % 1700;
    canvas.Ellipse(x, y, x + 150, y + 100);
    canvas.MoveTo(x, y);
    canvas.LineTo(x + 300, y + 50);
  }
  for (auto _ : state) {
    const LineArt art = TraceScan(scan, {}, "bench.png");
    const LineArtImport result = ScoreFromLineArt(art, 2000, 2000, {});
    benchmark::DoNotOptimize(result.summary.cellsUsed);
  }
}
BENCHMARK(BM_TraceScan2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pirukado
