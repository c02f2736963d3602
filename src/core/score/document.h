#pragma once

#include <cstdint>
#include <optional>

#include "core/picture/image.h"
#include "core/score/score.h"
#include "core/score/song.h"

namespace pirukado {

// The view switches the renderers read (pen picture, laser line, reverse playback).
struct ViewState {
  bool penView = false;
  bool reversePlay = false;
  bool laserView = false;
  Color laserColor = kBlack;
  Point laserOrigin{1, 1};
};

// The internal copy buffer of cells: a track-shaped record and the number of cells held.
struct ScoreClipboard {
  Track cells{};
  std::int32_t count = 0;
};

// The whole document, owned by the main window (or the batch tool) and passed by reference.
// How the window shows it (zoom, chosen tool) is the window's own.
struct Document {
  Score score{};
  FrameWaits frameWaits{};
  // The picture the score is drawn over.
  Image background{200, 200, kWhite};
  // The pen picture; its transparent colour is the colour of its pixel (0, 0).
  std::optional<Image> penPicture;
  // The picture to trace over, and its one-level undo copy.
  std::optional<Image> mask;
  std::optional<Image> maskUndo;
  // The song the drawing is timed to; none when its bytes are empty.
  Song song;
  ViewState view;
  ScoreClipboard clipboard;
};

// A new score over the same picture: no strokes, no waits, and no song, which was timed to
// the old score. The pictures, the view and the copied cells stay.
inline void StartNewScore(Document& doc) {
  doc.score = Score{};
  doc.frameWaits.fill(0);
  doc.song = Song{};
}

}  // namespace pirukado
