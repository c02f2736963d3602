#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/gif/color_reduction.h"
#include "core/gif/gif_writer.h"
#include "core/gif/halftone.h"
#include "core/gif/lzw.h"
#include "core/gif/region_copy.h"
#include "core/picture/image.h"

namespace pirukado {

// The frame options of the main window.
struct FrameOptions {
  bool sizeOptimization = true;  // later images cover only the changed rectangle
  bool transparent = false;      // the first frame's top-left colour is transparent
  // Unchanged pixels take unchangedPixelsColor, which is made transparent.
  bool unchangedPixelsTransparent = false;
  Color unchangedPixelsColor = kWhite;
  // The smallest images showing the same frames: in each changed rectangle, pixels that did
  // not change turn transparent where that encodes shorter, chosen image by image. Needs
  // size optimisation on and the two transparency options off.
  bool smallest = false;
  // Counts the pixels whose palette entry is not their exact colour (a palette only).
  bool countColorChanges = false;
};

// The bounding box (inclusive) of the pixels where the pictures differ by their exact
// colour. With no difference it is (W - 1, H - 1, 0, 0), which has a positive width and
// height only for a 1 x 1 picture. The pictures must have the same size.
Rect FindChangedRect(const Image& current, const Image& previous);
// The same, looking only inside `within`: a caller that knows the pictures to be equal
// outside it gets the same rectangle at the cost of that box.
Rect FindChangedRect(const Image& current, const Image& previous, const Rect& within);

// Writes the images of an animated GIF from the true-colour frames of its steps: the first
// frame whole, with the file header; every later frame compared with the last one written,
// dropped when nothing changed, otherwise reduced to the palette and written as the
// changed rectangle (or the whole picture) with the transparency the options ask for.
class GifFrameWriter {
 public:
  // With a palette every frame is mapped through it; without one (nullptr) frames are
  // converted to the halftone palette. The palette must outlive the writer.
  GifFrameWriter(ByteSink& out, const FrameOptions& options, const Palette* palette);

  // The picture the frames are drawn over. With it, the box passed with the first frame
  // says where that frame differs from the background, and the writer keeps only the part
  // of the frames that ever changed instead of whole pictures. It must outlive the writer.
  void SetBackground(const Image& background);
  // For the smallest images: the index in the file of each palette entry (a permutation),
  // so that the entries most images use can take the small indices.
  void SetFileOrder(const std::array<std::uint8_t, 256>& fileIndexOf);

  // Returns whether the frame was written. Every frame has the first frame's size. A caller
  // that knows where the frame can differ from the one added before passes that box as
  // `changed`; the frame is then compared, mapped and copied only there, and the bytes
  // written are the same.
  bool AddFrame(const Image& frame, int delay, const Rect* changed = nullptr);
  // The last image written stays in the output until the next one is written or Finish,
  // and its delay can be changed till then: a frame that changes nothing adds its time to
  // the image before it.
  void SetHeldDelay(int delay);
  // Appends the comment and the trailer.
  void Finish();
  // Hands the output to `drain` whenever it has grown past `drainAt` bytes (also while a
  // large image is encoded), so that it can go on to a file; the drain empties it.
  void SetDrain(std::function<void(ByteSink&)> drain, std::size_t drainAt);

  int TransparentIndex() const { return transparentIndex_; }
  int Images() const { return images_; }
  // With countColorChanges: the pixels shown in another colour than their frame's, in the
  // frame of the last image written and summed over the frames of all of them.
  struct ColorChanges {
    std::uint64_t inLast = 0;
    std::uint64_t pixelsInLast = 0;
    std::uint64_t inAll = 0;
    std::uint64_t pixelsInAll = 0;
  };
  ColorChanges ChangedColors() const { return changes_; }
  int GifColorBits() const { return colorBits_; }

 private:
  void AddFirstFrame(const Image& frame, int delay, const Rect* changed);
  void CountImage(int w, int h);
  void HoldNextImage();
  void Drain();
  bool BackgroundFits(const Image& frame) const;
  // Makes the kept pictures hold the box, taking what they newly hold from the background.
  void CoverKept(const Rect& box);
  std::optional<Point> LastUnchangedPixel(const Image& frame, const Rect& changed) const;
  void WriteSmallest(const Image& frame, const Rect& area, const std::uint8_t* pixels,
                     std::ptrdiff_t stride, int delay);

  ByteSink& out_;
  FrameOptions options_;
  const Palette* palette_;
  int colorBits_ = 8;
  int transparentIndex_ = -1;
  bool started_ = false;
  int images_ = 0;
  ColorChanges changes_;
  std::uint64_t changedNow_ = 0;  // in the frame last written
  int width_ = 0;
  int height_ = 0;
  const Image* background_ = nullptr;
  // The last frame written, as rendered, and (with a palette) its indices; outside their
  // box it is the background.
  RegionCopy<Color> previous_;
  RegionCopy<std::uint8_t> indexed_;
  Rect sinceWritten_;  // where frames added since the last one written can differ from it
  HalftoneConverter halftone_;
  // Halftone with S optimisation: a row of the frame after S painting, made as it is read.
  std::vector<Color> paintedRow_;
  Rect paintedRect_{0, 0, -1, -1};
  std::vector<std::uint8_t> patch_;
  // The smallest images: the file's order of the palette, and per image the indices in
  // that order, which pixels changed, and the encodings tried.
  std::array<std::uint8_t, 256> fileIndexOf_;
  std::array<Color, 256> fileColors_{};
  std::vector<std::uint8_t> displayed_;   // halftone: the indices a viewer shows
  std::vector<std::uint8_t> rowFile_;     // a row of the image, as the file numbers it
  std::vector<std::uint8_t> rowChanged_;  // and which of its pixels show something else
  std::vector<Color> localColors_;
  ByteSink opaque_;
  std::array<ByteSink, 2> seeThrough_;
  ByteSink local_;
  LzwEncoder encoder_;
  std::function<void(ByteSink&)> drain_;
  std::size_t drainAt_ = 0;
  bool held_ = false;
  std::size_t heldAt_ = 0;  // where the held image starts in out_
  ByteSink drained_;
};

}  // namespace pirukado
