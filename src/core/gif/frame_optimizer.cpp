#include "core/gif/frame_optimizer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

void CheckSameSize(const Image& a, const Image& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    throw Error::Internal("GIF frames must all have one size: " + std::to_string(a.Width()) +
                          " x " + std::to_string(a.Height()) + " differs from " +
                          std::to_string(b.Width()) + " x " + std::to_string(b.Height()));
  }
}

}  // namespace

Rect FindChangedRect(const Image& current, const Image& previous) {
  CheckSameSize(current, previous);
  const int w = current.Width();
  const int h = current.Height();
  Rect r{w - 1, h - 1, 0, 0};
  const std::size_t rowBytes = std::size_t(w) * sizeof(Color);
  for (int y = 0; y < h; ++y) {
    const Color* a = current.Row(y);
    const Color* b = previous.Row(y);
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = w - 1;
    while (a[last] == b[last]) --last;
    if (first < r.Left) r.Left = first;
    if (last > r.Right) r.Right = last;
    if (y < r.Top) r.Top = y;
    if (y > r.Bottom) r.Bottom = y;
  }
  return r;
}

GifFrameWriter::GifFrameWriter(ByteSink& out, const FrameOptions& options, const Palette* palette)
    : out_(out), options_(options), palette_(palette) {
  colorBits_ = palette_ ? palette_->GifColorBits : 8;
}

void GifFrameWriter::AddFirstFrame(const Image& frame, int delay) {
  const int w = frame.Width();
  const int h = frame.Height();
  if (w <= 0 || h <= 0) throw Error::Internal("a GIF picture needs at least one pixel");
  IndexedImage mapped;
  const IndexedImage* reduced;
  if (palette_) {
    mapped = MapToPalette(frame, *palette_);
    reduced = &mapped;
  } else {
    reduced = &halftone_.Convert(frame);
  }
  transparentIndex_ = options_.Transparent ? reduced->Row(0)[0] : -1;
  WriteGifHeader(out_, *reduced, colorBits_);
  WriteImageHeader(out_, colorBits_, transparentIndex_, delay, 0, 0, w, h,
                   options_.SizeOptimization);
  encoder_.Encode(out_, colorBits_, reduced->Row(0), w, w, h);
  previous_ = frame;
  started_ = true;
}

// The last pixel, in reading order, that equals the last frame written: S painting gives
// it the S colour, and its index becomes the transparent one. Nothing when every pixel
// changed.
std::optional<Point> GifFrameWriter::LastUnchangedPixel(const Image& frame,
                                                        const Rect& changed) const {
  const int w = frame.Width();
  for (int y = frame.Height() - 1; y >= 0; --y) {
    const Color* a = frame.Row(y);
    const Color* b = previous_.Row(y);
    for (int x = w - 1; x >= 0; --x) {
      const bool inside =
          y >= changed.Top && y <= changed.Bottom && x >= changed.Left && x <= changed.Right;
      if (!inside || a[x] == b[x]) return Point{x, y};
    }
  }
  return std::nullopt;
}

