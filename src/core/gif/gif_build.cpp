#include "core/gif/gif_build.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/common/error.h"
#include "core/common/large_blocks.h"
#include "core/gif/color_reduction.h"
#include "core/gif/exact_colors.h"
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
    if (track.used[std::size_t(frame)] != 0) return true;
  }
  return false;
}

// The file's order of the palette for the smallest GIF. An image's codes start as narrow
// as its highest index allows, so the entries are ranked one by one, each time taking the
// entry most wanted by the pictures still waiting for theirs, a picture weighing more the
// fewer entries it still waits for: pictures of few colours get small indices first.
std::array<std::uint8_t, 256> SmallestFileOrder(const Palette& palette,
                                                const std::vector<std::vector<int>>& pictures) {
  const int count = palette.colorCount;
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

// The colours the score draws with: the pens of its cells, the brushes of the filling
// ones, and the laser line.
std::vector<Color> DrawnColors(const Document& doc) {
  std::vector<Color> colors;
  for (const Track& track : doc.score) {
    for (int f = 0; f < kFrameCount; ++f) {
      if (track.used[std::size_t(f)] == 0) continue;
      colors.push_back(track.penColors[std::size_t(f)] & 0xFFFFFFu);
      switch (DrawMode(track.modes[std::size_t(f)])) {
        case DrawMode::Fill:
        case DrawMode::FillRect:
        case DrawMode::FillEllipse:
        case DrawMode::FillRoundRect:
        case DrawMode::PolyFill:
          colors.push_back(track.brushColors[std::size_t(f)] & 0xFFFFFFu);
          break;
        default:
          break;
      }
    }
  }
  if (doc.view.laserView) colors.push_back(doc.view.laserColor & 0xFFFFFFu);
  std::sort(colors.begin(), colors.end());
  colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
  return colors;
}

// First pass: counts the colours of the steps, always drawn forward. For the smallest file
// it also notes which colours each picture brings in, to order the palette by.
Palette CountColors(const Document& doc, const GifOptions& options, int depth,
                    const GifProgress& progress, std::array<std::uint8_t, 256>& fileIndexOf,
                    GifReport& report) {
  const int lastFrame = LastUsedFrame(doc.score);
  const bool exact = depth < 0;
  ColorHistogram histogram;
  SeriesCounter counter(histogram, &doc.background);
  std::optional<ExactColorCounter> exactCounter;
  if (exact) {
    exactCounter.emplace();
    counter.SetExact(&*exactCounter);
  }
  // Per picture counted, the bins (or, for the exact colours, the colours) it brought in.
  std::vector<std::vector<std::uint32_t>> brought;
  StepVisitor visitor;
  // Asked once for every frame drawn, so progress follows the frames, counted or not.
  visitor.wanted = [&](int f) {
    if (progress) progress(1, f, lastFrame);
    if (options.fastReduction) {
      return (f == 0 || FrameHoldsAction(doc.score, f)) && (f == 1 || f == lastFrame);
    }
    // The exact colours count every step: a colour no step counted could not be kept.
    return exact || f == 0 || FrameHoldsAction(doc.score, f);
  };
  visitor.changedPicture = [&](int, const Image& picture, const Rect& changed) {
    counter.Add(picture, &changed);
    if (options.smallest) brought.push_back(exact ? exactCounter->Brought() : counter.Brought());
  };
  ForEachStep(doc, false, visitor);
  counter.Finish();
  const Image& bg = doc.background;
  const std::uint64_t pixels = std::uint64_t(bg.Width()) * std::uint64_t(bg.Height());
  if (options.unchangedPixelsTransparent) {
    // A whole picture of the S colour, so that it gets an entry of its own.
    histogram.AddColor(options.unchangedPixelsColor, pixels);
    if (exact) exactCounter->AddPixels(options.unchangedPixelsColor, pixels);
  }
  Palette palette;
  if (exact) {
    exactCounter->Finish();
    palette = BuildExactPalette(histogram, *exactCounter, DrawnColors(doc));
    report.colors = int(exactCounter->Colors().size());
    report.moreColors = exactCounter->Overflowed();
    report.everyColorKept = !report.moreColors && report.colors <= 256;
  } else {
    palette = histogram.BuildPalette(depth);
  }
  for (int i = 0; i < 256; ++i) fileIndexOf[std::size_t(i)] = std::uint8_t(i);
  if (options.smallest) {
    std::vector<std::vector<int>> entries;
    for (const auto& keys : brought) {
      std::array<bool, 256> in{};
      entries.emplace_back();
      for (const std::uint32_t key : keys) {
        const int e = exact ? palette.IndexOf(key) : palette.binToIndex[key];
        if (!in[std::size_t(e)]) entries.back().push_back(e);
        in[std::size_t(e)] = true;
      }
    }
    fileIndexOf = SmallestFileOrder(palette, entries);
  }
  return palette;
}

}  // namespace

