#include "core/edit/score_adjust.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/edit/grid_range.h"

namespace pirukado {

int IntervalSampleOffset(int width, int count, int sample) {
  // Held in variables so each step is rounded to long double on its own: the quotient
  // once, the product once.
  const long double q = static_cast<long double>(width) / static_cast<long double>(count);
  const long double product = q * static_cast<long double>(sample);
  return static_cast<int>(product);  // truncates toward zero
}

bool AdjustInterval(Score& score, const GridPosition& pos, int count) {
  CheckGridPosition(pos);
  if (count < 1 || count > kLastFrame) {
    throw Error::OutOfRange(Quantity::IntervalCount, count, 1, kLastFrame);
  }
  Track& track = score[pos.track];
  const int first = pos.selection.firstFrame;
  const int width = pos.selection.lastFrame - first + 1;

  // Sources and targets overlap, so every sample is read before anything is written.
  std::vector<Cell> samples;
  samples.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    // The offset stays below the width; the clamp only guards the array.
    const int offset = std::min(IntervalSampleOffset(width, count, i), width - 1);
    samples.push_back(GetCell(track, first + offset));
  }
  for (int f = first; f < first + width; ++f) track.used[f] = 0;
  // Targets past the last frame have no cell; those samples are dropped rather than
  // wrapped onto the start of the track.
  const int written = std::min(count, kFrameCount - first);
  for (int i = 0; i < written; ++i) SetCell(track, first + i, samples[std::size_t(i)]);
  return true;
}

bool SetColors(Score& score, const GridPosition& pos, Color drawColor, Color backColor) {
  CheckGridPosition(pos);
  Track& track = score[pos.track];
  for (int f = pos.selection.firstFrame; f <= pos.selection.lastFrame; ++f) {
    // A fill's colour is its brush colour, so it takes the drawing colour there.
    const bool fill = track.modes[f] == ModeCode(DrawMode::Fill);
    track.penColors[f] = fill ? backColor : drawColor;
    track.brushColors[f] = fill ? drawColor : backColor;
  }
  return true;
}

bool SetPenSize(Score& score, const GridPosition& pos, std::uint8_t penSize) {
  CheckGridPosition(pos);
  Track& track = score[pos.track];
  for (int f = pos.selection.firstFrame; f <= pos.selection.lastFrame; ++f) {
    track.penSizes[f] = penSize;
  }
  return true;
}

bool SetPoint(Score& score, const GridPosition& pos, Point point) {
  CheckGridPosition(pos);
  Track& track = score[pos.track];
  const int f = pos.frame;
  if (track.used[f] == 0) return false;
  const std::uint8_t mode = track.modes[f];
  if (mode != ModeCode(DrawMode::Pen) && mode != ModeCode(DrawMode::Bezier)) return false;
  track.points[f] = point;
  return true;
}

bool ExchangeTracks(Score& score, int fromIndex, int toIndex) {
  for (int index : {fromIndex, toIndex}) {
    if (index < 0 || index >= kTrackCount) {
      throw Error::OutOfRange(Quantity::Track, index, 0, kTrackCount - 1);
    }
  }
  if (fromIndex == toIndex) return false;
  std::swap(score[fromIndex], score[toIndex]);
  return true;
}

std::optional<GridPosition> SelectStroke(const Score& score, const GridPosition& pos) {
  CheckGridPosition(pos);
  const Track& track = score[pos.track];
  const int frame = pos.frame;
  if (track.used[frame] == 0) return std::nullopt;
  const std::uint8_t mode = track.modes[frame];
  auto alike = [&](int f) { return track.used[f] != 0 && track.modes[f] == mode; };
  int last = frame;
  while (last < kLastFrame && alike(last + 1)) ++last;
  int first = frame;
  while (first > 0 && alike(first - 1)) --first;
  // A selection set by a command has its anchor at the top-left and the current cell at
  // the bottom-right.
  GridPosition next;
  next.track = pos.track;
  next.Col = last + 1;
  next.selection = {first + 1, pos.track, last + 1, pos.track};
  return next;
}

bool SetFrameWaits(FrameWaits& waits, const GridPosition& pos, std::int32_t wait) {
  CheckGridPosition(pos);
  bool changed = false;
  for (int f = pos.selection.firstFrame; f <= pos.selection.lastFrame; ++f) {
    changed = changed || waits[f] != wait;
    waits[f] = wait;
  }
  return changed;
}

}  // namespace pirukado
