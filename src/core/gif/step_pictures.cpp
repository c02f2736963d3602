#include "core/gif/step_pictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/render/canvas.h"
#include "core/render/still.h"

namespace pirukado {

namespace {

// The pixels of a picture that drawing one frame overwrote, row by row.
struct UndoRecord {
  struct Span {
    int y;
    int x;
    int count;
    std::size_t at;
  };
  std::vector<Span> spans;
  std::vector<Color> pixels;

  std::size_t Bytes() const {
    return spans.size() * sizeof(Span) + pixels.size() * sizeof(Color) + sizeof(*this);
  }
};

void RecordUndo(const Image& before, const Image& after, UndoRecord& record) {
  const int w = before.Width();
  const std::size_t rowBytes = std::size_t(w) * sizeof(Color);
  for (int y = 0; y < before.Height(); ++y) {
    const Color* a = before.Row(y);
    const Color* b = after.Row(y);
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = w - 1;
    while (a[last] == b[last]) --last;
    record.spans.push_back({y, first, last - first + 1, record.pixels.size()});
    record.pixels.insert(record.pixels.end(), a + first, a + last + 1);
  }
}

void ApplyUndo(const UndoRecord& record, Image& picture) {
  for (const auto& s : record.spans) {
    std::memcpy(picture.Row(s.y) + s.x, record.pixels.data() + s.at,
                std::size_t(s.count) * sizeof(Color));
  }
}

struct Checkpoint {
  int frame;  // the picture and run counts as they are before this frame is drawn
  Image picture;
  RunCounts runCounts;
};

class StepWalker {
 public:
  StepWalker(const Document& doc, const StepVisitor& visitor)
      : doc_(doc),
        visitor_(visitor),
        overlays_(OverlaysOf(doc)),
        lastFrame_(LastUsedFrame(doc.score)),
        lastTrack_(LastUsedTrack(doc.score)) {}

  void Forward() {
    Image drawn = doc_.BackgroundImage;
    RunCounts runCounts{};
    for (int f = 0; f <= lastFrame_; ++f) {
      Draw(f, drawn, runCounts);
      Show(f, f, drawn);
    }
  }

  void Reverse(std::size_t budget) {
    if (budget == 0) {
      const std::size_t pictureBytes = doc_.BackgroundImage.Pixels().size() * sizeof(Color);
      budget = std::max<std::size_t>(2 * pictureBytes, std::size_t(4) << 20);
    }
    constexpr std::size_t kMaxCheckpoints = 16;

    std::vector<Checkpoint> checkpoints;
    std::vector<UndoRecord> log;  // frames from the last checkpoint on
    std::size_t logBytes = 0;
    Image drawn = doc_.BackgroundImage;
    RunCounts runCounts{};
    Image before;
    checkpoints.push_back({0, drawn, runCounts});
    for (int f = 0; f <= lastFrame_; ++f) {
      if (logBytes > budget) {
        checkpoints.push_back({f, drawn, runCounts});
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
      before = drawn;
      Draw(f, drawn, runCounts);
      log.emplace_back();
      RecordUndo(before, drawn, log.back());
      logBytes += log.back().Bytes();
      if (visitor_.working) visitor_.working();
    }

    // Segments from the last to the first; the last one's log is still at hand.
    int end = lastFrame_;
    for (bool lastSegment = true; !checkpoints.empty(); lastSegment = false) {
      Checkpoint& checkpoint = checkpoints.back();
      const int start = checkpoint.frame;
      if (!lastSegment) {
        drawn = std::move(checkpoint.picture);
        runCounts = checkpoint.runCounts;
        log.clear();
        for (int f = start; f <= end; ++f) {
          before = drawn;
          Draw(f, drawn, runCounts);
          log.emplace_back();
          RecordUndo(before, drawn, log.back());
          if (visitor_.working) visitor_.working();
        }
      }
      for (int f = end; f >= start; --f) {
        Show(lastFrame_ - f, f, drawn);
        if (f > start) ApplyUndo(log[std::size_t(f - start)], drawn);
      }
      end = start - 1;
      checkpoints.pop_back();
    }
  }

 private:
  void Draw(int frame, Image& drawn, RunCounts& runCounts) {
    Canvas canvas(drawn);
    DrawFrame(doc_.score, frame, lastTrack_, runCounts, false, canvas);
  }

  bool HasOverlay(int frame) const {
    if (!(overlays_.PenView && overlays_.PenImage) && !overlays_.LaserView) return false;
    for (int t = 0; t <= lastTrack_; ++t) {
      const Track& track = doc_.score[std::size_t(t)];
      if (track.Used[std::size_t(frame)] != 0 &&
          track.Modes[std::size_t(frame)] == std::uint8_t(DrawMode::Pen)) {
        return true;
      }
    }
    return false;
  }

  void Show(int step, int frame, const Image& drawn) {
    if (visitor_.wanted && !visitor_.wanted(step)) return;
    if (!HasOverlay(frame)) {
      visitor_.picture(step, drawn);
      return;
    }
    shown_ = drawn;
    Canvas canvas(shown_);
    DrawOverlays(doc_.score, frame, lastTrack_, overlays_, canvas);
    visitor_.picture(step, shown_);
  }

  const Document& doc_;
  const StepVisitor& visitor_;
  Overlays overlays_;
  int lastFrame_;
  int lastTrack_;
  Image shown_;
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
