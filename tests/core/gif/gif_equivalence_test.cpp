// The GIF build compares, counts and maps only where frames drew and keeps only the part of
// the pictures that ever changed. These tests hold its bytes against a build that does all
// of that on whole pictures, on random scores and on the sample, forward and reversed, for
// every option set.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "bench/sample_scores.h"
#include "core/gif/color_reduction.h"
#include "core/gif/frame_optimizer.h"
#include "core/gif/gif_build.h"
#include "core/gif/step_pictures.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "core/render/still.h"
#include "support/random_score.h"

namespace pirukado {
namespace {

bool FrameHoldsAction(const Score& score, int frame) {
  for (const Track& track : score) {
    if (track.used[std::size_t(frame)] != 0) return true;
  }
  return false;
}

// Hands the pictures of the steps, in order, to a function.
using Steps = std::function<void(bool reverse, const std::function<void(int, const Image&)>&)>;

// Each step drawn from scratch with DrawScore, as the display draws it.
Steps DrawnFromScratch(const Document& doc) {
  return [&doc](bool reverse, const std::function<void(int, const Image&)>& take) {
    const int last = LastUsedFrame(doc.score);
    for (int step = 0; step <= last; ++step) {
      Image picture = doc.background;
      Canvas canvas(picture);
      DrawScore(doc.score, LastUsedTrack(doc.score), reverse ? last - step : step, canvas, false,
                OverlaysOf(doc));
      take(step, picture);
    }
  };
}

// The steps as ForEachStep hands them over without their boxes.
Steps WalkedWithoutBoxes(const Document& doc) {
  return [&doc](bool reverse, const std::function<void(int, const Image&)>& take) {
    StepVisitor visitor;
    visitor.picture = take;
    ForEachStep(doc, reverse, visitor);
  };
}

// The GIF built the plain way: every counted picture counted whole, every frame compared
// with the last one written over the whole picture, every picture kept whole.
ByteSink WholePictureGif(const Document& doc, const GifOptions& options, const Steps& steps) {
  const int depth = PaletteDepthOf(options.colors);
  const int last = LastUsedFrame(doc.score);
  Palette palette;
  if (depth > 0) {
    ColorHistogram histogram;
    steps(false, [&](int f, const Image& picture) {
      if (f != 0 && !FrameHoldsAction(doc.score, f)) return;
      if (options.fastReduction && f != 1 && f != last) return;
      histogram.AddToHistogram(picture);
    });
    if (options.unchangedPixelsTransparent) {
      const Image& bg = doc.background;
      histogram.AddColor(options.unchangedPixelsColor,
                         std::uint64_t(bg.Width()) * std::uint64_t(bg.Height()));
    }
    palette = histogram.BuildPalette(depth);
  }
  FrameOptions frameOptions;
  frameOptions.sizeOptimization = options.sizeOptimization;
  frameOptions.transparent = options.transparent;
  frameOptions.unchangedPixelsTransparent = options.unchangedPixelsTransparent;
  frameOptions.unchangedPixelsColor = options.unchangedPixelsColor;
  ByteSink out;
  GifFrameWriter writer(out, frameOptions, depth > 0 ? &palette : nullptr);
  // A step left out lengthens the image before it when it has a wait of its own.
  std::int64_t heldTime = 0;
  bool exact = false;
  steps(doc.view.reversePlay, [&](int step, const Image& picture) {
    const int wait = doc.frameWaits[std::size_t(step)];
    const std::int64_t time = wait > 0 ? wait : kDefaultZeroWaitPace;
    if (writer.AddFrame(picture, wait)) {
      heldTime = time;
      exact = false;
    } else {
      heldTime += time;
      exact = exact || wait > 0;
      if (exact) writer.SetHeldDelay(int(std::min<std::int64_t>(heldTime, 65535)));
    }
  });
  writer.Finish();
  return out;
}

struct OptionSet {
  const char* name;
  int colorItem;
  bool sizeOpt, transparent, sOpt, fast;
};

// Every option on its own and the mixes the batch tool's reference runs use.
constexpr OptionSet kOptionSets[] = {
    {"default", 1, true, false, false, false},
    {"dither", 0, true, false, false, false},
    {"32 whole transparent", 4, false, true, false, false},
    {"S white fast", 1, true, false, true, true},
    {"8 S transparent", 6, true, true, true, false},
    {"dither S whole", 0, false, false, true, false},
    {"16 fast whole", 5, false, false, false, true},
};

GifOptions OptionsOf(const OptionSet& set, Color sColor) {
  GifOptions options;
  options.colors = ColorReduction(set.colorItem);
  options.sizeOptimization = set.sizeOpt;
  options.transparent = set.transparent;
  options.unchangedPixelsTransparent = set.sOpt;
  options.fastReduction = set.fast;
  options.unchangedPixelsColor = sColor;
  return options;
}

void ExpectSameBytes(Document doc, const std::vector<OptionSet>& sets, bool fromScratch,
                     const std::string& what) {
  for (const bool reverse : {false, true}) {
    doc.view.reversePlay = reverse;
    const Steps steps = fromScratch ? DrawnFromScratch(doc) : WalkedWithoutBoxes(doc);
    for (const OptionSet& set : sets) {
      // The S colour white is the background's: unchanged pixels and white strokes meet.
      const GifOptions options = OptionsOf(set, set.sOpt && set.fast ? kWhite : RGB(40, 200, 100));
      ASSERT_EQ(BuildGifBytes(doc, options), WholePictureGif(doc, options, steps))
          << what << ", " << set.name << (reverse ? ", reversed" : ", forward");
    }
  }
}

TEST(GifBuildShortCuts, RandomScoresGiveTheBytesOfWholePictureWork) {
  const std::vector<OptionSet> sets(std::begin(kOptionSets), std::end(kOptionSets));
  struct Case {
    std::uint32_t seed;
    int width, height, frames;
    bool fills, overlays;
  };
  const Case cases[] = {
      {1, 120, 90, 160, true, false}, {2, 120, 90, 160, false, true},
      {3, 64, 200, 90, true, true},   {4, 300, 40, 120, false, false},
      {5, 1, 1, 30, true, true},      {6, 250, 180, 60, true, false},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.score = testing::RandomScore(c.seed, c.width, c.height, c.frames, c.fills);
    doc.background = Image(c.width, c.height, RGB(250, 248, 240));
    if (c.seed % 2 == 0) {
      // A background of stripes, so that drawing over it meets many colours.
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          doc.background.SetPixel(x, y, (x / 7 + y / 5) % 3 ? kWhite : RGB(90, 160, 30));
        }
      }
    }
    for (int f = 0; f < kFrameCount; ++f) doc.frameWaits[std::size_t(f)] = f % 7;
    if (c.overlays) {
      Image pen(9, 12, RGB(200, 0, 90));
      pen.SetPixel(0, 0, kWhite);  // its transparent colour
      doc.penPicture = pen;
      doc.view.penView = true;
      doc.view.laserView = true;
      doc.view.laserColor = RGB(255, 128, 0);
      doc.view.laserOrigin = {5, 7};
    }
    ExpectSameBytes(doc, sets, true, "seed " + std::to_string(c.seed));
  }
}

TEST(GifBuildShortCuts, TheSampleGivesTheBytesOfWholePictureWork) {
  Document doc;
  doc.score = MakeFullScore();
  doc.background = Image(640, 480, kWhite);
  for (int f = 0; f < kFrameCount; ++f) doc.frameWaits[std::size_t(f)] = 1 + f % 4;
  ExpectSameBytes(doc, {kOptionSets[0], kOptionSets[3]}, false, "the sample");
}

}  // namespace
}  // namespace pirukado
