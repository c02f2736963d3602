/*
 * Moves cells between one track and the clipboard buffer, and empties cells by clearing their used
 * flag. A given position is checked before the first access, because its frames become array
 * indexes. Copy fills the buffer from index 0 and paste reads it back from there.
 */
#include "core/edit/score_clipboard.h"

#include <algorithm>

#include "core/edit/grid_range.h"

namespace pirukado {

void CopyCells(const Score& score, const GridPosition& pos, ScoreClipboard& clipboard) {
  CheckGridPosition(pos);
  const Track& track = score[pos.track];
  const int first = pos.selection.firstFrame;
  const int count = pos.selection.lastFrame - first + 1;
  // Buffer cells past the new count may hold an older copy; the count alone marks which are valid.
  for (int k = 0; k < count; ++k) SetCell(clipboard.cells, k, GetCell(track, first + k));
  clipboard.count = count;
}

bool PasteCells(Score& score, const GridPosition& pos, const ScoreClipboard& clipboard) {
  CheckGridPosition(pos);
  // The count only ever comes from a copy (0..500); a larger one cannot index the buffer.
  const int count = std::clamp<int>(clipboard.count, 0, kFrameCount);
  if (count == 0) return false;
  Track& track = score[pos.track];
  int frame = pos.frame;
  // Starting at frame 498, a count of 3 writes frames 498, 499 and 0.
  for (int k = 0; k < count; ++k) {
    SetCell(track, frame, GetCell(clipboard.cells, k));
    frame = frame == kLastFrame ? 0 : frame + 1;
  }
  return true;
}

bool DeleteCells(Score& score, const GridPosition& pos) {
  CheckGridPosition(pos);
  Track& track = score[pos.track];
  for (int f = pos.selection.firstFrame; f <= pos.selection.lastFrame; ++f) track.used[f] = 0;
  return true;
}

// The copy has to run first, since the delete clears the used flags it stores.
bool CutCells(Score& score, const GridPosition& pos, ScoreClipboard& clipboard) {
  CopyCells(score, pos, clipboard);
  return DeleteCells(score, pos);
}

void ClearScore(Score& score, FrameWaits& waits) {
  for (Track& track : score) track.used.fill(0);
  waits.fill(0);
}

}  // namespace pirukado
