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

// The bounding box of the differences inside `within`, starting from (W - 1, H - 1, 0, 0);
// now(x, y) and before(x, y) give the pixel (x, y) and those after it in its row.
template <typename NowAt, typename BeforeAt>
Rect ScanChanges(int w, int h, const Rect& within, NowAt now, BeforeAt before) {
  Rect r{w - 1, h - 1, 0, 0};
  const int x0 = std::max(within.left, 0);
  const int x1 = std::min(within.right, w - 1);
  const int y0 = std::max(within.top, 0);
  const int y1 = std::min(within.bottom, h - 1);
  if (x0 > x1) return r;
  const std::size_t spanBytes = std::size_t(x1 - x0 + 1) * sizeof(Color);
  for (int y = y0; y <= y1; ++y) {
    const Color* a = now(x0, y);
    const Color* b = before(x0, y);
    if (std::memcmp(a, b, spanBytes) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = x1 - x0;
    while (a[last] == b[last]) --last;
    r.left = std::min(r.left, x0 + first);
    r.right = std::max(r.right, x0 + last);
    r.top = std::min(r.top, y);
    r.bottom = std::max(r.bottom, y);
  }
  return r;
}

// The narrowest code size (2 at least) that holds the index.
int CodeSizeFor(unsigned highest) {
  int bits = 2;
  while (bits < 8 && highest >> bits) ++bits;
  return bits;
}

}  // namespace

Rect FindChangedRect(const Image& current, const Image& previous) {
  return FindChangedRect(current, previous, Rect{0, 0, current.Width() - 1, current.Height() - 1});
}

Rect FindChangedRect(const Image& current, const Image& previous, const Rect& within) {
  CheckSameSize(current, previous);
  return ScanChanges(
      current.Width(), current.Height(), within, [&](int x, int y) { return current.Row(y) + x; },
      [&](int x, int y) { return previous.Row(y) + x; });
}

GifFrameWriter::GifFrameWriter(ByteSink& out, const FrameOptions& options, const Palette* palette)
    : out_(out), options_(options), palette_(palette) {
  colorBits_ = palette_ ? palette_->colorBits : 8;
  for (int i = 0; i < 256; ++i) fileIndexOf_[std::size_t(i)] = std::uint8_t(i);
  encoder_.SetTightEnd(options_.smallest);
}

void GifFrameWriter::SetBackground(const Image& background) {
  background_ = &background;
}

