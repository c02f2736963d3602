#pragma once

#include <string>

#include "core/lineart/line_art.h"
#include "core/picture/image.h"

namespace pirukado {

struct ScanTraceOptions {
  int threshold = 128;    // pixels darker than this (0..255, by luminance) are line
  int smallestSpeck = 4;  // dark areas of fewer pixels are left out as dirt
  Color lineColor = kBlack;
};

// Traces the dark lines of a scanned or photographed drawing on a light ground into
// filled shapes with Bezier outlines (potrace), in the scan's pixels. Holes inside a line
// (the inside of a drawn loop) stay open. Throws Error (BadDrawing, naming `name`) when
// every pixel is on one side of the threshold.
LineArt TraceScan(const Image& scan, const ScanTraceOptions& options, const std::string& name);

}  // namespace pirukado
