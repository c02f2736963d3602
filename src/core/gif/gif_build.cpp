#include "core/gif/gif_build.h"

#include <string>

#include "core/common/error.h"
#include "core/gif/color_reduction.h"
#include "core/gif/frame_optimizer.h"
#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {

namespace {

constexpr int kMaxGifSide = 65535;

bool FrameHoldsAction(const Score& score, int frame) {
  for (const Track& track : score) {
    if (track.Used[std::size_t(frame)] != 0) return true;
  }
  return false;
}

// First pass: counts the colours of the steps, always drawn forward.
Palette CountColors(const Document& doc, const GifOptions& options, int depth,
                    const GifProgress& progress) {
  const int lastFrame = LastUsedFrame(doc.score);
  ColorHistogram histogram;
  SeriesCounter counter(histogram);
  StepVisitor visitor;
  // Asked once for every frame drawn, so progress follows the frames, counted or not.
  visitor.wanted = [&](int f) {
    if (progress) progress(1, f, lastFrame);
    if (f != 0 && !FrameHoldsAction(doc.score, f)) return false;
    return !options.FastReduction || f == 1 || f == lastFrame;
  };
  visitor.picture = [&](int, const Image& picture) { counter.Add(picture); };
  ForEachStep(doc, false, visitor);
  counter.Finish();
  if (options.SOptimization) {
    // A whole picture of the S colour, so that it gets an entry of its own.
    const Image& bg = doc.BackgroundImage;
    histogram.AddColor(options.SColor, std::uint64_t(bg.Width()) * std::uint64_t(bg.Height()));
  }
  return histogram.BuildPalette(depth);
}

}  // namespace

int PaletteDepthOfItem(int colorItem) {
  if (colorItem < -1 || colorItem > 6) {
    throw Error::OutOfRange(Quantity::ColorSetting, colorItem, -1, 6);
  }
  return colorItem <= 0 ? 0 : 9 - colorItem;
}

ByteSink BuildGifBytes(const Document& doc, const GifOptions& options,
                       const GifProgress& progress) {
  const Image& bg = doc.BackgroundImage;
  if (bg.Width() > kMaxGifSide || bg.Height() > kMaxGifSide) {
    throw Error::TooLargeFor(FileFormat::Gif, bg.Width(), bg.Height());
  }
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Gif);
  const int depth = PaletteDepthOfItem(options.ColorItem);
  const int lastFrame = LastUsedFrame(doc.score);

  Palette palette;
  const bool ownPalette = depth > 0;
  if (ownPalette) palette = CountColors(doc, options, depth, progress);

  ByteSink out;
  FrameOptions frameOptions;
  frameOptions.SizeOptimization = options.SizeOptimization;
  frameOptions.Transparent = options.Transparent;
  frameOptions.SOptimization = options.SOptimization;
  frameOptions.SColor = options.SColor;
  GifFrameWriter writer(out, frameOptions, ownPalette ? &palette : nullptr);
  if (progress) progress(2, 0, lastFrame);
  StepVisitor visitor;
  visitor.picture = [&](int step, const Image& picture) {
    writer.AddFrame(picture, doc.frameWaits[std::size_t(step)]);
    if (progress) progress(2, step, lastFrame);
  };
  visitor.working = [&] {
    if (progress) progress(2, 0, lastFrame);
  };
  ForEachStep(doc, doc.view.ReversePlay, visitor);
  writer.Finish();
  return out;
}

void BuildGif(const std::string& fileName, const Document& doc, const GifOptions& options,
              const GifProgress& progress) {
  const ByteSink bytes = BuildGifBytes(doc, options, progress);
  WriteFileAtomically(fileName, bytes);
}

}  // namespace pirukado
