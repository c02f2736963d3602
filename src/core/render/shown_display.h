#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/picture/image.h"
#include "core/score/score.h"

namespace pirukado {

// The display the picture control shows: the drawn picture zoomed by `zoom` inside a white
// margin of kPictureMargin picture pixels, with the dotted focus rectangle inverted on the
// picture's edge and, optionally, the pointer cross inverted through a picture point. The
// zoomed bitmap is never built: pixels are computed for the region being shown.
struct ShownDisplay {
  Image picture;
  int zoom = 1;
  std::optional<Point> cross;  // picture point the pointer cross goes through

  int Width() const { return (picture.Width() + 2 * kPictureMargin) * zoom; }
  int Height() const { return (picture.Height() + 2 * kPictureMargin) * zoom; }
  // Where the picture lies in display pixels: x in [Left, Right), y in [Top, Bottom).
  Rect PictureRect() const;

  // The display pixel at (X, Y) as 0x00BBGGRR; white outside the display.
  Color PixelAt(int X, int Y) const;

  // Writes the display pixels of x0 <= X < x0 + w, y0 <= Y < y0 + h as 0xFFRRGGBB words
  // (the layout of a 32-bit RGB QImage), row after row, `stride` words apart. Pixels
  // outside the display are white.
  void RenderRegion(int x0, int y0, int w, int h, std::uint32_t* out, std::ptrdiff_t stride) const;
};

// A pixel of the dotted rectangle [Left, Right) x [Top, Bottom) that the platform's focus
// rectangle inverts: every other pixel of its one-pixel border.
bool OnFocusRect(const Rect& r, int X, int Y);

}  // namespace pirukado
