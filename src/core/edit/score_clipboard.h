#pragma once

#include "core/score/document.h"
#include "core/score/score.h"

namespace pirukado {

// Copy, paste, cut and delete work on the current track alone (the track of the current
// cell) and the selected frames; the selection's tracks play no part. Each function checks
// the position and throws Error when it lies outside the score. Functions that change the
// score return true when the window must redraw.

// Copies every field of the selected cells of the current track, empty cells included,
// into the clipboard; its count becomes the number of cells. The score is unchanged.
void CopyCells(const Score& score, const GridPosition& pos, ScoreClipboard& clipboard);

// Overwrites cells of the current track from the current frame on with the clipboard's
// cells, wrapping from frame 499 to frame 0. Before any copy (count 0) it does nothing and
// returns false.
bool PasteCells(Score& score, const GridPosition& pos, const ScoreClipboard& clipboard);

// Empties the selected cells of the current track: only Used becomes 0, the other fields
// keep their values.
bool DeleteCells(Score& score, const GridPosition& pos);

// Copy, then delete, on the same cells: the clipboard gets the cells as they were.
bool CutCells(Score& score, const GridPosition& pos, ScoreClipboard& clipboard);

// Empties all 2500 cells (Used := 0 only) and sets every frame wait to 0. The clipboard is
// not touched; the caller moves the grid's current cell to track 0, frame 0.
void ClearScore(Score& score, FrameWaits& waits);

}  // namespace pirukado
