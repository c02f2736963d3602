/*
 * Copies the background or the mask and draws the score and overlays onto that copy, leaving the
 * document itself unchanged.
 */
#include "core/render/still.h"

namespace pirukado {

Overlays OverlaysOf(const Document& doc) {
  Overlays o;
  o.penView = doc.view.penView;
  // Borrows the document's own picture, so the Overlays must not be used after doc or that picture
  // is gone.
  o.penPicture = doc.penPicture ? &*doc.penPicture : nullptr;
  o.laserView = doc.view.laserView;
  o.laserColor = doc.view.laserColor;
  o.laserOrigin = doc.view.laserOrigin;
  return o;
}

Image DrawShownPicture(const Document& doc, int lastTrack, int lastFrame, bool maskView) {
  const bool onMask = maskView && doc.mask.has_value();
  Image picture = onMask ? *doc.mask : doc.background;
  Canvas canvas(picture);
  DrawScore(doc.score, lastTrack, lastFrame, canvas, onMask, OverlaysOf(doc));
  return picture;
}

}  // namespace pirukado
