// Speed of the GIF output on the full sample score (500 frames, all five tracks) over a
// 640 x 480 white picture: the LZW encoder alone, and whole builds in each colour mode.
// Then the same strokes over larger white pictures (the strokes stay where they are), with
// and without their flood fills, written to a file: CPU time, and the peak memory of the
// process during the build in MiB and in pictures of that size.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "bench/sample_scores.h"
#include "core/gif/color_reduction.h"
#include "core/gif/gif_build.h"
#include "core/gif/lzw.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {
namespace {

Document FullDocument() {
  Document doc;
  doc.score = MakeFullScore();
  doc.background = Image(640, 480, kWhite);
  return doc;
}

// The finished drawing, reduced to its own palette of 256 colours.
IndexedImage FullDrawing() {
  const Document doc = FullDocument();
  Image picture = doc.background;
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

// The baseline: a plain encoder with a direct table of 4096 x 257 entries, wiped whole at
// every reset, codes packed through a 32-bit accumulator one byte at a time.
class PlainLzw {
 public:
  void Encode(ByteSink& out, int bits, const IndexedImage& picture) {
    const std::uint32_t clear = 1u << bits, end = clear + 1;
    std::uint32_t next = 0, width = 0, acc = 0, count = 0;
    std::uint8_t block[255];
    std::size_t fill = 0;
    auto flushByte = [&](std::uint8_t b) {
      block[fill++] = b;
      if (fill == 255) {
        out.push_back(255);
        out.insert(out.end(), block, block + 255);
        fill = 0;
      }
    };
    auto emit = [&](std::uint32_t code) {
      if ((1u << width) < next) ++width;
      acc += code << count;
      count += width;
      while (count >= 8) {
        flushByte(std::uint8_t(acc));
        acc >>= 8;
        count -= 8;
      }
    };
    auto reset = [&] {
      next = clear + 2;
      width = std::uint32_t(bits) + 1;
      std::memset(table_, 0, sizeof table_);
    };
    reset();
    emit(clear);
    std::uint32_t p = picture.Row(0)[0], r = p + 1;
    bool first = true;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        if (first) {
          first = false;
          continue;
        }
        const std::uint32_t v = picture.Row(y)[x];
        if (table_[r][v + 1] != 0) {
          p = r = table_[r][v + 1];
        } else if (next < 4095) {
          emit(p);
          table_[r][v + 1] = std::uint16_t(next++);
          p = v;
          r = v + 1;
        } else {
          emit(p);
          emit(clear);
          reset();
          p = v;
          r = v + 1;
        }
      }
    }
    emit(p);
    emit(end);
    if (count > 0) {
      const std::uint32_t pending = count;
      emit(0);
      if (pending + width < 8) flushByte(std::uint8_t(acc));
    }
    if (fill > 0) {
      out.push_back(std::uint8_t(fill));
      out.insert(out.end(), block, block + fill);
    }
    out.push_back(0);
  }

 private:
  std::uint16_t table_[4096][257];
};

void BM_EncodeLzwPlain(benchmark::State& state) {
  const IndexedImage drawing = FullDrawing();
  auto plain = std::make_unique<PlainLzw>();
  ByteSink out, ours;
  EncodeLzw(drawing, 8, ours, 0, 0, drawing.Width() - 1, drawing.Height() - 1);
  for (auto _ : state) {
    out.clear();
    plain->Encode(out, 8, drawing);
    benchmark::DoNotOptimize(out.data());
  }
  if (out != ours) state.SkipWithError("the plain encoder wrote other bytes");
  state.SetBytesProcessed(state.iterations() * std::int64_t(drawing.Width()) * drawing.Height());
}
BENCHMARK(BM_EncodeLzwPlain)->Unit(benchmark::kMillisecond);

