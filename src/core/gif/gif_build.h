#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/gif/gif_writer.h"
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
};

// Progress of a build: pass 1 counts colours (own palette only), pass 2 writes the images;
// position runs 0 .. maximum (= LastUsedFrame) in each. It is called after every frame, so a
// window can also repaint from it. It may throw to abandon the build.
using GifProgress = std::function<void(int pass, int position, int maximum)>;

// The palette depth (3..8) of a reduction to a cut palette, 0 for the halftone palette and
// -1 for the exact colours. Throws Error for a value outside the enumeration.
int PaletteDepthOf(ColorReduction colors);

// The animated GIF of the whole score: one image per step 0 .. LastUsedFrame, each with the
// wait FrameWaits[step]. Reverse playback, the pen picture and the laser line come from the
// document's view. Throws Error for a picture with no pixel or one wider or higher than
// 65535 pixels (a GIF cannot hold it), for a colour reduction outside the enumeration, and
// for the smallest file asked together with options it cannot keep.
ByteSink BuildGifBytes(const Document& doc, const GifOptions& options,
                       const GifProgress& progress = {});

// Builds the GIF and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
void BuildGif(const std::string& fileName, const Document& doc, const GifOptions& options,
              const GifProgress& progress = {});

}  // namespace pirukado
