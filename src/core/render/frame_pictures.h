#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/picture/image.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "core/score/document.h"

namespace pirukado {

// The pictures a playback shows, one frame after another, drawn as cheaply as the order
// allows: the next frame forward draws only that frame's cells, a step back puts back the
// pixels the frame overwrote, and only a jump elsewhere draws again from the background.
// Every picture equals DrawShownPicture(doc, kTrackCount - 1, frame, false).
class FramePictures {
 public:
  // How a step back is made: by putting back what the frames overwrote, which costs the
  // memory of those pixels while playing forward, or by drawing again from the background.
  enum class StepBack { PutBack, Redraw };
  // `stepBackBudget` bounds the pixels kept for putting back; 0 chooses four pictures'
  // worth (at least 64 MiB). Past it, a step back draws again from the background.
  explicit FramePictures(const Document& doc, StepBack stepBack = StepBack::PutBack,
                         std::size_t stepBackBudget = 0);

  // The picture of frames 0..frame with that frame's overlays; -1 gives the background.
  // Valid until the next call.
  const Image& Show(int frame);
  // The box outside which the picture last shown equals the one shown before it (for the
  // first, everything); kNoPixels when nothing changed.
  const Rect& Changed() const { return changed_; }
  // The picture last shown, overlays included.
  const Image& Picture() const { return drawn_; }

 private:
  void DrawFromBackground();
  void DrawNext();
  void TakeBackFrame();

  const Document& doc_;
  Overlays overlays_;
  bool putBack_;
  std::size_t budget_;
  Image drawn_;
  Canvas canvas_{drawn_};
  int frame_ = -1;  // drawn_ holds frames 0..frame_
  RunCounts runCounts_{};
  // What each frame from 0 to frame_ overwrote, while the budget lasts.
  std::vector<PixelJournal> journals_;
  std::vector<Rect> frameBoxes_;
  std::size_t journalBytes_ = 0;
  bool keeping_ = true;
  // Stepped back: the canvas's memory of chains drawn may be ahead of the picture, so the
  // next step forward draws again from the background.
  bool steppedBack_ = false;
  PixelJournal overlayJournal_;
  Rect overlayBox_ = kNoPixels;
  Rect changed_ = kNoPixels;
  bool first_ = true;
};

// Writes the pixels [box.left, box.right] x [box.top, box.bottom] of `source` shown at
// `scale` as 0xFFRRGGBB words (a 32-bit RGB QImage's layout) into `out`, whose row y holds
// the shown picture's row y and lies `stride` words after the one before. Below 1 each shown
// pixel is the mean of the source pixels it covers, so thin lines stay visible; at 1 and
// above it is the nearest source pixel. Each shown pixel depends on its own source pixels
// alone, so redrawing only where the source changed gives the same picture as a whole scale.
void ScaleForShow(const Image& source, double scale, const Rect& box, std::uint32_t* out,
                  std::ptrdiff_t stride);
// The shown size of a side at `scale`: at least 1 pixel.
int ShownSide(int side, double scale);
// The box of shown pixels that depend on the source box at `scale`, within the shown size.
Rect ShownBox(const Image& source, double scale, const Rect& sourceBox);

}  // namespace pirukado