void GifFrameWriter::AddFirstFrame(const Image& frame, int delay, const Rect* changed) {
  const int w = frame.Width();
  const int h = frame.Height();
  if (w <= 0 || h <= 0) throw Error::Internal("a GIF picture needs at least one pixel");
  if (palette_) {
    transparentIndex_ = options_.transparent ? palette_->IndexOf(frame.Row(0)[0]) : -1;
    std::array<Color, 256> colors{};
    for (int i = 0; i < 256; ++i) {
      colors[fileIndexOf_[std::size_t(i)]] = palette_->colors[std::size_t(i)];
    }
    WriteGifHeader(out_, w, h, colors, colorBits_);
    fileColors_ = colors;
    changedNow_ = 0;
    auto fileRow = [&](int y, std::uint8_t* row) {
      MapRowToPalette(frame.Row(y), w, *palette_, row);
      if (options_.countColorChanges) {
        const Color* source = frame.Row(y);
        for (int x = 0; x < w; ++x) {
          changedNow_ += palette_->colors[row[x]] != (source[x] & 0xFFFFFFu);
        }
      }
      if (options_.smallest) {
        for (int x = 0; x < w; ++x) row[x] = fileIndexOf_[row[x]];
      }
    };
    // The smallest file starts the codes as narrow as the first image's indices allow.
    int codeBits = colorBits_;
    if (options_.smallest) {
      unsigned highest = 0;
      std::vector<std::uint8_t> row(std::size_t(w), 0);
      for (int y = 0; y < h; ++y) {
        fileRow(y, row.data());
        highest = std::max<unsigned>(highest, *std::max_element(row.begin(), row.end()));
      }
      codeBits = CodeSizeFor(highest);
      changedNow_ = 0;  // counted again as the image is encoded
    }
    HoldNextImage();
    WriteImageHeader(out_, colorBits_, transparentIndex_, delay, 0, 0, w, h,
                     options_.sizeOptimization, codeBits);
    encoder_.Encode(out_, codeBits, fileRow, w, h);
  } else {
    const IndexedImage& reduced = halftone_.Convert(frame);
    fileColors_ = HalftonePalette();
    transparentIndex_ = options_.transparent ? reduced.Row(0)[0] : -1;
    WriteGifHeader(out_, reduced, colorBits_);
    HoldNextImage();
    WriteImageHeader(out_, colorBits_, transparentIndex_, delay, 0, 0, w, h,
                     options_.sizeOptimization);
    encoder_.Encode(out_, colorBits_, reduced.Row(0), w, w, h);
    if (options_.smallest) displayed_.assign(reduced.Row(0), reduced.Row(0) + std::size_t(w) * h);
  }
  Drain();
  CountImage(w, h);
  // Kept: the part of the frame where it differs from the background (all of it without
  // one), and its indices.
  const bool fromBackground = BackgroundFits(frame) && changed != nullptr;
  const Rect kept = fromBackground ? *changed : Rect{0, 0, w - 1, h - 1};
  previous_.Reset(w, h);
  previous_.Cover(kept, [&](int y, int x0, int x1, Color* out) {
    std::copy(frame.Row(y) + x0, frame.Row(y) + x1, out);
  });
  if (palette_) {
    indexed_.Reset(w, h);
    indexed_.Cover(kept, [&](int y, int x0, int x1, std::uint8_t* out) {
      MapRowToPalette(frame.Row(y) + x0, x1 - x0, *palette_, out);
    });
  }
  width_ = w;
  height_ = h;
  sinceWritten_ = kNoPixels;
  started_ = true;
}

bool GifFrameWriter::BackgroundFits(const Image& frame) const {
  return background_ != nullptr && background_->Width() == frame.Width() &&
         background_->Height() == frame.Height();
}

void GifFrameWriter::CoverKept(const Rect& box) {
  if (background_ == nullptr) return;  // without a background, all of the frame is kept
  const Image& bg = *background_;
  previous_.Cover(box, [&](int y, int x0, int x1, Color* out) {
    std::copy(bg.Row(y) + x0, bg.Row(y) + x1, out);
  });
  if (palette_) {
    indexed_.Cover(box, [&](int y, int x0, int x1, std::uint8_t* out) {
      MapRowToPalette(bg.Row(y) + x0, x1 - x0, *palette_, out);
    });
  }
}

// The last pixel, in reading order, that equals the last frame written: S painting gives
// it the S colour, and its index becomes the transparent one. Nothing when every pixel
// changed.
std::optional<Point> GifFrameWriter::LastUnchangedPixel(const Image& frame,
                                                        const Rect& changed) const {
  const int w = frame.Width();
  for (int y = frame.Height() - 1; y >= 0; --y) {
    const Color* a = frame.Row(y);
    for (int x = w - 1; x >= 0; --x) {
      const bool inside =
          y >= changed.top && y <= changed.bottom && x >= changed.left && x <= changed.right;
      if (!inside || a[x] == *previous_.At(x, y)) return Point{x, y};
    }
  }
  return std::nullopt;
}

