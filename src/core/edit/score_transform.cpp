#include "core/edit/score_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/common/picture_limits.h"
#include "core/edit/grid_range.h"
#include "core/io/score_file.h"

namespace pirukado {

namespace {

// Which coordinates a cell keeps, by its mode.
enum class Coordinates { None, PointOnly, PointAndRect };

Coordinates CoordinatesOf(std::uint8_t used, std::uint8_t mode) {
  if (used == 0) return Coordinates::None;
  if (IsRectangleLike(mode)) return Coordinates::PointAndRect;
  switch (static_cast<DrawMode>(mode)) {
    case DrawMode::Pen:
    case DrawMode::Fill:
    case DrawMode::Bezier:
    case DrawMode::Dot:
      return Coordinates::PointOnly;
    default:
      return Coordinates::None;
  }
}

// Stored coordinates may be any 32-bit value; the mirror arithmetic wraps around like the
// 32-bit integers it works on, so that every flip stays its own exact inverse.
std::int32_t Wrap(std::int64_t v) {
  return static_cast<std::int32_t>(v);
}

struct Mapping {
  GeometricTransform kind;
  std::int64_t w1;  // W - 1
  std::int64_t h1;  // H - 1
  std::int64_t s;   // max(W, H) - 1

  Point Map(Point p) const {
    switch (kind) {
      case GeometricTransform::FlipLeftRight:
        return {Wrap(w1 - p.x), p.y};
      case GeometricTransform::FlipUpDown:
        return {p.x, Wrap(h1 - p.y)};
      case GeometricTransform::RotateLeft:
        return {p.y, Wrap(s - p.x)};
      case GeometricTransform::RotateRight:
        return {Wrap(s - p.y), p.x};
    }
    return p;
  }

  // Each rule keeps a normalised rectangle normalised.
  Rect Map(const Rect& r) const {
    switch (kind) {
      case GeometricTransform::FlipLeftRight:
        return {Wrap(w1 - r.right), r.top, Wrap(w1 - r.left), r.bottom};
      case GeometricTransform::FlipUpDown:
        return {r.left, Wrap(h1 - r.bottom), r.right, Wrap(h1 - r.top)};
      case GeometricTransform::RotateLeft:
        return {r.top, Wrap(s - r.right), r.bottom, Wrap(s - r.left)};
      case GeometricTransform::RotateRight:
        return {Wrap(s - r.bottom), r.left, Wrap(s - r.top), r.right};
    }
    return r;
  }
};

}  // namespace

ScoreBlock TransformBlockOf(const GridSelection& selection) {
  if (selection.left == selection.right) return ScoreBlock{};
  return ScoreBlock{selection.top, selection.bottom, selection.left - 1, selection.right - 1};
}

bool TransformScoreBlock(Score& score, const GridPosition& pos, int pictureWidth, int pictureHeight,
                         GeometricTransform transform) {
  CheckGridPosition(pos);
  const Mapping map{transform, std::int64_t(pictureWidth) - 1, std::int64_t(pictureHeight) - 1,
                    std::int64_t(std::max(pictureWidth, pictureHeight)) - 1};
  const ScoreBlock block = TransformBlockOf(pos.selection);
  bool changed = false;
  for (int t = block.firstTrack; t <= block.lastTrack; ++t) {
    Track& track = score[t];
    for (int f = block.firstFrame; f <= block.lastFrame; ++f) {
      const Coordinates which = CoordinatesOf(track.used[f], track.modes[f]);
      if (which == Coordinates::None) continue;
      track.points[f] = map.Map(track.points[f]);
      if (which == Coordinates::PointAndRect) track.rects[f] = map.Map(track.rects[f]);
      changed = true;
    }
  }
  return changed;
}

double ScaleFactorOf(int percent) {
  return double(percent) / 100.0;
}

std::int32_t ScaleCoordinate(std::int32_t value, double factor) {
  // Both operands widen exactly to long double; the product is rounded once to its 64-bit
  // significand, so a factor like 0.3 (just below 3/10 as a double) gives 5 -> 1, not 2.
  const long double product = static_cast<long double>(factor) * static_cast<long double>(value);
  // nearbyintl rounds in the current mode, round-to-nearest with halves to even.
  const long double rounded = std::nearbyintl(product);
  constexpr long double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr long double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(rounded, kLow, kHigh));
}

