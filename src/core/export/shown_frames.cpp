#include "core/export/shown_frames.h"

#include <algorithm>

#include "core/gif/frame_optimizer.h"
#include "core/gif/step_pictures.h"

namespace pirukado {

void ForEachShownFrame(const Document& doc, const std::function<void(const ShownFrame&)>& visit,
                       const ExportProgress& progress, int zeroWaitPace) {
  const int lastFrame = LastUsedFrame(doc.score);
  const std::vector<std::int64_t> starts = StepStartTimes(doc.frameWaits, lastFrame, zeroWaitPace);
  const int w = doc.background.Width(), h = doc.background.Height();
  Image previous;
  bool first = true;
  if (progress) progress(0, lastFrame);
  StepVisitor visitor;
  // Each step is compared with the frame shown last only where the walk says it can differ
  // from the step before, which the frame shown last equals.
  visitor.changedPicture = [&](int step, const Image& picture, const Rect& box) {
    ShownFrame frame;
    frame.step = step;
    frame.picture = &picture;
    frame.delay = GifDelayOf(doc.frameWaits[std::size_t(step)]);
    frame.start = starts[std::size_t(step)];
    if (first) {
      frame.changed = {0, 0, w - 1, h - 1};
    } else {
      // The GIF build's own test: a frame with no changed pixel is not written.
      frame.changed = FindChangedRect(picture, previous, box);
      frame.previous = &previous;
    }
    const bool shown =
        frame.changed.right >= frame.changed.left && frame.changed.bottom >= frame.changed.top;
    if (shown) {
      visit(frame);
      if (first) {
        previous = picture;
        first = false;
      } else {
        // Outside the changed rectangle the two pictures are equal already.
        const Rect& r = frame.changed;
        const std::size_t count = std::size_t(r.right - r.left + 1);
        for (int y = r.top; y <= r.bottom; ++y) {
          std::copy_n(picture.Row(y) + r.left, count, previous.Row(y) + r.left);
        }
      }
    }
    if (progress) progress(step, lastFrame);
  };
  visitor.working = [&] {
    if (progress) progress(0, lastFrame);
  };
  ForEachStep(doc, doc.view.reversePlay, visitor);
}

std::int64_t ShownAnimationLength(const Document& doc, int zeroWaitPace) {
  return StepStartTimes(doc.frameWaits, LastUsedFrame(doc.score), zeroWaitPace).back();
}

}  // namespace pirukado
