#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pirukado {

// Colours are 0x00BBGGRR everywhere: in memory, in score files and in the renderers.
using Color = std::uint32_t;

constexpr Color RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}
constexpr std::uint8_t RedOf(Color c) {
  return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Color c) {
  return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Color c) {
  return std::uint8_t((c >> 16) & 0xFF);
}

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr int kTrackCount = 5;
constexpr int kFrameCount = 500;
constexpr int kLastFrame = kFrameCount - 1;
// Picture pixels of margin shown around the picture on every side.
constexpr int kPictureMargin = 10;

// The one-byte code of a tool and of a recorded cell. Cells may hold any byte (loaded
// files are taken as they stand), so Track::Modes stores raw bytes, compared against these.
enum class DrawMode : std::uint8_t {
  Pen = 0,
  Picker = 1,
  Fill = 2,
  Rect = 3,
  Arc = 4,
  FillRect = 5,
  FillArc = 6,
  PointEdit = 7,
  Bezier = 8,
  PolyFill = 9,
  Dot = 10,
  Round = 11,
  FillRoundRect = 12,
};

constexpr std::uint8_t ModeCode(DrawMode m) {
  return static_cast<std::uint8_t>(m);
}

// One track: seven parallel arrays indexed by frame. Element types, widths and field order
// are fixed; the score file writes the same arrays byte for byte.
struct Track {
  std::array<Point, kFrameCount> Points{};
  std::array<Color, kFrameCount> PenColors{};
  std::array<Color, kFrameCount> BrushColors{};
  std::array<std::uint8_t, kFrameCount> PenSizes{};
  std::array<std::uint8_t, kFrameCount> Used{};
  std::array<std::uint8_t, kFrameCount> Modes{};
  std::array<Rect, kFrameCount> Rects{};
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

inline bool IsUsed(const Score& score, int track, int frame) {
  return score[track].used[frame] != 0;
}
inline bool HasMode(const Score& score, int track, int frame, DrawMode mode) {
  return score[track].modes[frame] == ModeCode(mode);
}
// The rectangle-like modes keep a bounding box in Rects besides their point.
bool IsRectangleLike(std::uint8_t mode);

// The one table of mode facts: the name the mode label shows, the grid colour, and the
// tool button with its hint. Codes without a name leave the label as it was; codes without
// a grid colour keep the grid's normal cell colour.
struct ModeInfo {
  std::uint8_t code;
  std::optional<std::string_view> shownName;
  std::optional<Color> gridColor;
  std::string_view toolButton;  // empty: no tool button
  std::string_view toolHint;
};

// The entry for a code, or nullptr for codes above 12.
const ModeInfo* FindModeInfo(std::uint8_t code);
const std::array<ModeInfo, 13>& ModeTable();

// The name shown in the mode label, if the code has one.
std::optional<std::string_view> ModeShownName(std::uint8_t code);
// The colour a used cell of this code is painted in the grid, if not the normal colour.
std::optional<Color> ModeGridColor(std::uint8_t code);

// The score grid's cursor as the commands see it: the current cell (grid column Col =
// frame + 1, row Row = track) and the range selection in grid columns Left..Right and rows
// Top..Bottom, normalised. Core edit functions take it as an argument, never a widget.
struct GridSelection {
  int Left = 1;
  int Top = 0;
  int Right = 1;
  int Bottom = 0;
  friend bool operator==(const GridSelection&, const GridSelection&) = default;
};

struct GridPosition {
  int Row = 0;
  int Col = 1;
  GridSelection selection;
  int CurrentTrack() const { return Row; }
  int CurrentFrame() const { return Col - 1; }
  int FirstSelectedFrame() const { return selection.left - 1; }
  int LastSelectedFrame() const { return selection.right - 1; }
  friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

// Highest frame holding a used cell in any track (0 for an empty score) and highest
// track holding any used cell (0 for an empty score).
int LastUsedFrame(const Score& score);
int LastUsedTrack(const Score& score);

}  // namespace pirukado