int ScaledLength(int length, double factor) {
  return std::max(1, int(ScaleCoordinate(length, factor)));
}

bool ScaleScorePoints(Score& score, double factor) {
  bool changed = false;
  for (Track& track : score) {
    for (int f = 0; f < kFrameCount; ++f) {
      const Coordinates which = CoordinatesOf(track.used[f], track.modes[f]);
      if (which == Coordinates::None) continue;
      Point& p = track.points[f];
      p = {ScaleCoordinate(p.x, factor), ScaleCoordinate(p.y, factor)};
      if (which == Coordinates::PointAndRect) {
        Rect& r = track.rects[f];
        r = {ScaleCoordinate(r.left, factor), ScaleCoordinate(r.top, factor),
             ScaleCoordinate(r.right, factor), ScaleCoordinate(r.bottom, factor)};
      }
      changed = true;
    }
  }
  return changed;
}

Image StretchImage(const Image& source, int width, int height) {
  Image out(width, height);
  if (source.Empty() || out.Empty()) return out;
  // Source column of each target column, computed once: the pixel under the target
  // pixel's centre, (2x + 1) * W / (2 * width).
  std::vector<int> columns(std::size_t(width), 0);
  for (int x = 0; x < width; ++x) {
    columns[std::size_t(x)] =
        int((2 * std::int64_t(x) + 1) * source.Width() / (2 * std::int64_t(width)));
  }
  for (int y = 0; y < height; ++y) {
    const int sy = int((2 * std::int64_t(y) + 1) * source.Height() / (2 * std::int64_t(height)));
    const Color* from = source.Row(sy);
    Color* to = out.Row(y);
    for (int x = 0; x < width; ++x) to[x] = from[columns[std::size_t(x)]];
  }
  return out;
}

PictureSize ScaledPictureSize(int width, int height, int percent) {
  if (percent < 1) {
    throw Error::OutOfRange(Quantity::ScalePercent, percent, 1,
                            std::numeric_limits<std::int64_t>::max());
  }
  const double factor = ScaleFactorOf(percent);
  const PictureSize size{ScaledLength(width, factor), ScaledLength(height, factor)};
  if (!PictureSizeAllowed(std::max(size.width, 1), std::max(size.height, 1))) {
    ErrorInfo info;
    info.kind = ErrorKind::ScaledPictureTooLarge;
    info.value = percent;
    info.width = size.width;
    info.height = size.height;
    throw Error(std::move(info));
  }
  return size;
}

void ScaleScoreAndPicture(Score& score, Image& picture, int percent) {
  const PictureSize size = ScaledPictureSize(picture.Width(), picture.Height(), percent);
  // The new picture is made first: if it cannot be, nothing has changed yet.
  Image scaled = StretchImage(picture, size.width, size.height);
  ScaleScorePoints(score, ScaleFactorOf(percent));
  picture = std::move(scaled);
}

std::optional<GridPosition> LineToPolygon(Score& score, const GridPosition& pos, Color drawColor,
                                          Color backColor, std::uint8_t penSize) {
  CheckGridPosition(pos);
  const int frame = pos.frame;
  if (frame == 0) return std::nullopt;
  Track& track = score[pos.track];
  track.modes[frame] = ModeCode(DrawMode::PolyFill);
  track.used[frame] = 1;
  track.penColors[frame] = drawColor;
  track.brushColors[frame] = backColor;
  track.penSizes[frame] = penSize;
  if (frame == kLastFrame) return pos;
  // Moving the current cell collapses the selection onto it, as a grid does.
  GridPosition next;
  next.track = pos.track;
  next.Col = pos.Col + 1;
  next.selection = {next.Col, next.track, next.Col, next.track};
  return next;
}

}  // namespace pirukado
