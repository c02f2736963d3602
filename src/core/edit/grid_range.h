#pragma once

#include "core/score/score.h"

namespace pirukado {

// Edit commands index the score arrays with the grid position they are given, so a
// position outside the grid is refused before any cell is touched: the current cell and a
// normalised selection must lie in tracks 0..4 and frames 0..499.
void CheckGridPosition(const GridPosition& pos);

}  // namespace pirukado
