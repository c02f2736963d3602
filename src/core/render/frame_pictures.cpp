/*
 * Keeps one picture of a score at a chosen frame, moves it forward or back, and scales it for
 * display. Show takes off the last overlay, then steps back through saved pixels, draws the
 * missing frames in order or starts again from the background, and lays the new overlay on last.
 * The picture, canvas, run counts and frame number have to move together for the next frame to
 * draw correctly. ShownBox and ScaleForShow then turn a box of source pixels into the matching
 * part of the scaled picture.
 */
#include "core/render/frame_pictures.h"

#include <algorithm>

#include "core/render/still.h"

namespace pirukado {

namespace {

Rect Whole(const Image& picture) {
  return {0, 0, picture.Width() - 1, picture.Height() - 1};
}

// The frame indexes the tracks directly, so -1, the bare background, must be ruled out before the
// call.
bool HasOverlay(const Score& score, int frame, const Overlays& overlays) {
  if (!(overlays.penView && overlays.penPicture) && !overlays.laserView) return false;
  for (const Track& track : score) {
    if (track.used[std::size_t(frame)] != 0 &&
        track.modes[std::size_t(frame)] == std::uint8_t(DrawMode::Pen)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// A budget of 0 picks the default: four times the picture's pixel bytes, so pictures under 16 MiB
// get the 64 MiB floor.
FramePictures::FramePictures(const Document& doc, StepBack stepBack, std::size_t stepBackBudget)
    : doc_(doc),
      overlays_(OverlaysOf(doc)),
      putBack_(stepBack == StepBack::PutBack),
      budget_(stepBackBudget != 0
                  ? stepBackBudget
                  : std::max<std::size_t>(4 * doc.background.Pixels().size() * sizeof(Color),
                                          std::size_t(64) << 20)),
      drawn_(doc.background),
      keeping_(putBack_) {}

void FramePictures::DrawFromBackground() {
  drawn_ = doc_.background;
  canvas_ = Canvas(drawn_);
  runCounts_ = {};
  frame_ = -1;
  journals_.clear();
  frameBoxes_.clear();
  journalBytes_ = 0;
  keeping_ = putBack_;
  steppedBack_ = false;
}

void FramePictures::DrawNext() {
  canvas_.TakeDrawnBox();
  if (keeping_) journals_.emplace_back();
  // The pointer into journals_ holds just until that vector changes, so it is taken after the new
  // entry is added and dropped once the frame is drawn.
  canvas_.SetJournal(keeping_ ? &journals_.back() : nullptr);
  DrawFrame(doc_.score, frame_ + 1, kTrackCount - 1, runCounts_, false, canvas_);
  canvas_.SetJournal(nullptr);
  const Rect box = canvas_.TakeDrawnBox();
  ++frame_;
  changed_ = BoxUnion(changed_, box);
  if (!keeping_) return;
  frameBoxes_.push_back(box);
  journalBytes_ += journals_.back().Bytes() + sizeof(PixelJournal);
  if (journalBytes_ > budget_) {
    // Frames that repaint large areas: stepping back will draw from the background.
    keeping_ = false;
    journals_.clear();
    frameBoxes_.clear();
    journalBytes_ = 0;
  }
}

// Journals must come off newest first, since each holds the pixels as they stood before its own
// frame. The run counts and canvas are not wound back, which steppedBack_ records.
void FramePictures::TakeBackFrame() {
  changed_ = BoxUnion(changed_, frameBoxes_.back());
  journals_.back().Restore(drawn_);
  journalBytes_ -= journals_.back().Bytes() + sizeof(PixelJournal);
  journals_.pop_back();
  frameBoxes_.pop_back();
  --frame_;
  steppedBack_ = true;
}

const Image& FramePictures::Show(int frame) {
  frame = std::clamp(frame, -1, kFrameCount - 1);
  changed_ = overlayBox_;
  // The overlay must come off before any frame is drawn, or its pixels would enter that frame's
  // journal as part of the picture.
  if (!overlayJournal_.Empty()) {
    overlayJournal_.Restore(drawn_);
    overlayJournal_.Clear();
  }
  overlayBox_ = kNoPixels;

  const bool canStepBack = keeping_ && std::size_t(frame_ + 1) == journals_.size();
  // After stepping back from 10 to 8, asking for 9 starts over, because the run counts still stand
  // at frame 10; asking for 7 just takes back one more frame.
  const bool redraw = (frame < frame_ && !canStepBack) || (frame > frame_ && steppedBack_);
  if (redraw || first_) {
    if (redraw) DrawFromBackground();
    changed_ = Whole(drawn_);
    first_ = false;
  }
  while (frame_ > frame) TakeBackFrame();
  while (frame_ < frame) DrawNext();

  if (frame >= 0 && HasOverlay(doc_.score, frame, overlays_)) {
    canvas_.TakeDrawnBox();
    canvas_.SetJournal(&overlayJournal_);
    DrawOverlays(doc_.score, frame, kTrackCount - 1, overlays_, canvas_);
    canvas_.SetJournal(nullptr);
    overlayBox_ = canvas_.TakeDrawnBox();
    changed_ = BoxUnion(changed_, overlayBox_);
  }
  return drawn_;
}

int ShownSide(int side, double scale) {
  return std::max(1, int(side * scale + 0.5));
}

Rect ShownBox(const Image& source, double scale, const Rect& sourceBox) {
  if (!HoldsPixels(sourceBox) || source.Empty()) return kNoPixels;
  const std::int64_t w = source.Width(), h = source.Height();
  const std::int64_t sw = ShownSide(source.Width(), scale), sh = ShownSide(source.Height(), scale);
  // Shown pixel X covers source columns [X * w / sw, (X + 1) * w / sw); one pixel either
  // side more than that is harmless and keeps the rounding out of it.
  auto low = [](std::int64_t at, std::int64_t n, std::int64_t d) { return at * d / n - 1; };
  // With 100 columns shown as 50, source columns 10 to 19 give 10 * 50 / 100 - 1 = 4 and 20 * 50 /
  // 100 + 1 = 11.
  auto high = [](std::int64_t at, std::int64_t n, std::int64_t d) { return (at + 1) * d / n + 1; };
  return {int(std::max<std::int64_t>(0, low(sourceBox.left, w, sw))),
          int(std::max<std::int64_t>(0, low(sourceBox.top, h, sh))),
          int(std::min<std::int64_t>(sw - 1, high(sourceBox.right, w, sw))),
          int(std::min<std::int64_t>(sh - 1, high(sourceBox.bottom, h, sh)))};
}

void ScaleForShow(const Image& source, double scale, const Rect& box, std::uint32_t* out,
                  std::ptrdiff_t stride) {
  if (!HoldsPixels(box) || source.Empty()) return;
  const std::int64_t w = source.Width(), h = source.Height();
  const std::int64_t sw = ShownSide(source.Width(), scale), sh = ShownSide(source.Height(), scale);
  auto span = [](std::int64_t at, std::int64_t n, std::int64_t shown) {
    // Shrinking 10 columns to 4 gives [0, 2), [2, 5), [5, 7) and [7, 10), with no gap or overlap.
    // When enlarging, from + 1 keeps the range from being empty, which would make the mean divide
    // by zero.
    const std::int64_t from = at * n / shown;
    return std::pair{from, std::max(from + 1, (at + 1) * n / shown)};
  };
  const int left = std::max(0, box.left), right = int(std::min<std::int64_t>(sw - 1, box.right));
  const int top = std::max(0, box.top), bottom = int(std::min<std::int64_t>(sh - 1, box.bottom));
  std::vector<std::pair<std::int64_t, std::int64_t>> columns;
  for (int x = left; x <= right; ++x) columns.push_back(span(x, w, sw));
  std::vector<std::uint64_t> sums(columns.size() * 3);
  for (int y = top; y <= bottom; ++y) {
    const auto [y0, y1] = span(y, h, sh);
    std::fill(sums.begin(), sums.end(), 0);
    for (std::int64_t sy = y0; sy < y1; ++sy) {
      const Color* row = source.Row(int(sy));
      for (std::size_t i = 0; i < columns.size(); ++i) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (std::int64_t sx = columns[i].first; sx < columns[i].second; ++sx) {
          r += RedOf(row[sx]);
          g += GreenOf(row[sx]);
          b += BlueOf(row[sx]);
        }
        sums[3 * i] += r;
        sums[3 * i + 1] += g;
        sums[3 * i + 2] += b;
      }
    }
    // The out pointer stands for shown pixel (0, 0), not the box's corner, and stride counts
    // pixels, not bytes.
    std::uint32_t* line = out + std::ptrdiff_t(y) * stride;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::uint64_t n = std::uint64_t((columns[i].second - columns[i].first) * (y1 - y0));
      auto mean = [&](std::uint64_t sum) { return std::uint32_t((sum + n / 2) / n); };
      line[left + std::ptrdiff_t(i)] = 0xFF000000u | mean(sums[3 * i]) << 16 |
                                       mean(sums[3 * i + 1]) << 8 | mean(sums[3 * i + 2]);
    }
  }
}

}  // namespace pirukado
