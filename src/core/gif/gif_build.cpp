#include "core/gif/gif_build.h"

#include <optional>
#include <string>

#include "core/common/error.h"
#include "core/common/large_blocks.h"
#include "core/gif/color_reduction.h"
#include "core/gif/frame_optimizer.h"
#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {

namespace {

constexpr int kMaxGifSide = 65535;
constexpr std::size_t kDrainBytes = std::size_t(1) << 20;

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
  SeriesCounter counter(histogram, &doc.BackgroundImage);
  StepVisitor visitor;
  // Asked once for every frame drawn, so progress follows the frames, counted or not.
  visitor.wanted = [&](int f) {
    if (progress) progress(1, f, lastFrame);
    if (f != 0 && !FrameHoldsAction(doc.score, f)) return false;
    return !options.FastReduction || f == 1 || f == lastFrame;
  };
  visitor.changedPicture = [&](int, const Image& picture, const Rect& changed) {
    counter.Add(picture, &changed);
  };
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
    throw Error("the colour setting must be -1 to 6, not " + std::to_string(colorItem));
  }
  return colorItem <= 0 ? 0 : 9 - colorItem;
}

namespace {

// The passes reuse each other's pictures through the kept large blocks; once the build is
// over, they go back to the system.
struct GiveBackPictures {
  ~GiveBackPictures() { ReleaseKeptLargeBlocks(); }
};

// Builds the GIF into `out`; with a drain, `out` is handed on in pieces as it grows.
void BuildInto(ByteSink& out, const Document& doc, const GifOptions& options,
               const GifProgress& progress, const std::function<void(ByteSink&)>& drain) {
  const GiveBackPictures giveBack;
  const Image& bg = doc.BackgroundImage;
  if (bg.Width() > kMaxGifSide || bg.Height() > kMaxGifSide) {
    throw Error("The picture is " + std::to_string(bg.Width()) + " x " +
                std::to_string(bg.Height()) +
                " pixels; a GIF picture can be at most 65535 pixels wide and high.");
  }
  if (bg.Empty()) throw Error("The picture has no pixel; there is nothing to write as a GIF.");
  const int depth = PaletteDepthOfItem(options.ColorItem);
  const int lastFrame = LastUsedFrame(doc.score);

  Palette palette;
  const bool ownPalette = depth > 0;
  if (ownPalette) palette = CountColors(doc, options, depth, progress);

  FrameOptions frameOptions;
  frameOptions.SizeOptimization = options.SizeOptimization;
  frameOptions.Transparent = options.Transparent;
  frameOptions.SOptimization = options.SOptimization;
  frameOptions.SColor = options.SColor;
  GifFrameWriter writer(out, frameOptions, ownPalette ? &palette : nullptr);
  writer.SetBackground(bg);
  if (drain) writer.SetDrain(drain, kDrainBytes);
  if (progress) progress(2, 0, lastFrame);
  StepVisitor visitor;
  visitor.changedPicture = [&](int step, const Image& picture, const Rect& changed) {
    writer.AddFrame(picture, doc.frameWaits[std::size_t(step)], &changed);
    if (progress) progress(2, step, lastFrame);
  };
  visitor.working = [&] {
    if (progress) progress(2, 0, lastFrame);
  };
  ForEachStep(doc, doc.view.ReversePlay, visitor);
  writer.Finish();
}

}  // namespace

ByteSink BuildGifBytes(const Document& doc, const GifOptions& options,
                       const GifProgress& progress) {
  ByteSink out;
  BuildInto(out, doc, options, progress, {});
  return out;
}

void BuildGif(const std::string& fileName, const Document& doc, const GifOptions& options,
              const GifProgress& progress) {
  // The file is written as the images are made, not held whole in memory. It is opened
  // with the first bytes, after everything that can be checked beforehand was checked.
  std::optional<AtomicFileWriter> file;
  auto drain = [&](ByteSink& bytes) {
    if (!file) file.emplace(fileName);
    file->Write(bytes);
    bytes.clear();
  };
  ByteSink out;
  BuildInto(out, doc, options, progress, drain);
  drain(out);
  file->Commit();
}

}  // namespace pirukado
