#include "core/gif/gif_build.h"

#include <algorithm>
#include <array>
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

// The file's order of the palette for the smallest GIF. An image's codes start as narrow
// as its highest index allows, so the entries are ranked one by one, each time taking the
// entry most wanted by the pictures still waiting for theirs, a picture weighing more the
// fewer entries it still waits for: pictures of few colours get small indices first.
std::array<std::uint8_t, 256> SmallestFileOrder(const Palette& palette,
                                                const std::vector<std::vector<int>>& pictures) {
  const int count = palette.PaletteColorCount;
  std::vector<std::vector<int>> waiting;  // per picture, the entries it still waits for
  for (const auto& entries : pictures) {
    if (!entries.empty()) waiting.push_back(entries);
  }
  std::array<std::uint8_t, 256> fileIndexOf{};
  std::array<bool, 256> ranked{};
  for (int rank = 0; rank < count; ++rank) {
    std::array<double, 256> want{};
    for (const auto& entries : waiting) {
      for (const int e : entries)
        want[std::size_t(e)] += 1.0 / (double(entries.size()) * double(entries.size()));
    }
    int best = -1;
    for (int e = 0; e < count; ++e) {
      if (!ranked[std::size_t(e)] && (best < 0 || want[std::size_t(e)] > want[std::size_t(best)])) {
        best = e;
      }
    }
    ranked[std::size_t(best)] = true;
    fileIndexOf[std::size_t(best)] = std::uint8_t(rank);
    for (auto& entries : waiting) std::erase(entries, best);
    std::erase_if(waiting, [](const std::vector<int>& entries) { return entries.empty(); });
  }
  for (int e = count; e < 256; ++e) fileIndexOf[std::size_t(e)] = std::uint8_t(e);
  return fileIndexOf;
}

// First pass: counts the colours of the steps, always drawn forward. For the smallest file
// it also notes which colours each picture brings in, to order the palette by.
Palette CountColors(const Document& doc, const GifOptions& options, int depth,
                    const GifProgress& progress, std::array<std::uint8_t, 256>& fileIndexOf) {
  const int lastFrame = LastUsedFrame(doc.score);
  ColorHistogram histogram;
  SeriesCounter counter(histogram, &doc.BackgroundImage);
  std::vector<std::vector<std::uint32_t>> brought;
  StepVisitor visitor;
  // Asked once for every frame drawn, so progress follows the frames, counted or not.
  visitor.wanted = [&](int f) {
    if (progress) progress(1, f, lastFrame);
    if (f != 0 && !FrameHoldsAction(doc.score, f)) return false;
    return !options.fastReduction || f == 1 || f == lastFrame;
  };
  visitor.changedPicture = [&](int, const Image& picture, const Rect& changed) {
    counter.Add(picture, &changed);
    if (options.smallest) brought.push_back(counter.Brought());
  };
  ForEachStep(doc, false, visitor);
  counter.Finish();
  if (options.unchangedPixelsTransparent) {
    // A whole picture of the S colour, so that it gets an entry of its own.
    const Image& bg = doc.BackgroundImage;
    histogram.AddColor(options.unchangedPixelsColor, std::uint64_t(bg.Width()) * std::uint64_t(bg.Height()));
  }
  Palette palette = histogram.BuildPalette(depth);
  for (int i = 0; i < 256; ++i) fileIndexOf[std::size_t(i)] = std::uint8_t(i);
  if (options.smallest) {
    std::vector<std::vector<int>> entries;
    for (const auto& bins : brought) {
      std::array<bool, 256> in{};
      entries.emplace_back();
      for (const std::uint32_t bin : bins) {
        const int e = palette.BinToIndex[bin];
        if (!in[std::size_t(e)]) entries.back().push_back(e);
        in[std::size_t(e)] = true;
      }
    }
    fileIndexOf = SmallestFileOrder(palette, entries);
  }
  return palette;
}

}  // namespace

int PaletteDepthOf(ColorReduction colors) {
  const int value = int(colors);
  if (value < int(ColorReduction::Halftone) || value > int(ColorReduction::Exact)) {
    throw Error::OutOfRange(Quantity::ColorSetting, value, int(ColorReduction::Halftone),
                            int(ColorReduction::Exact));
  }
  if (colors == ColorReduction::Exact) return -1;
  return colors == ColorReduction::Halftone ? 0 : 9 - value;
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
    throw Error::TooLargeFor(FileFormat::Gif, bg.Width(), bg.Height());
  }
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Gif);
  const int depth = PaletteDepthOf(options.colors);
  if (depth < 0) throw Error::Internal("the exact colours are not built yet");
  if (options.smallest &&
      (!options.sizeOptimization || options.unchangedPixelsTransparent || options.transparent)) {
    throw Error::Internal(
        "The smallest GIF chooses its transparency itself: it needs size optimisation on, and "
        "S optimisation and transparent GIF off.");
  }
  const int lastFrame = LastUsedFrame(doc.score);

  Palette palette;
  std::array<std::uint8_t, 256> fileIndexOf{};
  const bool ownPalette = depth > 0;
  if (ownPalette) palette = CountColors(doc, options, depth, progress, fileIndexOf);

  FrameOptions frameOptions;
  frameOptions.sizeOptimization = options.sizeOptimization;
  frameOptions.transparent = options.transparent;
  frameOptions.unchangedPixelsTransparent = options.unchangedPixelsTransparent;
  frameOptions.unchangedPixelsColor = options.unchangedPixelsColor;
  frameOptions.smallest = options.smallest;
  GifFrameWriter writer(out, frameOptions, ownPalette ? &palette : nullptr);
  writer.SetBackground(bg);
  if (ownPalette && options.smallest) writer.SetFileOrder(fileIndexOf);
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
