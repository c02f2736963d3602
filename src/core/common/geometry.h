#pragma once

#include <cstdint>

namespace pirukado {

// A point of a picture, in pixels from its top-left corner, y growing downwards. Points may
// lie outside the picture (the user draws in the margin around it).
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle by its four sides. Shapes cover x in [left, right), y in [top, bottom); pixel
// boxes (the changed area of a frame) count every side in.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pirukado
