#pragma once

#include <cstdint>

#include "core/score/score.h"

namespace pirukado::testing {

// A cell whose every field tells where it came from, so a moved or copied cell can be
// recognised wherever it lands.
inline Cell MarkedCell(int track, int frame, DrawMode mode = DrawMode::Pen, std::uint8_t used = 1) {
  const int id = track * 1000 + frame;
  Cell c;
  c.point = {id, -id};
  c.penColor = Color(0x010000 + id);
  c.brushColor = Color(0x020000 + id);
  c.penSize = std::uint8_t(1 + id % 99);
  c.used = used;
  c.mode = ModeCode(mode);
  c.rect = {id, id + 1, id + 2, id + 3};
  return c;
}

// Every cell of every track marked and used.
inline Score MarkedScore(DrawMode mode = DrawMode::Pen) {
  Score s{};
  for (int t = 0; t < kTrackCount; ++t) {
    for (int f = 0; f < kFrameCount; ++f) SetCell(s[t], f, MarkedCell(t, f, mode));
  }
  return s;
}

// The grid position of a current cell (track, frame) with a selection of frames
// firstFrame..lastFrame over tracks topTrack..bottomTrack.
inline GridPosition At(int track, int frame, int firstFrame, int lastFrame, int topTrack,
                       int bottomTrack) {
  GridPosition p;
  p.track = track;
  p.Col = frame + 1;
  p.selection = {firstFrame + 1, topTrack, lastFrame + 1, bottomTrack};
  return p;
}

// A current cell alone, selecting just itself.
inline GridPosition At(int track, int frame) {
  return At(track, frame, frame, frame, track, track);
}

}  // namespace pirukado::testing
