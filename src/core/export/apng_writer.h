#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/export/png_encoder.h"
#include "core/export/shown_frames.h"
#include "core/picture/image.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"

namespace pirukado {

// How the pixels of an animated PNG are stored.
struct ApngColors {
  enum class Type : std::uint8_t {
    Rgba,     // truecolour with alpha, 8 bits a channel
    Indexed,  // a palette of `colors`, 8 bits a pixel
  };
  Type type = Type::Rgba;
  std::vector<Color> colors;
  // The index that stands for a transparent pixel, -1 for none: frames after the first then
  // replace their rectangle whole.
  int transparent = -1;
};

// The most compact way to store the colours given (every colour the frames hold): a
// palette when 256 or fewer, with index 0 transparent when there is room for it; else
// truecolour with alpha. The palette takes a byte a pixel even when fewer bits would do:
// unfiltered bytes of zeros deflate as well, and ffmpeg lays frames of fewer bits over
// each other wrongly.
ApngColors ChooseApngColors(std::vector<Color> colors);

// Writes an animated PNG that loops forever, frame by frame: the first frame is the whole
// picture and is also the still image that readers without animation show; every later one
// covers only a rectangle and is laid over the frame before it (dispose "none", blend
// "over"). Inside the rectangle the pixels that did not change are transparent, so the
// frame before shows through and the frame compresses into long runs of zeros. (A palette
// of 256 colours has no room for a transparent index: its frames replace their rectangle.)
class ApngWriter {
 public:
  // With `strongest`, palette frames are also tried with filtered rows, and the shorter kept.
  ApngWriter(int width, int height, ApngColors colors = {}, PngDeflate deflate = PngDeflate::Runs,
             bool strongest = false);

  // `area` is inclusive; the first frame must cover the whole picture. `start` is when the
  // frame starts, in hundredths of a second: the frame before lasts until then. `previous`
  // is the frame before (none for the first), the same size as `picture`. A colour the
  // colour choice does not hold is an error.
  void AddFrame(const Image& picture, const Rect& area, std::int64_t start, const Image* previous);
  // The finished file; the last frame lasts until `end`. The writer is spent afterwards.
  PngBytes Finish(std::int64_t end);

 private:
  PngBytes Pixels(const Image& picture, const Rect& area, const Image* previous) const;
  void SetDelayOfLast(std::int64_t until);
  int IndexOf(Color c) const;

  PngBytes out_;
  int width_;
  int height_;
  ApngColors colors_;
  PngDeflate deflate_;
  bool strongest_;
  std::vector<std::uint32_t> keys_;  // colour -> value, open addressing
  std::vector<std::uint8_t> values_;
  std::size_t controlAt_ = 0;    // where the acTL chunk starts
  std::size_t lastFrameAt_ = 0;  // where the fcTL chunk of the last frame starts
  std::int64_t lastStart_ = 0;
  std::uint32_t frames_ = 0;
  std::uint32_t sequence_ = 0;
};

struct ApngOptions {
  // Hundredths of a second that a step without a wait lasts.
  int zeroWaitPace = kDefaultZeroWaitPace;
  // Compress harder: truecolour frames with zlib's best level, palette frames also tried
  // with filtered rows. Smaller, and slower.
  bool strongDeflate = false;
};

// The animated PNG of the whole score: one frame for each frame of the GIF, each starting
// at its step's start time (StepStartTimes), each after the first covering only its changed
// rectangle. Reverse playback, the pen picture and the laser line come from the document's
// view, as for the GIF. A first pass finds the colours, so that frames of 256 colours or
// fewer are stored as palette indices.
PngBytes BuildApngBytes(const Document& doc, const ApngOptions& options = {},
                        const ExportProgress& progress = {});

// Builds the animated PNG and writes it to the file whole: a failure leaves no file, and an
// existing file as it was.
void BuildApng(const std::string& fileName, const Document& doc, const ApngOptions& options = {},
               const ExportProgress& progress = {});

}  // namespace pirukado
