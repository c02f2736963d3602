#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/export/shown_frames.h"
#include "core/score/document.h"

namespace pirukado {

// How long a frame of the GIF shows in the SVG: its delay in hundredths of a second, times
// ten milliseconds, except that a delay of 0 or 1 lasts 100 ms. Browsers play the GIF's
// short delays that way, and a CSS animation would otherwise run such frames in no time.
std::int64_t SvgFrameMilliseconds(int gifDelay);

// When each step 0 .. LastUsedFrame starts to show, in milliseconds from the start of a loop,
// and the length of a loop. A step the GIF leaves out takes no time: it starts with the next
// step shown. `changed` is AnimationScene::changed.
struct SvgTimeline {
  std::vector<std::int64_t> stepStart;
  std::int64_t loopLength = 0;
};
SvgTimeline MakeSvgTimeline(const std::vector<bool>& changed, const FrameWaits& waits,
                            bool reverse);

// The whole score as an SVG that draws itself, looping forever with CSS animations (no
// script): each thing drawn appears at the time its frame shows in the GIF, and a stroke
// grows segment by segment along its length. Flood fills are the outlines of the areas they
// take; the background picture, the pen picture and the laser line are drawn as the GIF
// draws them, and reverse playback takes the drawing apart. Without animation (a reader that
// plays none) it shows the finished drawing.
std::string BuildSvgAnimationText(const Document& doc, const ExportProgress& progress = {});

// Builds the SVG and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
void BuildSvgAnimation(const std::string& fileName, const Document& doc,
                       const ExportProgress& progress = {});

}  // namespace pirukado