bool GifFrameWriter::AddFrame(const Image& frame, int delay, const Rect* changedHint) {
  if (!started_) {
    AddFirstFrame(frame, delay, changedHint);
    return true;
  }
  const int w = frame.Width();
  const int h = frame.Height();
  if (w != width_ || h != height_) {
    throw Error::Internal("GIF frames must all have one size: " + std::to_string(w) + " x " +
                          std::to_string(h) + " differs from " + std::to_string(width_) + " x " +
                          std::to_string(height_));
  }
  sinceWritten_ = changedHint ? BoxUnion(sinceWritten_, *changedHint) : Rect{0, 0, w - 1, h - 1};
  CoverKept(sinceWritten_);
  const Rect changed = ScanChanges(
      w, h, sinceWritten_, [&](int x, int y) { return frame.Row(y) + x; },
      [&](int x, int y) { return static_cast<const Color*>(previous_.At(x, y)); });
  if (changed.right - changed.left + 1 <= 0 || changed.bottom - changed.top + 1 <= 0) {
    sinceWritten_ = kNoPixels;  // the frame is the last one written, pixel for pixel
    return false;
  }
  // A 1 x 1 picture counts as changed even when it is not, outside what was drawn.
  CoverKept(changed);
  const bool wholeChanged =
      changed.left == 0 && changed.top == 0 && changed.right == w - 1 && changed.bottom == h - 1;
  Rect area = options_.sizeOptimization ? changed : Rect{0, 0, w - 1, h - 1};
  const int aw = area.right - area.left + 1;
  const int ah = area.bottom - area.top + 1;
  const bool sOpt = options_.unchangedPixelsTransparent;

  const std::uint8_t* pixels;
  std::ptrdiff_t stride;
  if (palette_) {
    // The last frame's indices hold wherever the colour did not change, so only changed
    // pixels are mapped; the image is then read straight out of the kept indices.
    const std::size_t cw = std::size_t(changed.right - changed.left + 1);
    const std::uint8_t sIndex = palette_->IndexOf(options_.unchangedPixelsColor);
    bool anyUnchanged = !wholeChanged;
    if (sOpt) patch_.assign(std::size_t(aw) * std::size_t(ah), sIndex);
    for (int y = changed.top; y <= changed.bottom; ++y) {
      const Color* now = frame.Row(y) + changed.left;
      const Color* before = previous_.At(changed.left, y);
      std::uint8_t* index = indexed_.At(changed.left, y);
      std::uint8_t* painted = sOpt ? patch_.data() + std::size_t(y - area.top) * std::size_t(aw) +
                                         std::size_t(changed.left - area.left)
                                   : nullptr;
      for (std::size_t x = 0; x < cw; ++x) {
        if (now[x] != before[x]) {
          if (options_.countColorChanges) {
            changedNow_ -= palette_->colors[index[x]] != (before[x] & 0xFFFFFFu);
          }
          index[x] = palette_->IndexOf(now[x]);
          if (options_.countColorChanges) {
            changedNow_ += palette_->colors[index[x]] != (now[x] & 0xFFFFFFu);
          }
          if (sOpt) painted[x] = index[x];
        } else {
          anyUnchanged = true;
        }
      }
    }
    if (sOpt) {
      if (anyUnchanged) transparentIndex_ = sIndex;
      pixels = patch_.data();
      stride = aw;
    } else if (options_.sizeOptimization) {
      pixels = indexed_.At(area.left, area.top);
      stride = indexed_.Stride();
    } else {
      pixels = nullptr;  // the whole frame, mapped row by row as it is encoded
      stride = 0;
    }
  } else {
    HalftoneConverter::RowSource paintedRows;
    // The converter last saw the last frame written (or its S painting): it is told where
    // this one differs from that, pixel span by pixel span.
    if (sOpt) {
      // The S-painted frame is the S colour except where this frame changed; the last
      // painting left other colours only inside its own changed rectangle. Its rows are
      // made as the converter reads them, so it never costs a picture; the converter is
      // told that both rectangles may have changed.
      const Color s = options_.unchangedPixelsColor;
      if (paintedRow_.size() != std::size_t(w)) paintedRow_.assign(std::size_t(w), s);
      if (paintedRect_.left > paintedRect_.right) {
        halftone_.MarkAllChanged();  // it saw the frame itself before
      } else {
        for (int y = paintedRect_.top; y <= paintedRect_.bottom; ++y) {
          halftone_.MarkChanged(y, paintedRect_.left, paintedRect_.right);
        }
        // What the last painting's rows held beyond this change is the S colour again.
        std::fill(paintedRow_.begin() + paintedRect_.left,
                  paintedRow_.begin() + paintedRect_.right + 1, s);
      }
      for (int y = changed.top; y <= changed.bottom; ++y) {
        halftone_.MarkChanged(y, changed.left, changed.right);
      }
      paintedRect_ = changed;
      paintedRows = [this, &frame, changed, s](int y) -> const Color* {
        if (y >= changed.top && y <= changed.bottom) {
          const Color* now = frame.Row(y);
          const Color* before = previous_.At(changed.left, y);
          for (int x = changed.left; x <= changed.right; ++x) {
            paintedRow_[std::size_t(x)] = now[x] == before[x - changed.left] ? s : now[x];
          }
        } else if (changed.left <= changed.right) {
          std::fill(paintedRow_.begin() + changed.left, paintedRow_.begin() + changed.right + 1, s);
        }
        return paintedRow_.data();
      };
    } else {
      const std::size_t cw = std::size_t(changed.right - changed.left + 1);
      for (int y = changed.top; y <= changed.bottom; ++y) {
        const Color* now = frame.Row(y) + changed.left;
        const Color* before = previous_.At(changed.left, y);
        std::size_t first = 0;
        while (first < cw && now[first] == before[first]) ++first;
        if (first == cw) continue;
        std::size_t last = cw - 1;
        while (now[last] == before[last]) --last;
        halftone_.MarkChanged(y, changed.left + int(first), changed.left + int(last));
      }
    }
    // Only the rows from the image rectangle (and the transparent pixel) down are read.
    const std::optional<Point> unchanged = sOpt ? LastUnchangedPixel(frame, changed) : std::nullopt;
    const int firstRow = unchanged ? std::min(area.top, unchanged->y) : area.top;
    const IndexedImage& reduced =
        sOpt ? halftone_.Convert(w, h, paintedRows, firstRow) : halftone_.Convert(frame, firstRow);
    if (unchanged) transparentIndex_ = reduced.Row(unchanged->y)[unchanged->x];
    pixels = reduced.Row(area.top) + area.left;
    stride = w;
  }

  if (options_.smallest && pixels != nullptr) {
    WriteSmallest(frame, area, pixels, stride, delay);
  } else if (pixels != nullptr) {
    HoldNextImage();
    WriteImageHeader(out_, colorBits_, transparentIndex_, delay, area.left, area.top, aw, ah,
                     options_.sizeOptimization);
    encoder_.Encode(out_, colorBits_, pixels, stride, aw, ah);
  } else {
    HoldNextImage();
    WriteImageHeader(out_, colorBits_, transparentIndex_, delay, area.left, area.top, aw, ah,
                     options_.sizeOptimization);
    encoder_.Encode(
        out_, colorBits_,
        [&](int y, std::uint8_t* row) { MapRowToPalette(frame.Row(y), w, *palette_, row); }, w, h);
  }
  Drain();
  CountImage(w, h);

  // Outside the changed rectangle the two pictures are equal already.
  const std::size_t spanBytes = std::size_t(changed.right - changed.left + 1) * sizeof(Color);
  for (int y = changed.top; y <= changed.bottom; ++y) {
    std::memcpy(previous_.At(changed.left, y), frame.Row(y) + changed.left, spanBytes);
  }
  sinceWritten_ = kNoPixels;
  return true;
}

