#pragma once

// Small conversions of numbers that several writers and renderers share.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "core/common/color.h"

namespace pirukado {

// A 64-bit result held within int, at the limit it passed.
inline int ClampedToInt(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
}

// A colour as CSS and SVG write it: "#rrggbb", lower case.
inline std::string HexColor(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
  return buf;
}

// A number in the shortest of fixed or exponent form ("%g"), with at most
// `significantDigits` digits: 0.5, 12, 1e+20.
inline std::string NumberText(double v, int significantDigits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*g", significantDigits, v);
  return buf;
}

}  // namespace pirukado
