#include "core/edit/grid_range.h"

#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

bool ValidRow(int row) {
  return row >= 0 && row < kTrackCount;
}
bool ValidColumn(int col) {
  return col >= 1 && col <= kFrameCount;
}

}  // namespace

void CheckGridPosition(const GridPosition& pos) {
  const GridSelection& s = pos.selection;
  if (!ValidRow(pos.Row) || !ValidColumn(pos.Col)) {
    throw Error::Internal("The current cell (row " + std::to_string(pos.Row) + ", column " +
                          std::to_string(pos.Col) + ") lies outside the score.");
  }
  if (!ValidRow(s.Top) || !ValidRow(s.Bottom) || !ValidColumn(s.Left) || !ValidColumn(s.Right) ||
      s.Left > s.Right || s.Top > s.Bottom) {
    throw Error::Internal("The selection (columns " + std::to_string(s.Left) + ".." +
                          std::to_string(s.Right) + ", rows " + std::to_string(s.Top) + ".." +
                          std::to_string(s.Bottom) + ") lies outside the score.");
  }
}

}  // namespace pirukado
