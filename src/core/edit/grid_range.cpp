/*
 * Throws an internal error unless the current cell and both selection corners lie in the score, so
 * edit commands can index tracks and frames without further checks.
 */
#include "core/edit/grid_range.h"

#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

bool ValidRow(int row) {
  return row >= 0 && row < kTrackCount;
}
// Columns count from 1: column 500 is frame 499, and column 0 is refused.
bool ValidColumn(int col) {
  return col >= 1 && col <= kFrameCount;
}

}  // namespace

void CheckGridPosition(const GridPosition& pos) {
  const GridSelection& s = pos.selection;
  if (!ValidRow(pos.track) || !ValidColumn(pos.Col)) {
    throw Error::Internal("The current cell (row " + std::to_string(pos.track) + ", column " +
                          std::to_string(pos.Col) + ") lies outside the score.");
  }
  // Reversed edges are refused, not swapped: left 5 with right 3 throws.
  if (!ValidRow(s.top) || !ValidRow(s.bottom) || !ValidColumn(s.left) || !ValidColumn(s.right) ||
      s.left > s.right || s.top > s.bottom) {
    throw Error::Internal("The selection (columns " + std::to_string(s.left) + ".." +
                          std::to_string(s.right) + ", rows " + std::to_string(s.top) + ".." +
                          std::to_string(s.bottom) + ") lies outside the score.");
  }
}

}  // namespace pirukado