// Several images that show the same, encoded one after the other, the shortest written: the
// changed rectangle as it is; with every unchanged pixel see-through; with unchanged pixels
// showing their own index where that goes on with the run before them; and the better
// see-through one over a colour table of its own when that lets its codes start narrower.
// The transparent index is the lowest that no changed pixel takes, and codes start as
// narrow as the indices allow.
void GifFrameWriter::WriteSmallest(const Image& frame, const Rect& area, const std::uint8_t* pixels,
                                   std::ptrdiff_t stride, int delay) {
  const int aw = area.right - area.left + 1;
  const int ah = area.bottom - area.top + 1;
  // Row y of the image: the indices as the file numbers them, and which pixels show
  // something else than before. A pixel does when its index does. With a palette that is
  // when its colour changed; halftone indices also follow their neighbours, so they are
  // compared with the indices shown.
  rowFile_.resize(std::size_t(aw));
  rowChanged_.resize(std::size_t(aw));
  const auto readRow = [&](int y, std::uint8_t* file, std::uint8_t* changed) {
    const Color* now = frame.Row(area.top + y) + area.left;
    const Color* before = previous_.At(area.left, area.top + y);
    const std::uint8_t* index = pixels + y * stride;
    const std::uint8_t* shown = palette_ ? nullptr
                                         : displayed_.data() +
                                               std::size_t(area.top + y) * std::size_t(width_) +
                                               std::size_t(area.left);
    for (int x = 0; x < aw; ++x) {
      file[x] = fileIndexOf_[index[x]];
      changed[x] = palette_ ? now[x] != before[x] : index[x] != shown[x];
    }
  };
  // The indices changed pixels take.
  std::array<bool, 256> taken{};
  unsigned highest = 0, highestChanged = 0;
  for (int y = 0; y < ah; ++y) {
    readRow(y, rowFile_.data(), rowChanged_.data());
    for (int x = 0; x < aw; ++x) {
      const std::uint8_t file = rowFile_[std::size_t(x)];
      highest = std::max<unsigned>(highest, file);
      if (rowChanged_[std::size_t(x)]) {
        taken[file] = true;
        highestChanged = std::max<unsigned>(highestChanged, file);
      }
    }
  }
  int clear = 0;
  while (clear < (1 << colorBits_) && taken[std::size_t(clear)]) ++clear;
  if (clear == (1 << colorBits_)) clear = -1;  // every index is in use: no transparency

  // From the image written on, the viewer shows its indices.
  const auto show = [&] {
    HoldNextImage();
    if (palette_) return;
    for (int y = 0; y < ah; ++y) {
      std::copy_n(pixels + y * stride, aw,
                  displayed_.data() + std::size_t(area.top + y) * std::size_t(width_) +
                      std::size_t(area.left));
    }
  };

  struct Candidate {
    int transparent;
    int codeBits;
    const ByteSink* data;
    int kind;  // -1 opaque, 0 all see-through, 1 runs kept
  };
  opaque_.clear();
  Candidate best{transparentIndex_, CodeSizeFor(highest), &opaque_, -1};
  encoder_.Encode(
      opaque_, best.codeBits,
      [&](int y, std::uint8_t* row) { readRow(y, row, rowChanged_.data()); }, aw, ah);
  if (clear < 0) {
    show();
    WriteImageHeader(out_, colorBits_, best.transparent, delay, area.left, area.top, aw, ah,
                     options_.sizeOptimization, best.codeBits);
    out_.insert(out_.end(), opaque_.begin(), opaque_.end());
    return;
  }
  const int bits = CodeSizeFor(std::max<unsigned>(highestChanged, unsigned(clear)));
  // The see-through images' rows, made as they are encoded: an unchanged pixel shows the
  // clear index, or with runs kept its own where that goes on with the pixel before it.
  const auto seeThroughRows = [&](int kind) {
    return [&, kind, last = 256u](int y, std::uint8_t* row) mutable {
      const std::uint8_t* index = rowFile_.data();
      const std::uint8_t* changed = rowChanged_.data();
      readRow(y, rowFile_.data(), rowChanged_.data());
      for (int x = 0; x < aw; ++x) {
        const bool own = changed[x] || (kind == 1 && index[x] == last);
        row[x] = own ? index[x] : std::uint8_t(clear);
        last = row[x];
      }
    };
  };
  std::array<std::array<bool, 256>, 2> used{};  // the indices each kind shows
  for (int kind = 0; kind < 2; ++kind) {
    seeThrough_[kind].clear();
    auto rows = seeThroughRows(kind);
    encoder_.Encode(
        seeThrough_[kind], bits,
        [&](int y, std::uint8_t* row) {
          rows(y, row);
          for (int x = 0; x < aw; ++x) used[std::size_t(kind)][row[x]] = true;
        },
        aw, ah);
    if (seeThrough_[kind].size() < best.data->size())
      best = {clear, bits, &seeThrough_[kind], kind};
  }

  if (best.kind >= 0) {
    // The colours the image uses, in the file's order, as a table of its own.
    const std::array<bool, 256>& in = used[std::size_t(best.kind)];
    std::array<std::uint8_t, 256> localOf{};
    localColors_.clear();
    for (int i = 0; i < 256; ++i) {
      if (!in[std::size_t(i)]) continue;
      localOf[std::size_t(i)] = std::uint8_t(localColors_.size());
      localColors_.push_back(fileColors_[std::size_t(i)]);
    }
    int tableBits = 1;
    while ((std::size_t(1) << tableBits) < localColors_.size()) ++tableBits;
    const int localBits = std::max(2, tableBits);
    if (localBits < best.codeBits) {
      local_.clear();
      auto rows = seeThroughRows(best.kind);
      encoder_.Encode(
          local_, localBits,
          [&](int y, std::uint8_t* row) {
            rows(y, row);
            for (int x = 0; x < aw; ++x) row[x] = localOf[row[x]];
          },
          aw, ah);
      if (local_.size() + 3 * (std::size_t(1) << tableBits) < best.data->size()) {
        show();
        WriteImageHeaderWithTable(out_, localOf[std::size_t(clear)], delay, area.left, area.top, aw,
                                  ah, options_.sizeOptimization, localColors_, tableBits,
                                  localBits);
        out_.insert(out_.end(), local_.begin(), local_.end());
        return;
      }
    }
  }
  show();
  WriteImageHeader(out_, colorBits_, best.transparent, delay, area.left, area.top, aw, ah,
                   options_.sizeOptimization, best.codeBits);
  out_.insert(out_.end(), best.data->begin(), best.data->end());
}

