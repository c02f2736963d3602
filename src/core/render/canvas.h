#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/picture/image.h"
#include "core/score/score.h"

namespace pirukado {

enum class BrushStyle { Solid, Clear };

// The pixels a canvas covered, run by run in the order it wrote them, so that a drawing
// can be taken back without a copy of the whole picture. Stretches of one colour are kept
// as that colour and their length: a fill over a plain background costs a few bytes a row,
// not the pixels it covered.
class PixelJournal {
 public:
  // Keeps pixels [x0, x1) of row y before they are written.
  void Keep(const Image& image, int y, int x0, int x1);
  // Puts every kept run back, the last written first: the picture is as before the drawing.
  void Restore(Image& image) const;
  void Clear();
  bool Empty() const { return runs_.empty(); }
  std::size_t Bytes() const;

 private:
  struct Run {
    int y;
    int x;
    int count;
    std::size_t piece;  // its first piece
    std::size_t pixel;  // its first colour
  };
  // A piece is a length: with kRepeated, that many pixels of one colour; without, that
  // many colours one after the other.
  static constexpr std::uint32_t kRepeated = 0x80000000u;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> pieces_;
  std::vector<Color> pixels_;
};

// A raster canvas drawing into an Image, with the drawing rules the renderers rely on:
// - a line of width <= 1 runs from the start toward the end and leaves the end pixel out;
//   a wider line covers the pixels whose centres lie within width/2 of the segment (round
//   ends and joins);
// - Rectangle, Ellipse and RoundRect cover x in [L, R) and y in [T, B) (a box given backwards
//   is put in order; an empty one draws nothing); the ellipse takes the pixels whose centres
//   lie in the ellipse inscribed in the box; the outline is the band of pen-width pixels
//   along the inside of the shape's edge, the rest is the interior, filled with the brush
//   unless the brush is clear;
// - Polygon is closed and filled even-odd with the brush, outlined with the pen; Polyline is
//   open and uses the pen only;
// - FloodFillSurface fills the 4-connected area of the given colour around the seed with
//   the brush; a seed outside the picture changes nothing;
// - PolyBezier takes 3k + 1 points, PolyBezierTo 3k points after the current position; any
//   other count draws nothing; curves are flattened finely enough to show no corners;
// - FillPathRegion fills the closed figure of a path (move-to plus line and Bézier pieces)
//   with the brush by the even-odd rule, without outline;
// - Draw copies a picture at a point, leaving out pixels of the transparent colour.
// Everything is clipped to the picture; coordinates may lie anywhere in 32-bit range.
// The members are defined by subject: canvas.cpp (pen, brush, the drawn box and journal,
// pasting), canvas_lines.cpp, canvas_fills.cpp (shapes, polygons, flood fill, regions) and
// canvas_curves.cpp (Bézier chains and paths).
class Canvas {
 public:
  explicit Canvas(Image& target);

  Image& Target() { return *target_; }

  // The box of every pixel written since the canvas was made or the box last taken (what
  // the drawing can have changed), or kNoPixels. Callers that keep pictures in step compare
  // and copy only inside it.
  const Rect& DrawnBox() const { return drawn_; }
  // Returns the box and starts a new one.
  Rect TakeDrawnBox();
  // While a journal is set, every pixel is kept in it before it is written.
  void SetJournal(PixelJournal* journal) { journal_ = journal; }

  void SetPen(Color color, int width);
  void SetPenColor(Color color);
  void SetPenWidth(int width);
  void SetBrush(Color color, BrushStyle style = BrushStyle::Solid);
  void SetBrushColor(Color color);
  void SetBrushStyle(BrushStyle style);
  Color PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  Color BrushColor() const { return brushColor_; }
  BrushStyle GetBrushStyle() const { return brushStyle_; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point Position() const { return position_; }

  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Polygon(std::span<const Point> points);
  void Polyline(std::span<const Point> points);
  // The interior of Polygon alone: filled even-odd with the brush colour, no outline.
  void FillPolygon(std::span<const Point> points);
  // Fills the whole rectangle [L, R) x [T, B) with the brush colour, no outline.
  void FillRect(int left, int top, int right, int bottom);

  void FloodFillSurface(int x, int y, Color surface);
  // The colour of a pixel, or nullopt outside the picture.
  std::optional<Color> PixelAt(int x, int y) const;

  // Returns false (drawing nothing) when the count does not fit.
  bool PolyBezier(std::span<const Point> points);
  bool PolyBezierTo(std::span<const Point> points);

  // A figure recorded for a region fill: starts at `start`; Bézier pieces as in
  // PolyBezierTo (a count that does not fit adds nothing).
  struct Path {
    Point start;
    std::vector<Point> flattened;  // filled in by the canvas as pieces are added
  };
  Path BeginPath(Point start) const;
  void PathBezierTo(Path& path, std::span<const Point> points) const;
  void FillPathRegion(const Path& path);

  void Draw(int x, int y, const Image& picture, std::optional<Color> transparent);

 private:
  struct RowSpan {
    std::int64_t a = 0;
    std::int64_t b = 0;
  };
  struct Edge {
    std::int64_t ylo;
    std::int64_t yhi;
    double x;  // at row ylo
    double slope;
  };
  // A flood-fill seed with the run of the row it came from (dir: +1 below, -1 above it).
  struct FillSeed {
    int x;
    int y;
    int parentA;
    int parentB;
    int dir;
  };

  // Pixels [x0, x1) of row y, inside the picture.
  struct RowRun {
    int y;
    int x0;
    int x1;
  };
  // The pixel runs of a wide Bézier chain as last drawn, for redrawing it longer.
  struct ChainMemo {
    Point start;
    int width = 0;
    std::vector<Point> points;
    std::vector<RowRun> runs;
    Rect box = kNoPixels;    // of all the runs
    std::size_t merged = 0;  // runs[0, merged) are sorted and merged
    std::uint64_t lastUse = 0;
  };

  void WideBezierTo(std::span<const Point> points);
  // A line piece with the current pen (no current position involved).
  void Segment(Point a, Point b);
  void DrawPolyline(std::span<const Point> points, bool closed);
  // A shape given by row(y, xa, xb): its pixels of row y are [xa, xb), rows [top, bottom).
  template <typename RowFn>
  void DrawShape(std::int64_t top, std::int64_t bottom, RowFn row);
  void FillEvenOdd(std::span<const Point> points, Color color);

  Image* target_;
  Rect drawn_ = kNoPixels;
  PixelJournal* journal_ = nullptr;
  Color penColor_ = kBlack;
  int penWidth_ = 1;
  Color brushColor_ = kWhite;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  Point position_;
  // Scratch space kept between calls so that drawing a score allocates almost nothing.
  std::vector<RowSpan> rows_;
  std::vector<std::int64_t> reach_;
  std::vector<Edge> edges_;
  std::vector<const Edge*> active_;
  std::vector<double> crossings_;
  std::vector<FillSeed> fillSeeds_;
  std::vector<Point> flat_;
  // One chain per track is open at a time; a few spare slots cover edited scores.
  std::array<ChainMemo, 8> memos_;
  std::uint64_t memoClock_ = 0;
  std::vector<RowRun>* recording_ = nullptr;
};

}  // namespace pirukado
