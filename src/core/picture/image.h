#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/common/large_blocks.h"
#include "core/score/score.h"

namespace pirukado {

// A box of pixels, inclusive on every side like Rect. kNoPixels holds none; its extreme
// sides let BoxUnion take it in like any other box.
inline constexpr Rect kNoPixels{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
constexpr bool HoldsPixels(const Rect& box) {
  return box.left <= box.right && box.top <= box.bottom;
}
constexpr Rect BoxUnion(const Rect& a, const Rect& b) {
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// A true-colour picture: top-left origin, one 0x00BBGGRR value per pixel, rows stored top
// to bottom without padding. A plain value: copies never share pixels.
class Image {
 public:
  Image() = default;
  // A picture of the given size filled with one colour (a new picture starts white).
  Image(int width, int height, Color fill = kWhite);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Bounds-checked access; out of range throws Error with a message.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked row access for hot loops; y must lie in 0..Height()-1.
  Color* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  const Color* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  using PixelVector = std::vector<Color, LargeBlockAllocator<Color>>;
  PixelVector& Pixels() { return pixels_; }
  const PixelVector& Pixels() const { return pixels_; }

  // Resize: all pixels become 0 (black). Negative sizes throw.
  void Resize(int width, int height);
  void Fill(Color c);

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelVector pixels_;
};

// An 8-bit picture over a 256-entry palette, of which PaletteSize() entries are in use.
// Entries never written read as black.
class IndexedImage {
 public:
  IndexedImage() = default;
  IndexedImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  std::uint8_t Index(int x, int y) const;  // bounds-checked, throws Error
  void SetIndex(int x, int y, std::uint8_t v);
  std::uint8_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + std::size_t(y) * std::size_t(width_);
  }

  Color PaletteColor(int i) const;  // 0..255, throws Error otherwise
  void SetPaletteColor(int i, Color c);
  const std::array<Color, 256>& Palette() const { return palette_; }

  int PaletteSize() const { return paletteSize_; }
  void SetPaletteSize(int n);  // 1..256, throws Error otherwise

  // Resize: all pixels 0 and every palette entry black.
  void Resize(int width, int height);

  friend bool operator==(const IndexedImage&, const IndexedImage&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t, LargeBlockAllocator<std::uint8_t>> pixels_;
  std::array<Color, 256> palette_{};
  int paletteSize_ = 256;
};

}  // namespace pirukado
