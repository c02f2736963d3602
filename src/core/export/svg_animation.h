#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/export/shown_frames.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"

namespace pirukado {

// When each step 0 .. lastStep starts to show, in milliseconds from the start of a loop, and
// the length of a loop: ten times StepStartTimes. A step whose picture does not change
// shows nothing new, so its time goes to the picture before it.
struct SvgTimeline {
  std::vector<std::int64_t> stepStart;
  std::int64_t loopLength = 0;
};
SvgTimeline MakeSvgTimeline(const FrameWaits& waits, int lastStep,
                            int zeroWaitPace = kDefaultZeroWaitPace);

// The whole score as an SVG that draws itself, looping forever with CSS animations (no
// script): each thing drawn appears at its step's start time (StepStartTimes, with
// `zeroWaitPace` for steps without a wait), and a stroke
// grows segment by segment along its length. Flood fills are the outlines of the areas they
// take; the background picture, the pen picture and the laser line are drawn as the GIF
// draws them, and reverse playback takes the drawing apart. Without animation (a reader that
// plays none) it shows the finished drawing.
std::string BuildSvgAnimationText(const Document& doc, const ExportProgress& progress = {},
                                  int zeroWaitPace = kDefaultZeroWaitPace);

// Builds the SVG and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
void BuildSvgAnimation(const std::string& fileName, const Document& doc,
                       const ExportProgress& progress = {},
                       int zeroWaitPace = kDefaultZeroWaitPace);

}  // namespace pirukado
