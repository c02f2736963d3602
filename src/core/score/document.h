#pragma once

#include <cstdint>
#include <optional>

#include "core/picture/image.h"
#include "core/score/score.h"

namespace pirukado {

// The view switches the renderers read (pen picture, laser line, reverse playback).
struct ViewState {
  bool PenView = false;
  bool ReversePlay = false;
  bool LaserView = false;
  Color LaserColor = kBlack;
  Point LaserOrigin{1, 1};
};

// The internal copy buffer of cells: a track-shaped record and the number of cells held.
struct ScoreClipboard {
  Track cells{};
  std::int32_t count = 0;
};

// The whole document, owned by the main window (or the batch tool) and passed by reference.
struct Document {
  Score score{};
  FrameWaits frameWaits{};
  Image BackgroundImage{200, 200, kWhite};
  // The pen picture; its transparent colour is the colour of its pixel (0, 0).
  std::optional<Image> PenImage;
  std::optional<Image> MaskImage;
  std::optional<Image> MaskUndoImage;
  ViewState view;
  ScoreClipboard clipboard;
  int ZoomFactor = 1;
  std::uint8_t CurrentTool = 0;
};

}  // namespace pirukado
