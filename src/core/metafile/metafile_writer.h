#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/score/score.h"

namespace pirukado {

// One recorded drawing operation with the pen and brush it was drawn with. The back ends
// (enhanced metafile, placeable Windows metafile, SVG) turn the list into their own records
// and create, select and delete the GDI objects the state changes need.
enum class MetaOpKind : std::uint8_t {
  Rectangle,     // box, pen and brush
  Ellipse,       // box, pen and brush
  RoundRect,     // box and corner ellipse, pen and brush
  Polyline,      // points, pen only
  Polygon,       // points, closed, pen and brush (alternate fill)
  PolyBezier,    // points (3k + 1), pen only
  FloodFill,     // seed points[0], surface colour, brush only
  BezierRegion,  // points (3k + 1) closed back to the start, filled with the brush, no outline
};

struct MetaOp {
  MetaOpKind kind = MetaOpKind::Polyline;
  Color penColor = kBlack;
  int penWidth = 1;
  Color brushColor = kWhite;
  bool brushClear = false;
  Rect box;              // Rectangle, Ellipse, RoundRect: Left, Top, Right, Bottom as given
  int cornerWidth = 0;   // RoundRect
  int cornerHeight = 0;  // RoundRect
  std::vector<Point> points;
  Color surface = 0;  // FloodFill: the colour of the area the fill spreads over
  friend bool operator==(const MetaOp&, const MetaOp&) = default;
};

// The recorded picture: its size in device units (pixels at 96 dpi) and the operations.
struct MetaPicture {
  int width = 0;
  int height = 0;
  std::vector<MetaOp> ops;
};

// A canvas that records what is drawn on it instead of drawing pixels. It keeps the pen and
// brush the way a GDI device context does and stamps them on every operation. Like GDI it
// refuses what would draw nothing: a polyline of fewer than 2 points, a polygon of fewer
// than 2, and a Bézier chain whose count is not 3k + 1 record nothing.
class MetafileCanvas {
 public:
  MetafileCanvas(int width, int height);

  void SetPenColor(Color color) { penColor_ = color; }
  void SetPenWidth(int width) { penWidth_ = width; }
  void SetBrushColor(Color color) { brushColor_ = color; }
  void SetBrushClear(bool clear) { brushClear_ = clear; }
  Color PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  Color BrushColor() const { return brushColor_; }
  bool BrushClear() const { return brushClear_; }

  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Polyline(std::span<const Point> points);
  void Polygon(std::span<const Point> points);
  // Returns false, recording nothing, when the count is not 3k + 1 (k >= 1). Inside a path
  // the chain only shapes the path.
  bool PolyBezier(std::span<const Point> points);
  void FloodFillSurface(int x, int y, Color surface);

  // A path holds one Bézier figure; FillPath closes it and fills it with the brush.
  void BeginPath();
  void EndPath();
  void FillPath();

  const MetaPicture& Picture() const { return picture_; }
  MetaPicture TakePicture() { return std::move(picture_); }

 private:
  MetaOp Stamp(MetaOpKind kind) const;

  MetaPicture picture_;
  Color penColor_ = kBlack;
  int penWidth_ = 1;
  Color brushColor_ = kWhite;
  bool brushClear_ = false;
  bool inPath_ = false;
  bool pathClosed_ = false;
  std::vector<Point> path_;
};

// Flattens a chain of 3k + 1 points into a polyline that follows every cubic segment within
// a quarter of a unit (at most 64 pieces a segment). Other counts give no points.
std::vector<Point> FlattenBezierChain(std::span<const Point> chain);

}  // namespace pirukado
