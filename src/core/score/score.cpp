#include "core/score/score.h"

#include "core/common/shown_text.h"

namespace pirukado {

namespace {

constexpr std::array<ModeInfo, 13> kModes = {{
    {0, PIRUKADO_SHOWN_TEXT("DrawMode", "Pen"), 0x0000FF, "SpeedButton3",
     PIRUKADO_SHOWN_TEXT("DrawMode", "連続線を描きます")},
    {1, std::nullopt, 0x000000, "SpeedButton4",
     PIRUKADO_SHOWN_TEXT("DrawMode", "イメージから色を吸い取ります")},
    {2, PIRUKADO_SHOWN_TEXT("DrawMode", "Fill"), 0x00FFFF, "SpeedButton5",
     PIRUKADO_SHOWN_TEXT("DrawMode", "塗りつぶし")},
    {3, PIRUKADO_SHOWN_TEXT("DrawMode", "Rect"), 0x008000, "SpeedButton6",
     PIRUKADO_SHOWN_TEXT("DrawMode", "四角形を描きます")},
    {4, PIRUKADO_SHOWN_TEXT("DrawMode", "Arc"), 0x808080, "SpeedButton7",
     PIRUKADO_SHOWN_TEXT("DrawMode", "円を描きます")},
    {5, PIRUKADO_SHOWN_TEXT("DrawMode", "FillRect"), 0x00FF00, "SpeedButton8",
     PIRUKADO_SHOWN_TEXT("DrawMode", "四角形を描いて中を塗り潰します")},
    {6, PIRUKADO_SHOWN_TEXT("DrawMode", "FillArc"), 0x000000, "SpeedButton9",
     PIRUKADO_SHOWN_TEXT("DrawMode", "円を描いて中を塗りつぶします")},
    {7, std::nullopt, std::nullopt, "SpeedButton10",
     PIRUKADO_SHOWN_TEXT("DrawMode", "選択したスコアのポイントを変更します")},
    {8, PIRUKADO_SHOWN_TEXT("DrawMode", "Bezire"), 0xFF0000, "SpeedButton11",
     PIRUKADO_SHOWN_TEXT("DrawMode", "ベジェ曲線を描きます")},
    {9, PIRUKADO_SHOWN_TEXT("DrawMode", "PolyFill"), 0xFF00FF, "", ""},
    {10, PIRUKADO_SHOWN_TEXT("DrawMode", "Dot"), 0xFFFF00, "SpeedButton12",
     PIRUKADO_SHOWN_TEXT("DrawMode", "点を描きます")},
    {11, PIRUKADO_SHOWN_TEXT("DrawMode", "Round"), 0x000080, "SpeedButton13",
     PIRUKADO_SHOWN_TEXT("DrawMode", "角の丸い四角形を描きます")},
    {12, PIRUKADO_SHOWN_TEXT("DrawMode", "FilRound"), 0x800080, "SpeedButton14",
     PIRUKADO_SHOWN_TEXT("DrawMode", "角の丸い四角形を描いて中を塗り潰します")},
}};

}  // namespace

Cell GetCell(const Track& track, int frame) {
  return Cell{track.points[frame],   track.penColors[frame], track.brushColors[frame],
              track.penSizes[frame], track.used[frame],      track.modes[frame],
              track.rects[frame]};
}

void SetCell(Track& track, int frame, const Cell& cell) {
  track.points[frame] = cell.point;
  track.penColors[frame] = cell.penColor;
  track.brushColors[frame] = cell.brushColor;
  track.penSizes[frame] = cell.penSize;
  track.used[frame] = cell.used;
  track.modes[frame] = cell.mode;
  track.rects[frame] = cell.rect;
}

bool IsRectangleLike(std::uint8_t mode) {
  switch (static_cast<DrawMode>(mode)) {
    case DrawMode::Rect:
    case DrawMode::Ellipse:
    case DrawMode::FillRect:
    case DrawMode::FillEllipse:
    case DrawMode::RoundRect:
    case DrawMode::FillRoundRect:
      return true;
    default:
      return false;
  }
}

const std::array<ModeInfo, 13>& ModeTable() {
  return kModes;
}

const ModeInfo* FindModeInfo(std::uint8_t code) {
  return code < kModes.size() ? &kModes[code] : nullptr;
}

std::optional<std::string_view> ModeShownName(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  return info ? info->shownName : std::nullopt;
}

std::optional<Color> ModeGridColor(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  return info ? info->gridColor : std::nullopt;
}

int LastUsedFrame(const Score& score) {
  int last = 0;
  for (const Track& track : score) {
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
  for (int t = kTrackCount - 1; t > 0; --t) {
    for (std::uint8_t used : score[t].used) {
      if (used) return t;
    }
  }
  return 0;
}

}  // namespace pirukado
