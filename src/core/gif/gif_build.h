#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/gif/gif_writer.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"

namespace pirukado {

// How the frames' true colours become the GIF's at most 256.
enum class ColorReduction : std::uint8_t {
  Halftone,    // a fixed halftone palette with error diffusion, no statistics
  Palette256,  // a palette cut out of the colours of the frames, of at most 256 entries
  Palette128,
  Palette64,
  Palette32,
  Palette16,
  Palette8,
  Exact,  // every colour of the frames as it is when they hold at most 256 in all
};

// The options of an animated GIF.
struct GifOptions {
  bool sizeOptimization = true;  // later images cover only the changed rectangle
  bool transparent = false;      // the first frame's top-left colour is transparent
  // Unchanged pixels take unchangedPixelsColor, which is made transparent.
  bool unchangedPixelsTransparent = false;
  Color unchangedPixelsColor = kWhite;
  ColorReduction colors = ColorReduction::Palette256;
  bool fastReduction = false;  // the palette counts only steps 1 and LastUsedFrame
  // The smallest file showing the same frames: unchanged pixels inside each changed
  // rectangle turn transparent where that makes the image shorter. It chooses the
  // transparency itself, so it needs size optimisation on, and unchanged pixels
  // transparent and transparent GIF off.
  bool smallest = false;
  // Hundredths of a second that a step without a wait lasts. With the default, such a step
  // keeps its delay of 0, which browsers play for that long.
  int zeroWaitPace = kDefaultZeroWaitPace;
  // Browsers play a delay below 2 hundredths as 10. With this, steps that short are merged
  // into the steps after them until each image lasts 2 hundredths or more, so that the GIF
  // keeps the real timing: an image shows the picture of the last step it holds.
  bool mergeShortSteps = false;
};

// What a build found out, for the user to be told.
struct GifReport {
  int images = 0;  // images written
  // The exact colours: how many colours the frames hold (0 for the other reductions, and
  // only a lower bound when there were too many to tell apart), and whether every one kept
  // its own entry.
  int colors = 0;
  bool moreColors = false;  // more colours than could be told apart: `colors` at least
  bool everyColorKept = false;
  // Pixels whose colour the GIF shows otherwise than the frame has it (exact colours only):
  // in the last image's frame, and summed over the frames of all images.
  std::uint64_t changedInLast = 0;
  std::uint64_t pixelsInLast = 0;
  std::uint64_t changedInAll = 0;
  std::uint64_t pixelsInAll = 0;
  // Images whose delay is below 2 hundredths while they should last less than the 10 that
  // browsers then show them for: the GIF plays slower than the score.
  int slowedImages = 0;
};

// The steps of the animation merged so that each lasts at least `shortest` hundredths: for
// every step, whether its picture is shown (the last step of its group), and for those, the
// hundredths the group lasts. A last group that is too short joins the one before it.
struct MergedSteps {
  std::vector<bool> shown;
  std::vector<std::int64_t> time;
};
MergedSteps MergeShortSteps(const FrameWaits& waits, int lastStep, int zeroWaitPace,
                            std::int64_t shortest = 2);

// Progress of a build: pass 1 counts colours (own palette only), pass 2 writes the images;
// position runs 0 .. maximum (= LastUsedFrame) in each. It is called after every frame, so a
// window can also repaint from it. It may throw to abandon the build.
using GifProgress = std::function<void(int pass, int position, int maximum)>;

// The palette depth (3..8) of a reduction to a cut palette, 0 for the halftone palette and
// -1 for the exact colours. Throws Error for a value outside the enumeration.
int PaletteDepthOf(ColorReduction colors);

// The animated GIF of the whole score: one image per step 0 .. LastUsedFrame, each with the
// wait FrameWaits[step] (or the pace for a step without one, unless the pace is the
// default). A step whose picture is the one before is left out, and its time goes to the
// image before it where it has a wait of its own (or the pace is not the default): that
// image's delay becomes the time until the next change. Reverse playback, the pen picture and the
// laser line come from the document's view. Throws Error for a picture with no pixel or one wider
// or higher than 65535 pixels (a GIF cannot hold it), for a colour reduction outside the
// enumeration, and for the smallest file asked together with options it cannot keep.
ByteSink BuildGifBytes(const Document& doc, const GifOptions& options,
                       const GifProgress& progress = {}, GifReport* report = nullptr);

// Builds the GIF and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
GifReport BuildGif(const std::string& fileName, const Document& doc, const GifOptions& options,
                   const GifProgress& progress = {});

}  // namespace pirukado
