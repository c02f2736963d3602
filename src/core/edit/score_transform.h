#pragma once

#include <cstdint>
#include <optional>

#include "core/picture/image.h"
#include "core/score/score.h"

namespace pirukado {

// The geometric commands change only the coordinates of used cells, and within them only
// the fields their mode keeps coordinates in: the point of Pen, Fill, Bezier and Dot; the
// point and the rectangle of the rectangle-like modes. PolyFill, the tool codes 1 and 7,
// codes above 12 and empty cells keep everything.

enum class GeometricTransform { FlipLeftRight, FlipUpDown, RotateLeft, RotateRight };

// The cells a flip or rotation works on, taken from the selection: a selection of one
// column (whatever its rows) means the whole score, otherwise tracks Top..Bottom and
// frames Left-1 .. Right-1.
struct ScoreBlock {
  int firstTrack = 0;
  int lastTrack = kTrackCount - 1;
  int firstFrame = 0;
  int lastFrame = kLastFrame;
  friend bool operator==(const ScoreBlock&, const ScoreBlock&) = default;
};
ScoreBlock TransformBlockOf(const GridSelection& selection);

// Mirrors or turns the block's coordinates within a picture of the given size (rotations
// turn within a square of side max(W, H)). Returns true when a cell was changed.
bool TransformScoreBlock(Score& score, const GridPosition& pos, int pictureWidth, int pictureHeight,
                         GeometricTransform transform);

// The scale factor of a percentage, as the nearest double to percent / 100.
double ScaleFactorOf(int percent);
// round(factor * value): the product formed in long double (the x87 80-bit format here),
// rounded to the nearest integer with halves to even, and held to the 32-bit range.
std::int32_t ScaleCoordinate(std::int32_t value, double factor);
// The scaled picture side, never below 1 pixel.
int ScaledLength(int length, double factor);

// The picture size after scaling by a percentage. Throws Error for a percentage below 1
// or a side beyond the largest a score file can store (the result could not be reloaded).
struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize ScaledPictureSize(int width, int height, int percent);

// Scales every coordinate of every used cell of the score. Returns true when a cell was
// changed.
bool ScaleScorePoints(Score& score, double factor);

// Stretches the whole picture into a new one of the given size, each target pixel taking
// the source pixel under its centre.
Image StretchImage(const Image& source, int width, int height);

// The scale command: the score's coordinates and the picture, by the same factor. Throws
// Error as ScaledPictureSize does, changing nothing.
void ScaleScoreAndPicture(Score& score, Image& picture, int percent);

// Turns the current cell into a PolyFill action (Used 1, the drawing and background
// colours, the pen size; point and rectangle kept). In frame 0 it does nothing and returns
// nullopt. Otherwise it returns the grid position to move to: one column to the right,
// the selection following the current cell, except in the last column, where the
// position stays as it was.
std::optional<GridPosition> LineToPolygon(Score& score, const GridPosition& pos, Color drawColor,
                                          Color backColor, std::uint8_t penSize);

}  // namespace pirukado
