#pragma once

#include <vector>

#include "core/export/shown_frames.h"
#include "core/metafile/metafile_writer.h"
#include "core/score/document.h"

namespace pirukado {

// One thing the animated SVG draws, in the order the frame renderer draws it.
struct SceneItem {
  enum class Kind {
    Stroke,  // one polyline or Bézier chain (ops[0]) drawn segment by segment
    Shapes,  // shapes that appear together (ops), outlined and filled as recorded
    Area,    // the pixels a flood fill took (area), in one colour
  };
  Kind kind = Kind::Shapes;
  int track = 0;
  int frame = 0;  // the frame it appears in; for a stroke, that of its first segment
  std::vector<MetaOp> ops;
  // Stroke: the frame in which each segment appears, in order, never decreasing. A segment
  // is a pair of points of a polyline, or a cubic curve (three points) of a chain.
  std::vector<int> segmentFrames;
  int chainStart = -1;  // Bézier stroke: the frame of the chain's first point
  // Area: the outline of the pixels (loops through pixel corners, even-odd) and its colour.
  std::vector<std::vector<Point>> area;
  Color areaColor = 0;
  Rect bounds;  // inclusive pixels the item may touch
};

struct AnimationScene {
  std::vector<SceneItem> items;
  // For each frame 0 .. LastUsedFrame: whether the picture the GIF shows for it (the drawing
  // with that frame's overlays) differs from the one for the frame before; always true for
  // frame 0. The GIF leaves out the steps whose picture equals the step before, in either
  // direction of playback.
  std::vector<bool> changed;
};

// Follows the frame renderer frame by frame and track by track, recording as vectors what
// each cell draws: a Pen segment or a Bézier curve extends its track's stroke, the boxes, dots
// and polygon fills become shapes, and a flood fill becomes the outline of the pixels it takes
// in the picture drawn so far. A stroke is split where something another track drew between
// its segments overlaps it, so that the drawing order stays the renderer's.
AnimationScene RecordScene(const Document& doc, const ExportProgress& progress = {});

}  // namespace pirukado