bool GifFrameWriter::AddFrame(const Image& frame, int delay) {
  if (!started_) {
    AddFirstFrame(frame, delay);
    return true;
  }
  CheckSameSize(frame, previous_);
  const int w = frame.Width();
  const int h = frame.Height();
  const Rect changed = FindChangedRect(frame, previous_);
  if (changed.Right - changed.Left + 1 <= 0 || changed.Bottom - changed.Top + 1 <= 0) {
    return false;
  }
  const bool wholeChanged =
      changed.Left == 0 && changed.Top == 0 && changed.Right == w - 1 && changed.Bottom == h - 1;
  Rect area = options_.SizeOptimization ? changed : Rect{0, 0, w - 1, h - 1};
  const int aw = area.Right - area.Left + 1;
  const int ah = area.Bottom - area.Top + 1;
  const bool sOpt = options_.SOptimization;

  const std::uint8_t* pixels;
  std::ptrdiff_t stride;
  if (palette_) {
    // Only the pixels of the image rectangle are ever read, so only they are mapped.
    patch_.resize(std::size_t(aw) * std::size_t(ah));
    const std::uint8_t sIndex = palette_->IndexOf(options_.SColor);
    bool anyUnchanged = !wholeChanged;
    for (int y = 0; y < ah; ++y) {
      const Color* now = frame.Row(area.Top + y) + area.Left;
      std::uint8_t* dst = patch_.data() + std::size_t(y) * std::size_t(aw);
      MapRowToPalette(now, aw, *palette_, dst);
      if (!sOpt) continue;
      const Color* before = previous_.Row(area.Top + y) + area.Left;
      for (int x = 0; x < aw; ++x) {
        if (now[x] == before[x]) {
          dst[x] = sIndex;
          anyUnchanged = true;
        }
      }
    }
    if (sOpt && anyUnchanged) transparentIndex_ = sIndex;
    pixels = patch_.data();
    stride = aw;
  } else {
    const Image* input = &frame;
    // The converter last saw the last frame written (or its S painting): only the rows of
    // this change, and of the last painting, can differ from it.
    Rect differ = changed;
    if (sOpt) {
      if (paintedRect_.Left <= paintedRect_.Right) {
        differ.Top = std::min(differ.Top, paintedRect_.Top);
        differ.Bottom = std::max(differ.Bottom, paintedRect_.Bottom);
      } else {
        differ = Rect{0, 0, w - 1, h - 1};  // the first painting differs everywhere
      }
      // The S-painted frame is the S colour except where this frame changed; the last
      // painting left other colours only inside its own changed rectangle.
      if (painted_.Width() != w || painted_.Height() != h) {
        painted_ = Image(w, h, options_.SColor);
      }
      for (int y = paintedRect_.Top; y <= paintedRect_.Bottom; ++y) {
        Color* row = painted_.Row(y);
        for (int x = paintedRect_.Left; x <= paintedRect_.Right; ++x) row[x] = options_.SColor;
      }
      for (int y = changed.Top; y <= changed.Bottom; ++y) {
        const Color* now = frame.Row(y);
        const Color* before = previous_.Row(y);
        Color* row = painted_.Row(y);
        for (int x = changed.Left; x <= changed.Right; ++x) {
          row[x] = now[x] == before[x] ? options_.SColor : now[x];
        }
      }
      paintedRect_ = changed;
      input = &painted_;
    }
    // Only the rows from the image rectangle (and the transparent pixel) down are read.
    const std::optional<Point> unchanged = sOpt ? LastUnchangedPixel(frame, changed) : std::nullopt;
    const int firstRow = unchanged ? std::min(area.Top, unchanged->y) : area.Top;
    const IndexedImage& reduced = halftone_.Convert(*input, firstRow, &differ);
    if (unchanged) transparentIndex_ = reduced.Row(unchanged->y)[unchanged->x];
    pixels = reduced.Row(area.Top) + area.Left;
    stride = w;
  }

  WriteImageHeader(out_, colorBits_, transparentIndex_, delay, area.Left, area.Top, aw, ah,
                   options_.SizeOptimization);
  encoder_.Encode(out_, colorBits_, pixels, stride, aw, ah);

  // Outside the changed rectangle the two pictures are equal already.
  const std::size_t spanBytes = std::size_t(changed.Right - changed.Left + 1) * sizeof(Color);
  for (int y = changed.Top; y <= changed.Bottom; ++y) {
    std::memcpy(previous_.Row(y) + changed.Left, frame.Row(y) + changed.Left, spanBytes);
  }
  return true;
}

void GifFrameWriter::Finish() {
  if (!started_) throw Error::Internal("a GIF needs at least one frame");
  WriteGifTrailer(out_);
}

}  // namespace pirukado
