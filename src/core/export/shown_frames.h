#pragma once

#include <cstdint>
#include <functional>

#include "core/gif/gif_writer.h"
#include "core/picture/image.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"

namespace pirukado {

// Progress of an export: position runs 0 .. maximum (= LastUsedFrame), once. It is called
// after every step, so a window can also repaint from it. It may throw to abandon the export.
using ExportProgress = std::function<void(int position, int maximum)>;

// One frame of the animation as the GIF shows it.
struct ShownFrame {
  int step = 0;                     // the step whose picture this is
  const Image* picture = nullptr;   // the drawing with that step's overlays
  Rect changed;                     // inclusive bounds of the pixels that differ from the
                                    // previous shown frame; the whole picture for the first
  int delay = 0;                    // the step's own delay, as the GIF holds it
  std::int64_t start = 0;           // hundredths of a second from the start of the animation
  const Image* previous = nullptr;  // the previous shown frame; none for the first
};

// Visits the frames the GIF of the document holds, in order: the steps of the animation
// (forward or reversed by the document's view, with its overlays), where a step whose picture
// is the same as the one before is left out. Each frame starts at its step's start time
// (StepStartTimes, with `zeroWaitPace` for steps without a wait) and lasts until the next
// frame starts, or until ShownAnimationLength: a step left out lengthens the frame before it.
void ForEachShownFrame(const Document& doc, const std::function<void(const ShownFrame&)>& visit,
                       const ExportProgress& progress = {},
                       int zeroWaitPace = kDefaultZeroWaitPace);

// When the last frame ends, in hundredths of a second from the start.
std::int64_t ShownAnimationLength(const Document& doc, int zeroWaitPace = kDefaultZeroWaitPace);

}  // namespace pirukado
