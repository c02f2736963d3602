#pragma once

#include "core/picture/image.h"
#include "core/render/renderer.h"
#include "core/score/document.h"

namespace pirukado {

// The overlays as the document's view switches and pen picture set them.
Overlays OverlaysOf(const Document& doc);

// The picture the main window shows, and that still export and the batch tool write: a copy
// of the mask picture (when maskView is set and a mask exists; fills then left out) or of
// the background, with the score drawn up to (lastTrack, lastFrame) and the overlays there.
Image DrawShownPicture(const Document& doc, int lastTrack, int lastFrame, bool maskView);

}  // namespace pirukado
