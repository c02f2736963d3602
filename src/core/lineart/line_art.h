#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/common/color.h"

namespace pirukado {

// A point of a drawing, in the drawing's own pixels (SVG user units after every transform,
// or scan pixels), y growing downwards.
struct ArtPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ArtPoint&, const ArtPoint&) = default;
};

// One piece of a subpath: a straight line, or a cubic Bezier curve with two control points.
struct ArtSegment {
  bool cubic = false;
  ArtPoint control1;
  ArtPoint control2;
  ArtPoint end;
};

struct ArtSubpath {
  ArtPoint start;
  std::vector<ArtSegment> segments;
  bool closed = false;
};

// What a shape was written as. An axis-aligned rectangle or ellipse can become one cell of
// its own mode; everything else is drawn as paths.
enum class ArtShapeKind { Path, Rectangle, Ellipse };

// One shape of the drawing, in the drawing's paint order: its outline (when stroked) and
// its interior (when filled).
struct ArtShape {
  std::vector<ArtSubpath> subpaths;
  std::optional<Color> stroke;  // 0x00BBGGRR
  double strokeWidth = 1;       // in drawing pixels, already scaled by the transforms
  std::optional<Color> fill;
  bool evenOdd = false;
  ArtShapeKind kind = ArtShapeKind::Path;
  // The box of a Rectangle or Ellipse, in drawing pixels.
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A drawing read from an SVG file or traced from a scan.
struct LineArt {
  double width = 0;  // the drawing's own size in pixels
  double height = 0;
  std::vector<ArtShape> shapes;
  // What the drawing held that a score cannot show ("text", "gradient", ...), each named
  // once with how often it was met.
  struct Skipped {
    std::string what;
    int count = 0;
  };
  std::vector<Skipped> skipped;

  void Skip(const std::string& what);
  std::size_t SegmentCount() const;
};

}  // namespace pirukado
