#pragma once

#include <functional>
#include <string>

#include "core/gif/gif_writer.h"
#include "core/score/document.h"

namespace pirukado {

// The GIF options of the main window, as the save command reads them from its controls.
struct GifOptions {
  bool SizeOptimization = true;  // later images cover only the changed rectangle
  bool Transparent = false;      // the first frame's top-left colour is transparent
  bool SOptimization = false;    // unchanged pixels take SColor, made transparent
  // The colour reduction item: -1 (none) or 0 "256デイザ" is the halftone palette; 1..6 are
  // own palettes of 256, 128, 64, 32, 16, 8 colours.
  int ColorItem = 1;
  Color SColor = kWhite;
  bool FastReduction = false;  // the own palette counts only steps 1 and LastUsedFrame
  // The smallest file showing the same frames: unchanged pixels inside each changed
  // rectangle turn transparent where that makes the image shorter. It chooses the
  // transparency itself, so it needs size optimisation on, S optimisation and transparent
  // GIF off.
  bool Smallest = false;
};

// Progress of a build: pass 1 counts colours (own palette only), pass 2 writes the images;
// position runs 0 .. maximum (= LastUsedFrame) in each. It is called after every frame, so a
// window can also repaint from it. It may throw to abandon the build.
using GifProgress = std::function<void(int pass, int position, int maximum)>;

// The palette depth of a colour item, or 0 for the halftone palette.
int PaletteDepthOfItem(int colorItem);

// The animated GIF of the whole score: one image per step 0 .. LastUsedFrame, each with the
// wait FrameWaits[step]. Reverse playback, the pen picture and the laser line come from the
// document's view. Throws Error for a picture with no pixel or one wider or higher than
// 65535 pixels (a GIF cannot hold it), for a colour item outside -1..6, and for the
// smallest file asked together with options it cannot keep.
ByteSink BuildGifBytes(const Document& doc, const GifOptions& options,
                       const GifProgress& progress = {});

// Builds the GIF and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
void BuildGif(const std::string& fileName, const Document& doc, const GifOptions& options,
              const GifProgress& progress = {});

}  // namespace pirukado
