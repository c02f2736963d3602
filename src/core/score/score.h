#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/common/color.h"
#include "core/common/geometry.h"

namespace pirukado {

constexpr int kTrackCount = 5;
constexpr int kFrameCount = 500;
constexpr int kLastFrame = kFrameCount - 1;
// Picture pixels of margin shown around the picture on every side.
constexpr int kPictureMargin = 10;

// The one-byte code of a tool and of a recorded cell. Cells may hold any byte (loaded
// files are taken as they stand), so Track::modes stores raw bytes, compared against these.
enum class DrawMode : std::uint8_t {
  Pen = 0,
  Picker = 1,
  Fill = 2,
  Rect = 3,
  Ellipse = 4,
  FillRect = 5,
  FillEllipse = 6,
  PointEdit = 7,
  Bezier = 8,
  PolyFill = 9,
  Dot = 10,
  RoundRect = 11,
  FillRoundRect = 12,
};

constexpr std::uint8_t ModeCode(DrawMode m) {
  return static_cast<std::uint8_t>(m);
}

// One track: seven parallel arrays indexed by frame. Element types, widths and field order
// are fixed; the score file writes the same arrays byte for byte.
struct Track {
  std::array<Point, kFrameCount> points{};
  std::array<Color, kFrameCount> penColors{};
  std::array<Color, kFrameCount> brushColors{};
  std::array<std::uint8_t, kFrameCount> penSizes{};
  std::array<std::uint8_t, kFrameCount> used{};
  std::array<std::uint8_t, kFrameCount> modes{};
  std::array<Rect, kFrameCount> rects{};
  friend bool operator==(const Track&, const Track&) = default;
};

using Score = std::array<Track, kTrackCount>;

// Per-frame GIF delay in hundredths of a second, shared by all tracks.
using FrameWaits = std::array<std::int32_t, kFrameCount>;

// All seven fields of one cell, for code that moves whole cells around.
struct Cell {
  Point point;
  Color penColor = 0;
  Color brushColor = 0;
  std::uint8_t penSize = 0;
  std::uint8_t used = 0;
  std::uint8_t mode = 0;
  Rect rect;
  friend bool operator==(const Cell&, const Cell&) = default;
};

Cell GetCell(const Track& track, int frame);
void SetCell(Track& track, int frame, const Cell& cell);

// A used cell of the track drawn in `mode`.
inline bool IsUsedMode(const Track& track, int frame, DrawMode mode) {
  return track.used[frame] != 0 && track.modes[frame] == ModeCode(mode);
}

inline bool IsUsed(const Score& score, int track, int frame) {
  return score[track].used[frame] != 0;
}
inline bool HasMode(const Score& score, int track, int frame, DrawMode mode) {
  return score[track].modes[frame] == ModeCode(mode);
}
// How a tool takes the mouse and what its cells keep. The stroke recorder has one handler
// for each (core/drawing/tool_gesture.h).
enum class Gesture : std::uint8_t {
  None,       // no tool: the mode is made only by a command (the polygon fill)
  Points,     // a point recorded every few moves while the button is held
  Click,      // one point where the button went down
  Box,        // a rubber band: its box kept in rects, its top-left corner as the point
  Picker,     // takes a colour from the shown picture; records nothing
  PointEdit,  // moves the selected points, or finds the stroke under a right click
};

// The one table of mode facts, one row per mode: the name the mode label shows, the grid
// colour, how its tool takes the mouse, whether it goes on from the path before it, and
// whether it is a tool the user picks (with its hint). Codes without a name leave the
// label as it was; codes without a grid colour keep the grid's normal cell colour. What
// the window shows of a tool (its button's picture, cursor, key...) is the tool's row in
// ui/widgets/tool_buttons.cpp.
struct ModeInfo {
  std::uint8_t code;
  std::optional<std::string_view> shownName;
  std::optional<Color> gridColor;
  Gesture gesture;
  // The mode draws a path (Pen, Bézier): its cell right after a used cell of such a mode
  // in the same track goes on from it, and the two are drawn as one path.
  bool continuesPath;
  bool hasToolButton;  // false: made only by a command (the polygon fill)
  std::string_view toolHint;
};

// The entry for a code, or nullptr for a code without a row (above 12).
const ModeInfo* FindModeInfo(std::uint8_t code);
// Every row, in code order.
std::span<const ModeInfo> ModeTable();

// The name shown in the mode label, if the code has one.
std::optional<std::string_view> ModeShownName(std::uint8_t code);
// The colour a used cell of this code is painted in the grid, if not the normal colour.
std::optional<Color> ModeGridColor(std::uint8_t code);
// How the code's tool takes the mouse (None for a code without a row).
Gesture ModeGesture(std::uint8_t code);
// The rectangle-like modes keep a bounding box in rects besides their point.
inline bool IsRectangleLike(std::uint8_t mode) {
  return ModeGesture(mode) == Gesture::Box;
}
// Whether the code draws a path that goes on from a path cell just before it.
bool ContinuesPath(std::uint8_t code);

// A block of the score: frames firstFrame..lastFrame of tracks firstTrack..lastTrack,
// counted from 0, normalised (first <= last).
struct GridSelection {
  int firstFrame = 0;
  int firstTrack = 0;
  int lastFrame = 0;
  int lastTrack = 0;
  int FrameCount() const { return lastFrame - firstFrame + 1; }
  friend bool operator==(const GridSelection&, const GridSelection&) = default;
};

// The score grid's cursor as the commands see it: the current cell (the track and frame
// where recording goes) and the selection, which always holds the current cell. Core edit
// functions take it as an argument, never a widget. The grid shows frame f in its column
// f + 1; that numbering stays in the interface.
struct GridPosition {
  int track = 0;
  int frame = 0;
  GridSelection selection;
  friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

// Highest frame holding a used cell in any track (0 for an empty score) and highest
// track holding any used cell (0 for an empty score).
int LastUsedFrame(const Score& score);
int LastUsedTrack(const Score& score);

}  // namespace pirukado
