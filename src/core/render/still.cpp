#include "core/render/still.h"

namespace pirukado {

Overlays OverlaysOf(const Document& doc) {
  Overlays o;
  o.PenView = doc.view.PenView;
  o.PenImage = doc.PenImage ? &*doc.PenImage : nullptr;
  o.LaserView = doc.view.LaserView;
  o.LaserColor = doc.view.LaserColor;
  o.LaserOrigin = doc.view.LaserOrigin;
  return o;
}

Image DrawShownPicture(const Document& doc, int lastTrack, int lastFrame, bool maskView) {
  const bool onMask = maskView && doc.MaskImage.has_value();
  Image picture = onMask ? *doc.MaskImage : doc.BackgroundImage;
  Canvas canvas(picture);
  DrawScore(doc.score, lastTrack, lastFrame, canvas, onMask, OverlaysOf(doc));
  return picture;
}

}  // namespace pirukado
