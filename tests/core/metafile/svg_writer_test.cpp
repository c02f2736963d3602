/*
 * Checks the SVG text made from a recorded picture. One test records shapes, lines, chains, a
 * filled path and a flood fill on a canvas and looks for the expected elements; the other renders
 * a picture without operations. The comparisons are on exact substrings, so attribute order and
 * number format matter.
 */
#include "core/metafile/svg_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pirukado {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SvgWriter, DrawsEachOperationInPixelUnits) {
  MetafileCanvas c(120, 90);
  c.SetPenColor(RGB(0x12, 0x34, 0x56));
  c.SetPenWidth(0);  // GDI draws width 0 one pixel wide; SVG would draw nothing
  c.SetBrushColor(RGB(0xAB, 0xCD, 0xEF));
  c.Rectangle(5, 6, 15, 26);
  c.SetPenWidth(4);
  c.SetBrushClear(true);
  c.Ellipse(30, 60, 10, 40);  // corners in either order
  c.SetBrushClear(false);
  c.RoundRect(0, 0, 100, 40, 10, 12);
  const Point line[] = {{1, 2}, {3, 4}, {5, 6}};
  c.Polyline(line);
  c.Polygon(line);
  const Point chain[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  c.PolyBezier(chain);
  c.BeginPath();
  c.PolyBezier(chain);
  c.EndPath();
  c.FillPath();
  c.FloodFillSurface(50, 50, kWhite);
  const std::string svg = RenderSvg(c.Picture());

  EXPECT_THAT(svg, HasSubstr("width=\"120\" height=\"90\" viewBox=\"0 0 120 90\""));
  // The half-pixel shift puts whole coordinates on pixel centres, where GDI places its lines.
  EXPECT_THAT(svg, HasSubstr("translate(0.5 0.5)"));
  EXPECT_THAT(svg, HasSubstr("stroke-linecap=\"round\" stroke-linejoin=\"round\""));
  // [5, 15) x [6, 26): the outline runs through pixels 5..14 and 6..25.
  EXPECT_THAT(svg, HasSubstr("<rect x=\"5\" y=\"6\" width=\"9\" height=\"19\" fill=\"#abcdef\" "
                             "stroke=\"#123456\" stroke-width=\"1\"/>"));
  // The corners sort to [10, 30) x [40, 60), so the outline runs from 10 to 29 and from 40 to 59:
  // centre 19.5 and 49.5, radius 19 / 2 = 9.5.
  EXPECT_THAT(svg, HasSubstr("<ellipse cx=\"19.5\" cy=\"49.5\" rx=\"9.5\" ry=\"9.5\" "
                             "fill=\"none\" stroke=\"#123456\" stroke-width=\"4\"/>"));
  // RoundRect takes the full width and height of the corner ellipse, SVG its radii: 10 and 12
  // become 5 and 6.
  EXPECT_THAT(svg, HasSubstr("rx=\"5\" ry=\"6\""));
  EXPECT_THAT(svg, HasSubstr("<polyline points=\"1,2 3,4 5,6\" fill=\"none\""));
  EXPECT_THAT(svg, HasSubstr("<polygon points=\"1,2 3,4 5,6\" fill=\"#abcdef\""));
  EXPECT_THAT(svg, HasSubstr("<path d=\"M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6\" fill=\"none\""));
  // The filled path differs from the stroked chain before it by the closing Z, the brush as fill
  // and the missing stroke.
  EXPECT_THAT(svg, HasSubstr("<path d=\"M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6 Z\" fill=\"#abcdef\" "
                             "stroke=\"none\"/>"));
  EXPECT_THAT(svg, HasSubstr("fill-rule=\"evenodd\""));
  EXPECT_THAT(svg, Not(HasSubstr("50,50")));  // no flood fill in SVG
  EXPECT_THAT(svg, HasSubstr("</g>\n</svg>\n"));
}

TEST(SvgWriter, EmptyPicture) {
  const std::string svg = RenderSvg(MetaPicture{7, 3, {}});
  EXPECT_THAT(svg, HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"3\""));
  EXPECT_THAT(svg, Not(HasSubstr("<rect")));
}

}  // namespace
}  // namespace pirukado
