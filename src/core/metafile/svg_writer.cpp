/*
 * Turns recorded operations into SVG text. RenderSvg writes the root element at the picture's size
 * and appends the operations in recorded order, so later shapes paint over earlier ones.
 * SvgElement handles one operation: it works out the box, picks an element by kind and joins the
 * geometry with the fill and stroke text from the helpers.
 */
#include "core/metafile/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/common/numbers.h"

namespace pirukado {

namespace {

// Coordinates keep the ten digits this SVG has always had.
std::string Num(double v) {
  return NumberText(v, 10);
}

std::string Stroke(const MetaOp& op) {
  // A width of 0 is raised to 1, because SVG draws no line at all for a zero stroke width.
  return " stroke=\"" + HexColor(op.penColor) + "\" stroke-width=\"" +
         std::to_string(std::max(1, op.penWidth)) + "\"";
}

std::string Fill(const MetaOp& op) {
  // The value none has to be written out: a shape without a fill attribute inherits one, black by
  // default.
  return op.brushClear ? " fill=\"none\"" : " fill=\"" + HexColor(op.brushColor) + "\"";
}

std::string PointList(const std::vector<Point>& points) {
  std::string s;
  for (const Point& p : points) {
    if (!s.empty()) s += ' ';
    s += std::to_string(p.x) + "," + std::to_string(p.y);
  }
  return s;
}

std::string BezierPath(const std::vector<Point>& points) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // const char* + std::string&&.
  std::string d;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points 1, 4, 7 and so on open a new cubic, so four points read like "M0,0 C1,2 3,4 5,6".
    d += i == 0 ? "M" : i % 3 == 1 ? " C" : " ";
    d += std::to_string(points[i].x);
    d += ',';
    d += std::to_string(points[i].y);
  }
  return d;
}

}  // namespace

std::string SvgElement(const MetaOp& op, std::string_view extra) {
  // Boxes cover [Left, Right) x [Top, Bottom), in either corner order as GDI takes them:
  // the outline runs through the outer pixels.
  const double left = std::min(op.box.left, op.box.right);
  const double top = std::min(op.box.top, op.box.bottom);
  // Edges 10 and 20 give x 10 and width 9, so the line runs from 10 to 19. Equal edges would give
  // -1, which SVG does not allow, hence the floor of 0. Subtracting as doubles avoids integer
  // overflow.
  const double bw = std::max(0.0, std::abs(double(op.box.right) - op.box.left) - 1);
  const double bh = std::max(0.0, std::abs(double(op.box.bottom) - op.box.top) - 1);
  // The extra text follows the last attribute directly, so it must bring its own leading space.
  const std::string end = std::string(extra) + "/>\n";
  switch (op.kind) {
    case MetaOpKind::Rectangle:
      return "<rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(bw) +
             "\" height=\"" + Num(bh) + "\"" + Fill(op) + Stroke(op) + end;
    // Corner sizes are full ellipse diameters while rx and ry are radii: a corner width of 8 gives
    // rx 4.
    case MetaOpKind::RoundRect:
      return "<rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(bw) +
             "\" height=\"" + Num(bh) + "\" rx=\"" + Num(op.cornerWidth / 2.0) + "\" ry=\"" +
             Num(op.cornerHeight / 2.0) + "\"" + Fill(op) + Stroke(op) + end;
    case MetaOpKind::Ellipse:
      return "<ellipse cx=\"" + Num(left + bw / 2) + "\" cy=\"" + Num(top + bh / 2) + "\" rx=\"" +
             Num(bw / 2) + "\" ry=\"" + Num(bh / 2) + "\"" + Fill(op) + Stroke(op) + end;
    case MetaOpKind::Polyline:
      // SVG would otherwise fill the area an open line encloses.
      return "<polyline points=\"" + PointList(op.points) + "\" fill=\"none\"" + Stroke(op) + end;
    case MetaOpKind::Polygon:
      return "<polygon points=\"" + PointList(op.points) + "\"" + Fill(op) + Stroke(op) + end;
    case MetaOpKind::PolyBezier:
      return "<path d=\"" + BezierPath(op.points) + "\" fill=\"none\"" + Stroke(op) + end;
    case MetaOpKind::BezierRegion:
      return "<path d=\"" + BezierPath(op.points) + " Z\"" + Fill(op) + " stroke=\"none\"" + end;
    case MetaOpKind::FloodFill:
      break;
  }
  // A flood fill ends here and adds nothing to the text.
  return {};
}

std::string RenderSvg(const MetaPicture& picture) {
  const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  s += kSvgGroupStart;
  for (const MetaOp& op : picture.ops) s += SvgElement(op);
  s += "</g>\n</svg>\n";
  return s;
}

}  // namespace pirukado
