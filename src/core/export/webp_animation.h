#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/export/shown_frames.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"

namespace pirukado {

struct WebpOptions {
  // Lossless unless a quality is given: then every frame is lossy at that quality, 0
  // (smallest) to 100 (best).
  std::optional<int> lossyQuality;
  // Hundredths of a second that a step without a wait lasts.
  int zeroWaitPace = kDefaultZeroWaitPace;
};

// The animated WebP of the whole score, looping forever: one frame for each frame of the
// GIF, starting at its step's start time (StepStartTimes, in milliseconds). Reverse playback, the
// pen picture and the laser line come from the document's view, as for the GIF. Throws Error for a
// picture with no pixel or one wider or higher than 16383 pixels (a WebP cannot hold it), and for a
// quality outside 0..100.
std::vector<std::uint8_t> BuildWebpBytes(const Document& doc, const WebpOptions& options,
                                         const ExportProgress& progress = {});

// Builds the WebP and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
void BuildWebp(const std::string& fileName, const Document& doc, const WebpOptions& options,
               const ExportProgress& progress = {});

}  // namespace pirukado
