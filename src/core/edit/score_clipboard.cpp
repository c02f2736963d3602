#include "core/edit/score_clipboard.h"

#include <algorithm>

#include "core/edit/grid_range.h"

namespace pirukado {

void CopyCells(const Score& score, const GridPosition& pos, ScoreClipboard& clipboard) {
  CheckGridPosition(pos);
  const Track& track = score[pos.CurrentTrack()];
  const int first = pos.FirstSelectedFrame();
  const int count = pos.LastSelectedFrame() - first + 1;
  for (int k = 0; k < count; ++k) SetCell(clipboard.cells, k, GetCell(track, first + k));
  clipboard.count = count;
}

bool PasteCells(Score& score, const GridPosition& pos, const ScoreClipboard& clipboard) {
  CheckGridPosition(pos);
  // The count only ever comes from a copy (0..500); a larger one cannot index the buffer.
  const int count = std::clamp<int>(clipboard.count, 0, kFrameCount);
  if (count == 0) return false;
  Track& track = score[pos.CurrentTrack()];
  int frame = pos.CurrentFrame();
  for (int k = 0; k < count; ++k) {
    SetCell(track, frame, GetCell(clipboard.cells, k));
    frame = frame == kLastFrame ? 0 : frame + 1;
  }
  return true;
}

bool DeleteCells(Score& score, const GridPosition& pos) {
  CheckGridPosition(pos);
  Track& track = score[pos.CurrentTrack()];
  for (int f = pos.FirstSelectedFrame(); f <= pos.LastSelectedFrame(); ++f) track.Used[f] = 0;
  return true;
}

bool CutCells(Score& score, const GridPosition& pos, ScoreClipboard& clipboard) {
  CopyCells(score, pos, clipboard);
  return DeleteCells(score, pos);
}

void ClearScore(Score& score, FrameWaits& waits) {
  for (Track& track : score) track.Used.fill(0);
  waits.fill(0);
}

}  // namespace pirukado
