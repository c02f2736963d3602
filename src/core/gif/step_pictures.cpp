#include "core/gif/step_pictures.h"

#include <algorithm>
#include <vector>

#include "core/render/canvas.h"
#include "core/render/still.h"

namespace pirukado {

namespace {

struct Checkpoint {
  int frame;      // the picture and run counts as they are before this frame is drawn
  Image picture;  // left empty for frame 0: that is the background
  RunCounts runCounts;
};

// Draws the frames onto one picture with one canvas throughout, so that the canvas keeps
// the runs of wide Bézier chains between the frames that lengthen them, and hands each
// step's picture over together with the box in which it can differ from the last one.
class StepWalker {
 public:
  StepWalker(const Document& doc, const StepVisitor& visitor)
      : doc_(doc),
        visitor_(visitor),
        overlays_(OverlaysOf(doc)),
        lastFrame_(LastUsedFrame(doc.score)),
        lastTrack_(LastUsedTrack(doc.score)) {}

  void Forward() {
    drawn_ = doc_.background;
    pending_ = kNoPixels;
    RunCounts runCounts{};
    for (int f = 0; f <= lastFrame_; ++f) {
      pending_ = BoxUnion(pending_, Draw(f, runCounts, nullptr));
      Show(f, f);
    }
  }

  void Reverse(std::size_t budget) {
    if (budget == 0) {
      const std::size_t pictureBytes = doc_.background.Pixels().size() * sizeof(Color);
      budget = std::max<std::size_t>(2 * pictureBytes, std::size_t(4) << 20);
    }
    constexpr std::size_t kMaxCheckpoints = 16;

    std::vector<Checkpoint> checkpoints;
    std::vector<PixelJournal> log;  // frames from the last checkpoint on
    std::vector<Rect> frameBoxes(std::size_t(lastFrame_) + 1, kNoPixels);
    std::size_t logBytes = 0;
    drawn_ = doc_.background;
    RunCounts runCounts{};
    checkpoints.push_back({0, Image(), runCounts});
    for (int f = 0; f <= lastFrame_; ++f) {
      if (logBytes > budget) {
        checkpoints.push_back({f, drawn_, runCounts});
        log.clear();
        logBytes = 0;
        if (checkpoints.size() > kMaxCheckpoints) {
          // Keep every other one (the first and the last among them) and let the
          // segments grow twice as long from here on.
          std::vector<Checkpoint> kept;
          for (std::size_t i = 0; i < checkpoints.size(); i += 2) {
            kept.push_back(std::move(checkpoints[i]));
          }
          checkpoints = std::move(kept);
          budget *= 2;
        }
      }
      log.emplace_back();
      frameBoxes[std::size_t(f)] = Draw(f, runCounts, &log.back());
      logBytes += log.back().Bytes() + sizeof(PixelJournal);
      if (visitor_.working) visitor_.working();
    }

    // Segments from the last to the first; the last one's log is still at hand.
    pending_ = kNoPixels;
    for (const Rect& box : frameBoxes) pending_ = BoxUnion(pending_, box);
    int end = lastFrame_;
    for (bool lastSegment = true; !checkpoints.empty(); lastSegment = false) {
      Checkpoint& checkpoint = checkpoints.back();
      const int start = checkpoint.frame;
      if (!lastSegment) {
        // Redrawn from the checkpoint, the picture comes back to what taking back frame
        // end + 1 would give: the box of that frame is all that differs.
        drawn_ = start == 0 ? doc_.background : std::move(checkpoint.picture);
        runCounts = checkpoint.runCounts;
        log.clear();
        for (int f = start; f <= end; ++f) {
          log.emplace_back();
          Draw(f, runCounts, &log.back());
          if (visitor_.working) visitor_.working();
        }
      }
      for (int f = end; f >= start; --f) {
        Show(lastFrame_ - f, f);
        pending_ = BoxUnion(pending_, frameBoxes[std::size_t(f)]);
        if (f > start) log[std::size_t(f - start)].Restore(drawn_);
      }
      end = start - 1;
      checkpoints.pop_back();
    }
  }

 private:
  // Draws a frame onto the picture and returns the box it drew into.
  Rect Draw(int frame, RunCounts& runCounts, PixelJournal* journal) {
    canvas_.TakeDrawnBox();
    canvas_.SetJournal(journal);
    DrawFrame(doc_.score, frame, lastTrack_, runCounts, false, canvas_);
    canvas_.SetJournal(nullptr);
    return canvas_.TakeDrawnBox();
  }

  bool HasOverlay(int frame) const {
    if (!(overlays_.penView && overlays_.penPicture) && !overlays_.laserView) return false;
    for (int t = 0; t <= lastTrack_; ++t) {
      const Track& track = doc_.score[std::size_t(t)];
      if (track.used[std::size_t(frame)] != 0 &&
          track.modes[std::size_t(frame)] == std::uint8_t(DrawMode::Pen)) {
        return true;
      }
    }
    return false;
  }

  void Deliver(int step) {
    if (visitor_.changedPicture) {
      visitor_.changedPicture(step, drawn_, pending_);
    } else {
      visitor_.picture(step, drawn_);
    }
    pending_ = kNoPixels;
  }

  // The overlays go onto the drawing itself and are taken back after the visit, which
  // costs only the pixels they cover.
  void Show(int step, int frame) {
    if (visitor_.wanted && !visitor_.wanted(step)) return;
    if (!HasOverlay(frame)) {
      Deliver(step);
      return;
    }
    canvas_.TakeDrawnBox();
    canvas_.SetJournal(&overlayJournal_);
    DrawOverlays(doc_.score, frame, lastTrack_, overlays_, canvas_);
    canvas_.SetJournal(nullptr);
    const Rect covered = canvas_.TakeDrawnBox();
    pending_ = BoxUnion(pending_, covered);
    Deliver(step);
    overlayJournal_.Restore(drawn_);
    overlayJournal_.Clear();
    pending_ = covered;
  }

  const Document& doc_;
  const StepVisitor& visitor_;
  Overlays overlays_;
  int lastFrame_;
  int lastTrack_;
  Image drawn_;
  Canvas canvas_{drawn_};
  PixelJournal overlayJournal_;
  Rect pending_ = kNoPixels;  // where the picture can differ from the last one handed over
};

}  // namespace

void ForEachStep(const Document& doc, bool reverse, const StepVisitor& visitor,
                 std::size_t undoBudget) {
  StepWalker walker(doc, visitor);
  if (reverse) {
    walker.Reverse(undoBudget);
  } else {
    walker.Forward();
  }
}

}  // namespace pirukado
