/*
 * Looks up facts about a drawing mode by its code, copies whole cells in and out of a track's
 * parallel arrays, and finds how far a score is filled. The lookups go through FindModeInfo, which
 * answers a null pointer for a code without a row; the functions built on it turn that into a
 * neutral answer, because a cell may hold any byte. The table is constant, so nothing here keeps
 * state between calls.
 */
#include "core/score/score.h"

#include "core/common/shown_text.h"

namespace pirukado {

namespace {

// One row per mode, indexed by its code.
constexpr ModeInfo kModes[] = {
    {.code = 0,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Pen"),
     .gridColor = 0x0000FF,
     .gesture = Gesture::Points,
     .continuesPath = true,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "連続線を描きます")},
    {.code = 1,
     .shownName = std::nullopt,
     .gridColor = 0x000000,
     .gesture = Gesture::Picker,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "イメージから色を吸い取ります")},
    {.code = 2,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Fill"),
     .gridColor = 0x00FFFF,
     .gesture = Gesture::Click,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "塗りつぶし")},
    {.code = 3,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Rect"),
     .gridColor = 0x008000,
     .gesture = Gesture::Box,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "四角形を描きます")},
    {.code = 4,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Arc"),
     .gridColor = 0x808080,
     .gesture = Gesture::Box,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "円を描きます")},
    {.code = 5,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "FillRect"),
     .gridColor = 0x00FF00,
     .gesture = Gesture::Box,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "四角形を描いて中を塗り潰します")},
    {.code = 6,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "FillArc"),
     .gridColor = 0x000000,
     .gesture = Gesture::Box,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "円を描いて中を塗りつぶします")},
    {.code = 7,
     .shownName = std::nullopt,
     .gridColor = std::nullopt,
     .gesture = Gesture::PointEdit,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "選択したスコアのポイントを変更します")},
    {.code = 8,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Bezire"),
     .gridColor = 0xFF0000,
     .gesture = Gesture::Points,
     .continuesPath = true,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "ベジェ曲線を描きます")},
    {.code = 9,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "PolyFill"),
     .gridColor = 0xFF00FF,
     .gesture = Gesture::None,
     .continuesPath = false,
     .hasToolButton = false,
     .toolHint = ""},
    {.code = 10,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Dot"),
     .gridColor = 0xFFFF00,
     .gesture = Gesture::Points,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "点を描きます")},
    {.code = 11,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "Round"),
     .gridColor = 0x000080,
     .gesture = Gesture::Box,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "角の丸い四角形を描きます")},
    {.code = 12,
     .shownName = PIRUKADO_SHOWN_TEXT("DrawMode", "FilRound"),
     .gridColor = 0x800080,
     .gesture = Gesture::Box,
     .continuesPath = false,
     .hasToolButton = true,
     .toolHint = PIRUKADO_SHOWN_TEXT("DrawMode", "角の丸い四角形を描いて中を塗り潰します")},
};

// Evaluated at compile time: row i must carry code i, since FindModeInfo uses the code as an
// index. Swapping two rows or leaving a gap stops the build, but a row missing at the end does
// not; its code then counts as one without a row.
constexpr bool RowsInCodeOrder() {
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    if (kModes[i].code != i) return false;
  }
  return true;
}
static_assert(RowsInCodeOrder(), "the mode table is indexed by code");

}  // namespace

// The values are matched to Cell's fields by position, so their order here must follow the struct.
// Swapping two of the same type, such as used and mode, would still compile. The frame is not
// checked and must lie in 0..kLastFrame.
Cell GetCell(const Track& track, int frame) {
  return Cell{track.points[frame],   track.penColors[frame], track.brushColors[frame],
              track.penSizes[frame], track.used[frame],      track.modes[frame],
              track.rects[frame]};
}

// Writes all seven fields, also when the cell is unused, so putting back what GetCell returned
// leaves the track as it was. A field added to Cell has to be added in both functions, or moving
// cells would lose it.
void SetCell(Track& track, int frame, const Cell& cell) {
  track.points[frame] = cell.point;
  track.penColors[frame] = cell.penColor;
  track.brushColors[frame] = cell.brushColor;
  track.penSizes[frame] = cell.penSize;
  track.used[frame] = cell.used;
  track.modes[frame] = cell.mode;
  track.rects[frame] = cell.rect;
}

// The span refers to the static table, so it stays valid for the whole run of the program.
std::span<const ModeInfo> ModeTable() {
  return kModes;
}

const ModeInfo* FindModeInfo(std::uint8_t code) {
  // The code is unsigned, so the upper bound is the one check needed: 12 gives the last row, 13
  // gives nullptr.
  return code < std::size(kModes) ? &kModes[code] : nullptr;
}

std::optional<std::string_view> ModeShownName(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  // Empty both for a code without a row, such as 200, and for a row without a name, such as 1 or
  // 7; the caller cannot tell the two apart.
  return info ? info->shownName : std::nullopt;
}

std::optional<Color> ModeGridColor(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  // Black is a real colour here (code 6 has 0x000000), so test whether there is a value, not
  // whether it is zero.
  return info ? info->gridColor : std::nullopt;
}

Gesture ModeGesture(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  return info ? info->gesture : Gesture::None;
}

bool ContinuesPath(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  // True for codes 0 and 8; a code without a row never continues a path.
  return info && info->continuesPath;
}

int LastUsedFrame(const Score& score) {
  int last = 0;
  for (const Track& track : score) {
    // Each track is searched from the end down to just above the best frame so far. If the first
    // track ends at frame 120, the next is searched from 499 to 121. Frame 0 is never tested, as
    // the answer is 0 with or without it.
    for (int f = kLastFrame; f > last; --f) {
      if (track.used[f]) {
        last = f;
        break;
      }
    }
  }
  return last;
}

int LastUsedTrack(const Score& score) {
  // Goes from the highest track down, so the first used cell found settles the answer. Track 0
  // needs no search, so a result of 0 does not tell whether that track holds anything.
  for (int t = kTrackCount - 1; t > 0; --t) {
    for (std::uint8_t used : score[t].used) {
      if (used) return t;
    }
  }
  return 0;
}

}  // namespace pirukado
