#pragma once

#include <functional>

#include "core/picture/image.h"
#include "core/render/renderer.h"
#include "core/score/document.h"

namespace pirukado {

// What a visit of the animation's steps is told and asked.
struct StepVisitor {
  // Whether the picture of a step is needed; unset means every step.
  std::function<bool(int step)> wanted;
  // The picture of a step: the drawing up to its frame plus that frame's overlays.
  std::function<void(int step, const Image& picture)> picture;
  // The same, with the box outside which the picture equals the one handed over before
  // (for the first, the document's background), so that a visitor keeping the last picture
  // compares and copies only there. Called instead of `picture` when set.
  std::function<void(int step, const Image& picture, const Rect& changed)> changedPicture;
  // Called after each frame drawn while no picture is due yet (reverse playback draws the
  // whole score first), so that a window can keep repainting.
  std::function<void()> working;
};

// Visits the steps 0 .. LastUsedFrame of the animation in order. Forward, step f shows
// frames 0..f drawn over the background, with the overlays of frame f. With `reverse`,
// step f shows what forward step LastUsedFrame - f shows. Only tracks 0 .. LastUsedTrack
// are drawn. The picture handed over is valid only during the call.
//
// Reverse playback does not redraw the score from frame 0 for every step: one forward
// walk keeps, for each frame, the pixels it overwrote, and steps back through them. To
// bound memory on scores whose frames repaint large areas, it keeps a few whole pictures
// instead and redraws the frames between them once more. `undoBudget` is the size of the
// stepping-back data a segment may collect before a whole picture is kept; 0 chooses it
// from the picture size.
void ForEachStep(const Document& doc, bool reverse, const StepVisitor& visitor,
                 std::size_t undoBudget = 0);

}  // namespace pirukado
