#include "core/render/shown_display.h"

#include <algorithm>
#include <vector>

namespace pirukado {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kInvert = 0x00FFFFFF;

// 0x00BBGGRR -> 0xFFRRGGBB
inline std::uint32_t ToWord(Color c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline Color FromWord(std::uint32_t w) {
  return ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
}

// Writes source pixels src[sx], src[sx + 1], ... each `zoom` times into out[from..to), the
// first one only `firstRun` times (the region may start inside a block).
void ScaleRow(const Color* src, int from, int to, int sx, int firstRun, int zoom,
              std::uint32_t* out) {
  int blockEnd = std::min(to, from + firstRun);
  for (int i = from; i < to; ++sx) {
    const std::uint32_t word = ToWord(src[sx]);
    for (; i < blockEnd; ++i) {
      out[i] = word;
    }
    blockEnd = std::min(to, blockEnd + zoom);
  }
}

}  // namespace

bool OnFocusRect(const Rect& r, int X, int Y) {
  if (X < r.left || X >= r.right || Y < r.top || Y >= r.bottom) {
    return false;
  }
  const bool border = X == r.left || X == r.right - 1 || Y == r.top || Y == r.bottom - 1;
  return border && ((X + Y) & 1) == 0;
}

Rect ShownDisplay::PictureRect() const {
  return Rect{kPictureMargin * zoom, kPictureMargin * zoom, (picture.Width() + kPictureMargin) * zoom,
              (picture.Height() + kPictureMargin) * zoom};
}

Color ShownDisplay::PixelAt(int X, int Y) const {
  std::uint32_t word = kOpaqueWhite;
  RenderRegion(X, Y, 1, 1, &word, 1);
  return FromWord(word);
}

void ShownDisplay::RenderRegion(int x0, int y0, int w, int h, std::uint32_t* out,
                                std::ptrdiff_t stride) const {
  if (w <= 0 || h <= 0) {
    return;
  }
  const Rect pic = PictureRect();
  const int x1 = x0 + w;
  // The part of the region's columns that shows the picture.
  const int px0 = std::clamp(pic.left, x0, x1);
  const int px1 = std::clamp(pic.right, x0, x1);
  // The rows of one zoomed block are alike: scale a source row once, then copy it. At
  // zoom 1 rows are scaled straight into place.
  std::vector<std::uint32_t> scaled(zoom > 1 ? std::size_t(w) : 0, kOpaqueWhite);
  int scaledRow = -1;
  for (int Y = y0; Y < y0 + h; ++Y) {
    std::uint32_t* row = out + std::ptrdiff_t(Y - y0) * stride;
    if (Y < pic.top || Y >= pic.bottom || px0 >= px1) {
      std::fill(row, row + w, kOpaqueWhite);
    } else {
      const int sy = Y / zoom - kPictureMargin;
      if (zoom == 1) {
        std::fill(row, row + (px0 - x0), kOpaqueWhite);
        std::fill(row + (px1 - x0), row + w, kOpaqueWhite);
        const Color* src = picture.Row(sy) + (px0 - pic.left);
        std::uint32_t* dst = row + (px0 - x0);
        for (int i = 0, n = px1 - px0; i < n; ++i) {
          dst[i] = ToWord(src[i]);
        }
      } else {
        if (sy != scaledRow) {
          ScaleRow(picture.Row(sy), px0 - x0, px1 - x0, (px0 - pic.left) / zoom,
                   zoom - (px0 - pic.left) % zoom, zoom, scaled.data());
          scaledRow = sy;
        }
        std::copy(scaled.begin(), scaled.end(), row);
      }
      // The focus rectangle on the picture's edge.
      if (Y == pic.top || Y == pic.bottom - 1) {
        for (int X = px0; X < px1; ++X) {
          if (((X + Y) & 1) == 0) {
            row[X - x0] ^= kInvert;
          }
        }
      } else {
        for (int X : {pic.left, pic.right - 1}) {
          if (X >= x0 && X < x1 && ((X + Y) & 1) == 0) {
            row[X - x0] ^= kInvert;
          }
        }
      }
    }
    // The pointer cross: two inverting lines over the whole display; where they meet the
    // pixel is inverted twice.
    if (cross && Y >= 0 && Y < Height()) {
      const int cx = (cross->x + kPictureMargin) * zoom;
      const int cy = (cross->y + kPictureMargin) * zoom;
      if (cx >= x0 && cx < x1 && cx >= 0 && cx < Width()) {
        row[cx - x0] ^= kInvert;
      }
      if (Y == cy) {
        for (int X = std::max(x0, 0); X < std::min(x1, Width()); ++X) {
          row[X - x0] ^= kInvert;
        }
      }
    }
  }
}

}  // namespace pirukado
