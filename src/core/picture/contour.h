#pragma once

#include <functional>

#include "core/picture/image.h"

namespace pirukado {

// Flat-area level of the contour filter: mid-grey, or white.
constexpr int kContourBaseGrey = 128;
constexpr int kContourBaseWhite = 255;
constexpr int kContourGain = 40;

// Called after each filtered column x (1..lastColumn - 1) with lastColumn = width - 1, so a
// progress bar can run from 1 to lastColumn. The caller puts its bar back to 0 afterwards.
using ContourProgress = std::function<void(int column, int lastColumn)>;

// r >= 255 gives 255, r < 0 gives 0, anything else the nearest integer, halves to even.
int ClampToByte(double r);

// The mask contour filter: a 3 x 3 Laplacian (centre 4, direct neighbours -1) over the
// colour value V = R + 256 G + 65536 B, divided by V of the centre pixel (0 for a black
// centre), scaled by the gain and added to the base; the grey level (L, L, L) replaces every
// pixel that has all eight neighbours. The outermost rows and columns keep their colours.
Image ExtractMaskContours(const Image& source, bool grey, const ContourProgress& progress = {});

}  // namespace pirukado