void GifFrameWriter::CountImage(int w, int h) {
  ++images_;
  if (!options_.countColorChanges) return;
  changes_.inLast = changedNow_;
  changes_.pixelsInLast = std::uint64_t(w) * std::uint64_t(h);
  changes_.inAll += changedNow_;
  changes_.pixelsInAll += changes_.pixelsInLast;
}

void GifFrameWriter::SetFileOrder(const std::array<std::uint8_t, 256>& fileIndexOf) {
  fileIndexOf_ = fileIndexOf;
}

void GifFrameWriter::SetDrain(std::function<void(ByteSink&)> drain, std::size_t drainAt) {
  drain_ = std::move(drain);
  drainAt_ = drainAt;
  encoder_.SetDrain(
      out_, [this](ByteSink&) { Drain(); }, drainAt);
}

// The bytes before the held image go on; the held image stays until its delay is final.
void GifFrameWriter::Drain() {
  if (!drain_) return;
  const std::size_t ready = held_ ? heldAt_ : out_.size();
  if (ready < drainAt_) return;
  if (ready == out_.size()) {
    drain_(out_);
    return;
  }
  drained_.assign(out_.begin(), out_.begin() + std::ptrdiff_t(ready));
  out_.erase(out_.begin(), out_.begin() + std::ptrdiff_t(ready));
  heldAt_ -= ready;
  drain_(drained_);
}

void GifFrameWriter::HoldNextImage() {
  held_ = false;
  Drain();
  heldAt_ = out_.size();
  held_ = true;
}

void GifFrameWriter::SetHeldDelay(int delay) {
  if (!held_) throw Error::Internal("no GIF image is waiting for its delay");
  // The delay field of the graphic control extension that starts the image.
  const int field = GifDelayOf(delay);
  out_[heldAt_ + 4] = std::uint8_t(field & 0xFF);
  out_[heldAt_ + 5] = std::uint8_t(field >> 8);
}

void GifFrameWriter::Finish() {
  if (!started_) throw Error::Internal("a GIF needs at least one frame");
  held_ = false;
  WriteGifTrailer(out_);
}

}  // namespace pirukado
