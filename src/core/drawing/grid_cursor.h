#pragma once

#include <string>

#include "core/score/score.h"

namespace pirukado {

// The score grid's current cell and anchor, as frames and tracks counted from 0. The
// selection is the block the two span; the commands that work on the current track rely on
// the current cell staying where a range drag began.
class GridCursor {
 public:
  GridPosition Position() const;                   // current cell, normalised selection
  void Click(int frame, int track);                // plain click: both corners
  void DragTo(int frame, int track);               // drag / shift-click: anchor only moves
  void Arrow(int dFrame, int dTrack, bool shift);  // without shift both move; with shift the
                                                   // current cell moves, the anchor stays
  // Anchor on the selection's first corner, current cell on its last.
  void Select(const GridSelection& selection);
  // Puts the cursor back where Position() was read, its current cell and the far corner of
  // its selection (undo and redo return the user to the place of their step).
  void SetPosition(const GridPosition& position);

  int Frame() const { return frame_; }
  int Track() const { return track_; }
  int AnchorFrame() const { return anchorFrame_; }
  int AnchorTrack() const { return anchorTrack_; }

 private:
  int frame_ = 0;
  int track_ = 0;
  int anchorFrame_ = 0;
  int anchorTrack_ = 0;
};

// Frames counted from 1, as the grid header and the P= text count them: the first and last
// selected frame and how many frames, as the selection text shows them.
struct SelectionFigures {
  int first = 1;
  int last = 1;
  int width = 1;
};
SelectionFigures FiguresOf(const GridSelection& s);
std::string SelectionText(const GridSelection& s);  // "L=<first> R=<last> W=<width>"
std::string PositionText(int column);               // "P=<column>" (-1 outside any cell)

}  // namespace pirukado
