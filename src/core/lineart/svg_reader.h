#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/lineart/line_art.h"

namespace pirukado {

// Limits that keep a hostile file from costing more than a real drawing would.
struct SvgLimits {
  std::size_t maxFileBytes = std::size_t(32) << 20;
  std::size_t maxSegments = 1'000'000;  // line and curve pieces after every `use`
  int maxUseDepth = 32;                 // `use` inside referenced content inside `use`...
  double maxCoordinate = 1e7;           // any point beyond this, after transforms
};

// Reads an SVG drawing: paths, lines, polylines, polygons, rectangles (rounded too),
// circles and ellipses, in groups with transforms and through `use`, with their stroke and
// fill colours, stroke widths and fill rules, from attributes or `style`. Arcs and
// quadratic curves become cubic curves; every point is in the drawing's pixels after its
// transforms and the root's viewBox. Text, pictures, gradients, patterns, clip paths, masks
// and filters are left out and named in LineArt::skipped.
//
// The XML parser reads nothing from outside the bytes (no external entities, no DTD, no
// network) and refuses entity expansion bombs. Throws Error (BadDrawing, naming `name`) for
// a file that is not well-formed XML or not SVG, a `use` that refers back to itself or
// nests too deep, too many segments, or numbers too large to draw.
LineArt ReadSvgDrawing(std::span<const std::uint8_t> bytes, const std::string& name,
                       const SvgLimits& limits = {});
LineArt ReadSvgDrawingFile(const std::string& path, const SvgLimits& limits = {});

// True when the bytes look like an SVG document (an XML text whose first element is svg).
bool LooksLikeSvg(std::span<const std::uint8_t> bytes);

}  // namespace pirukado