MergedSteps MergeShortSteps(const FrameWaits& waits, int lastStep, int zeroWaitPace,
                            std::int64_t shortest) {
  lastStep = std::clamp(lastStep, 0, kLastFrame);
  MergedSteps merged;
  merged.shown.assign(std::size_t(lastStep) + 1, false);
  merged.time.assign(std::size_t(lastStep) + 1, 0);
  std::int64_t time = 0;
  int lastShown = -1;
  for (int step = 0; step <= lastStep; ++step) {
    time += StepDuration(waits, step, zeroWaitPace);
    if (time >= shortest || step == lastStep) {
      if (time < shortest && lastShown >= 0) {
        // Too short at the end: the group before takes it.
        merged.shown[std::size_t(lastShown)] = false;
        time += merged.time[std::size_t(lastShown)];
        merged.time[std::size_t(lastShown)] = 0;
      }
      merged.shown[std::size_t(step)] = true;
      merged.time[std::size_t(step)] = time;
      lastShown = step;
      time = 0;
    }
  }
  return merged;
}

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
GifReport BuildInto(ByteSink& out, const Document& doc, const GifOptions& options,
                    const GifProgress& progress, const std::function<void(ByteSink&)>& drain) {
  GifReport report;
  const GiveBackPictures giveBack;
  const Image& bg = doc.background;
  if (bg.Width() > kMaxGifSide || bg.Height() > kMaxGifSide) {
    throw Error::TooLargeFor(FileFormat::Gif, bg.Width(), bg.Height());
  }
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Gif);
  const int depth = PaletteDepthOf(options.colors);
  if (options.smallest &&
      (!options.sizeOptimization || options.unchangedPixelsTransparent || options.transparent)) {
    throw Error::Internal(
        "The smallest GIF chooses its transparency itself: it needs size optimisation on, and "
        "S optimisation and transparent GIF off.");
  }
  const int lastFrame = LastUsedFrame(doc.score);

  Palette palette;
  std::array<std::uint8_t, 256> fileIndexOf{};
  const bool ownPalette = depth != 0;
  if (ownPalette) palette = CountColors(doc, options, depth, progress, fileIndexOf, report);

  FrameOptions frameOptions;
  frameOptions.sizeOptimization = options.sizeOptimization;
  frameOptions.transparent = options.transparent;
  frameOptions.unchangedPixelsTransparent = options.unchangedPixelsTransparent;
  frameOptions.unchangedPixelsColor = options.unchangedPixelsColor;
  frameOptions.smallest = options.smallest;
  frameOptions.countColorChanges = depth < 0;
  GifFrameWriter writer(out, frameOptions, ownPalette ? &palette : nullptr);
  writer.SetBackground(bg);
  if (ownPalette && options.smallest) writer.SetFileOrder(fileIndexOf);
  if (drain) writer.SetDrain(drain, kDrainBytes);
  if (progress) progress(2, 0, lastFrame);
  // Timing. A step's image carries its own delay; a step left out because its picture did
  // not change lengthens the image before it. With the default pace such a step adds only
  // a wait of its own, so that scores without waits keep their bytes (browsers play a delay
  // of 0 at the pace); any other pace, and any wait, make the delay the exact time.
  const int pace = std::max(options.zeroWaitPace, 0);
  const bool defaultPace = pace == kDefaultZeroWaitPace;
  const FrameWaits& waits = doc.frameWaits;
  MergedSteps merged;
  if (options.mergeShortSteps) merged = MergeShortSteps(waits, lastFrame, pace);
  struct StepTime {
    std::int64_t time;  // hundredths
    int delay;          // the delay written while nothing is added
    bool exact;         // left out, it makes the delay before it the exact time
  };
  auto timeOf = [&](int step) {
    const int wait = waits[std::size_t(step)];
    const std::int64_t time =
        options.mergeShortSteps ? merged.time[std::size_t(step)] : StepDuration(waits, step, pace);
    const bool single =
        !options.mergeShortSteps || step == 0 || merged.shown[std::size_t(step) - 1];
    if (!single) return StepTime{time, int(std::min<std::int64_t>(time, 65535)), true};
    return StepTime{time, wait <= 0 && !defaultPace ? pace : GifDelayOf(wait),
                    wait > 0 || !defaultPace};
  };
  std::int64_t heldTime = 0;  // how long the image written last lasts, so far
  int heldDelay = 0;          // and the delay it carries
  bool heldExact = false;     // whether that delay follows the time
  auto closeImage = [&] {
    if (heldDelay < 2 && heldTime < 10) ++report.slowedImages;
  };
  bool first = true;
  StepVisitor visitor;
  if (options.mergeShortSteps) {
    visitor.wanted = [&](int step) {
      if (progress) progress(2, step, lastFrame);
      return bool(merged.shown[std::size_t(step)]);
    };
  }
  visitor.changedPicture = [&](int step, const Image& picture, const Rect& changed) {
    const StepTime t = timeOf(step);
    if (writer.AddFrame(picture, t.delay, &changed)) {
      if (!first) closeImage();
      first = false;
      heldTime = t.time;
      heldDelay = t.delay;
      heldExact = false;
    } else {
      heldTime += t.time;
      heldExact = heldExact || t.exact;
      const int delay = GifDelayOf(int(std::min<std::int64_t>(heldTime, 65535)));
      if (heldExact && delay != heldDelay) {
        heldDelay = delay;
        writer.SetHeldDelay(delay);
      }
    }
    if (progress) progress(2, step, lastFrame);
  };
  visitor.working = [&] {
    if (progress) progress(2, 0, lastFrame);
  };
  ForEachStep(doc, doc.view.reversePlay, visitor);
  closeImage();
  writer.Finish();
  const GifFrameWriter::ColorChanges changes = writer.ChangedColors();
  report.images = writer.Images();
  report.changedInLast = changes.inLast;
  report.pixelsInLast = changes.pixelsInLast;
  report.changedInAll = changes.inAll;
  report.pixelsInAll = changes.pixelsInAll;
  return report;
}

}  // namespace

ByteSink BuildGifBytes(const Document& doc, const GifOptions& options, const GifProgress& progress,
                       GifReport* report) {
  ByteSink out;
  const GifReport built = BuildInto(out, doc, options, progress, {});
  if (report) *report = built;
  return out;
}

GifReport BuildGif(const std::string& fileName, const Document& doc, const GifOptions& options,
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
  const GifReport report = BuildInto(out, doc, options, progress, drain);
  drain(out);
  file->Commit();
  return report;
}

}  // namespace pirukado
