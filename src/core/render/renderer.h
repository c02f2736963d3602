#pragma once

#include <array>
#include <cstdint>

#include "core/picture/image.h"
#include "core/render/canvas.h"
#include "core/score/score.h"

namespace pirukado {

// Per-track path state carried from frame to frame by the caller of DrawFrame; all 0 before
// frame 0. Non-zero means a path is open in that track.
using RunCounts = std::array<std::int32_t, kTrackCount>;

// What the overlays of the last drawn frame show: the pen picture and the laser line.
struct Overlays {
  bool penView = false;
  const Image* penPicture = nullptr;  // transparent colour: its pixel (0, 0)
  bool laserView = false;
  Color laserColor = kBlack;
  Point laserOrigin{1, 1};
};

// Draws cells (0, frame) .. (lastTrack, frame) in that order.
void DrawFrame(const Score& score, int frame, int lastTrack, RunCounts& runCounts, bool outlineOnly,
               Canvas& canvas);

// For each track 0..lastTrack whose cell in `frame` is a used Pen cell: the pen picture
// with its bottom-left corner on the point, then the laser line from the point to the origin.
void DrawOverlays(const Score& score, int frame, int lastTrack, const Overlays& overlays,
                  Canvas& canvas);

// Frames 0..lastFrame from zero RunCounts, then the overlays at lastFrame.
void DrawScore(const Score& score, int lastTrack, int lastFrame, Canvas& canvas, bool outlineOnly,
               const Overlays& overlays);

}  // namespace pirukado
