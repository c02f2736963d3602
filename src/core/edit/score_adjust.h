#pragma once

#include <cstdint>
#include <optional>

#include "core/score/score.h"

namespace pirukado {

// Adjustments of recorded cells in place. Those that work on cells use the current track
// alone (the row of the grid's current cell) and the selected frames Left-1 .. Right-1;
// the selection's rows play no part. Each checks the position and throws Error when it
// lies outside the grid. Functions that change the score return true when the window must
// redraw.

// The first sample offset of each of `count` cells resampled from `width` cells:
// trunc(q * i) with q = width / count, the quotient and the product each rounded to long
// double (the x87 80-bit format here). Width 2, count 82 gives offset 0 for sample 41.
int IntervalSampleOffset(int width, int count, int sample);

// Re-times the selected run of the current track into `count` cells (1..499) starting at
// the first selected frame: every sample is read before anything is written, the selected
// frames are emptied, then the samples are written. Samples whose target frame would lie
// past frame 499 are dropped. Throws Error for a count outside 1..499.
bool AdjustInterval(Score& score, const GridPosition& pos, int count);

// Gives the selected cells of the current track, used or not, the colouring a left-button
// stroke gets: pen := drawing colour, brush := background colour, swapped for Fill cells.
bool SetColors(Score& score, const GridPosition& pos, Color drawColor, Color backColor);

// Gives the selected cells of the current track, used or not, the pen size.
bool SetPenSize(Score& score, const GridPosition& pos, std::uint8_t penSize);

// Moves the point of the current cell when it is a Pen or Bezier action. Returns false
// when the cell is empty or of another mode (nothing changes).
bool SetPoint(Score& score, const GridPosition& pos, Point point);

// Exchanges two whole tracks, all fields of all frames (the frame waits stay). Returns
// false when both are the same track; throws Error for an index outside 0..4.
bool ExchangeTracks(Score& score, int fromIndex, int toIndex);

// The run of used cells of the current cell's mode around the current cell, on the current
// track: the new grid position selects its columns on that row only, with the current
// cell on its last column. Nullopt when the current cell is empty.
std::optional<GridPosition> SelectStroke(const Score& score, const GridPosition& pos);

// Writes the wait into every selected frame (all tracks share it). Returns true when a
// value changed. The window calls it only while the wait box has the keyboard focus.
bool SetFrameWaits(FrameWaits& waits, const GridPosition& pos, std::int32_t wait);

}  // namespace pirukado
