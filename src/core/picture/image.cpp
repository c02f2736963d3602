/*
 * Backs a colour picture and a palette picture with flat row-major vectors. A negative size is
 * refused before any member changes, so the old picture survives the error. Single-pixel calls
 * check the position, then go through the same unchecked Row that hot loops use.
 */
#include "core/picture/image.h"

#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

void CheckSize(int width, int height, const char* who) {
  // Zero passes: such a picture holds no pixels, so every position is out of range for it.
  if (width < 0 || height < 0) {
    throw Error::Internal(std::string(who) + ": invalid picture size " + std::to_string(width) +
                          " x " + std::to_string(height));
  }
}

[[noreturn]] void PixelOutOfRange(const char* who, int x, int y, int w, int h) {
  throw Error::Internal(std::string(who) + ": pixel position (" + std::to_string(x) + ", " +
                        std::to_string(y) + ") is out of range for a " + std::to_string(w) + " x " +
                        std::to_string(h) + " picture");
}

}  // namespace

Image::Image(int width, int height, Color fill) {
  CheckSize(width, height, "Image");
  width_ = width;
  height_ = height;
  // Widened before multiplying, because 50000 x 50000 = 2,500,000,000 would overflow a 32-bit int.
  pixels_.assign(std::size_t(width) * std::size_t(height), fill);
}

Color Image::Pixel(int x, int y) const {
  if (!Contains(x, y)) PixelOutOfRange("Image::Pixel", x, y, width_, height_);
  return Row(y)[x];
}

void Image::SetPixel(int x, int y, Color c) {
  if (!Contains(x, y)) PixelOutOfRange("Image::SetPixel", x, y, width_, height_);
  Row(y)[x] = c;
}

void Image::Resize(int width, int height) {
  CheckSize(width, height, "Image::Resize");
  width_ = width;
  height_ = height;
  // Overwrites the old pixels even when the size is unchanged; row pointers taken earlier may no
  // longer be valid.
  pixels_.assign(std::size_t(width) * std::size_t(height), 0);
}

void Image::Fill(Color c) {
  pixels_.assign(pixels_.size(), c);
}

IndexedImage::IndexedImage(int width, int height) {
  Resize(width, height);
}

std::uint8_t IndexedImage::Index(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    PixelOutOfRange("IndexedImage::Index", x, y, width_, height_);
  }
  return Row(y)[x];
}

void IndexedImage::SetIndex(int x, int y, std::uint8_t v) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    PixelOutOfRange("IndexedImage::SetIndex", x, y, width_, height_);
  }
  Row(y)[x] = v;
}

Color IndexedImage::PaletteColor(int i) const {
  if (i < 0 || i > 255)
    throw Error::Internal("IndexedImage: palette index " + std::to_string(i) + " is out of range");
  return palette_[std::size_t(i)];
}

void IndexedImage::SetPaletteColor(int i, Color c) {
  if (i < 0 || i > 255)
    throw Error::Internal("IndexedImage: palette index " + std::to_string(i) + " is out of range");
  palette_[std::size_t(i)] = c;
}

void IndexedImage::SetPaletteSize(int n) {
  if (n < 1 || n > 256)
    throw Error::Internal("IndexedImage: palette size " + std::to_string(n) + " is out of range");
  // Only the count changes: entries from n up keep their colours and can still be read, since
  // PaletteColor accepts indices up to 255.
  paletteSize_ = n;
}

void IndexedImage::Resize(int width, int height) {
  CheckSize(width, height, "IndexedImage::Resize");
  width_ = width;
  height_ = height;
  pixels_.assign(std::size_t(width) * std::size_t(height), 0);
  // Colours must be set after resizing, as this wipes them; paletteSize_ keeps its value.
  palette_.fill(0);
}

}  // namespace pirukado
