#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/export/png_encoder.h"
#include "core/export/shown_frames.h"
#include "core/picture/image.h"
#include "core/score/document.h"

namespace pirukado {

// Writes an animated PNG that loops forever, frame by frame: the first frame is the whole
// picture and is also the still image that readers without animation show; every later one
// covers only a rectangle and is laid over the frame before it (dispose "none", blend
// "over"). Inside the rectangle the pixels that did not change are transparent, so the
// frame before shows through and the frame compresses into long runs of zeros.
class ApngWriter {
 public:
  ApngWriter(int width, int height);

  // `area` is inclusive; the first frame must cover the whole picture. The delay is in
  // hundredths of a second, as a GIF holds it. `previous` is the frame before (none for the
  // first), the same size as `picture`.
  void AddFrame(const Image& picture, const Rect& area, int delay, const Image* previous);
  // The finished file. The writer is spent afterwards.
  PngBytes Finish();

 private:
  PngBytes out_;
  int width_;
  int height_;
  std::size_t controlAt_ = 0;  // where the acTL chunk starts
  std::uint32_t frames_ = 0;
  std::uint32_t sequence_ = 0;
};

// The animated PNG of the whole score: one frame for each frame of the GIF, with its delay,
// each after the first covering only its changed rectangle. Reverse playback, the pen
// picture and the laser line come from the document's view, as for the GIF.
PngBytes BuildApngBytes(const Document& doc, const ExportProgress& progress = {});

// Builds the animated PNG and writes it to the file whole: a failure leaves no file, and an
// existing file as it was.
void BuildApng(const std::string& fileName, const Document& doc,
               const ExportProgress& progress = {});

}  // namespace pirukado