void BM_BuildGif(benchmark::State& state, int colorItem, bool reverse, bool sOpt,
                 bool smallest = false) {
  Document doc = FullDocument();
  doc.view.reversePlay = reverse;
  GifOptions options;
  options.colors = ColorReduction(colorItem);
  options.unchangedPixelsTransparent = sOpt;
  options.smallest = smallest;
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
BENCHMARK_CAPTURE(BM_BuildGif, own256_smallest, 1, false, false, true)
    ->Unit(benchmark::kMillisecond);
// The exact colours beside the default road: the same frames, counted by colour as well.
BENCHMARK_CAPTURE(BM_BuildGif, exact, int(ColorReduction::Exact), false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, exact_reverse, int(ColorReduction::Exact), true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, exact_smallest, int(ColorReduction::Exact), false, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGif, halftone_smallest, 0, false, false, true)
    ->Unit(benchmark::kMillisecond);

// The sample over a picture of thousands of colours, where the exact colours keep the
// drawn ones and those covering the most pixels and cut the rest.
void BM_BuildGifOverPhoto(benchmark::State& state, int colorItem) {
  Document doc = FullDocument();
  Image& bg = doc.background;
  for (int y = 0; y < bg.Height(); ++y) {
    for (int x = 0; x < bg.Width(); ++x) {
      bg.SetPixel(x, y,
                  RGB(std::uint8_t(x * 255 / bg.Width()), std::uint8_t(y * 255 / bg.Height()),
                      std::uint8_t((x ^ y) & 0xF0)));
    }
  }
  GifOptions options;
  options.colors = ColorReduction(colorItem);
  std::size_t size = 0;
  for (auto _ : state) {
    const ByteSink bytes = BuildGifBytes(doc, options);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["KiB"] = double(size) / 1024.0;
}
BENCHMARK_CAPTURE(BM_BuildGifOverPhoto, own256, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGifOverPhoto, exact, int(ColorReduction::Exact))
    ->Unit(benchmark::kMillisecond);

// The process's peak resident memory (VmHWM) in KiB, and a fresh start for it.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The sample's strokes over a white picture of the given size; without fills the flood
// fills are left out (a fill covers more of a larger picture by nature).
Document SampleOver(int width, int height, bool fills) {
  Document doc;
  doc.score = MakeFullScore();
  if (!fills) {
    for (Track& track : doc.score) {
      for (int f = 0; f < kFrameCount; ++f) {
        if (track.modes[std::size_t(f)] == ModeCode(DrawMode::Fill)) track.used[std::size_t(f)] = 0;
      }
    }
  }
  doc.background = Image(width, height, kWhite);
  return doc;
}

void BM_BuildGifFile(benchmark::State& state, bool fills, bool reverse, int colorItem) {
  const int width = int(state.range(0)), height = int(state.range(1));
  Document doc = SampleOver(width, height, fills);
  doc.view.reversePlay = reverse;
  GifOptions options;
  options.colors = ColorReduction(colorItem);
  const std::string path = "/tmp/bench_gif_" + std::to_string(::getpid()) + ".gif";
  const double pictureMiB = double(width) * height * sizeof(Color) / (1 << 20);
  ResetPeak();
  const long base = PeakKiB();
  long peak = 0;
  for (auto _ : state) {
    BuildGif(path, doc, options);
    peak = std::max(peak, PeakKiB());
  }
  std::remove(path.c_str());
  state.counters["peak_MiB"] = double(peak) / 1024;
  // What the build adds to the process, in pictures: the document's own background is one.
  state.counters["pictures"] = (double(peak - base) / 1024) / pictureMiB + 1;
  state.counters["goal_MiB"] = 4 * pictureMiB + 32;  // four pictures and 32 MB
}
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1280, 960})->Args({2560, 1920})->Args({4096, 4096});
  b->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_BuildGifFile, strokes, false, false, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BuildGifFile, strokes_reverse, false, true, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BuildGifFile, strokes_dither, false, false, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BuildGifFile, strokes_exact, false, false, int(ColorReduction::Exact))
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BuildGifFile, with_fills, true, false, 1)->Apply(Sizes);

}  // namespace
}  // namespace pirukado
