#pragma once

#include "core/score/score.h"

namespace pirukado {

// A full, deterministic score for benchmarks and tests: all 2,500 cells used, all five tracks,
// a realistic mix of long Pen paths, Bezier runs (of lengths that fit a whole number of
// curves and of lengths that do not), PolyFill after Pen and after Bezier, Dots, the
// rectangle-like shapes and a few flood fills, spread over a 640 x 480 picture.
Score MakeFullScore();

}  // namespace pirukado
