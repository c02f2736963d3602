// Line art in: the SVG reader, the scan tracer and the cells they become.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/common/error.h"
#include "core/lineart/line_art_score.h"
#include "core/lineart/scan_tracer.h"
#include "core/lineart/svg_reader.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {
namespace {

// Hands the characters over as bytes without copying them. A temporary from Svg() lives until the
// whole expression ends, which covers the call.
LineArt Read(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  return ReadSvgDrawing({p, text.size()}, "test.svg");
}

// The default size of 100 x 80 is the picture size many tests pass on to ScoreFromLineArt, so that
// drawing coordinates and pixels agree. The xlink namespace must be declared for the bodies that
// use xlink:href.
std::string Svg(const std::string& body, const std::string& size = "width='100' height='80'") {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' " +
         size + ">" + body + "</svg>";
}

// Plays the score onto a white picture, so a pixel that is still kWhite afterwards was left alone
// or painted white. The canvas draws into image itself, which is then returned.
Image Render(const Score& score, int w, int h) {
  Image image(w, h, kWhite);
  Canvas canvas(image);
  DrawScore(score, 4, kLastFrame, canvas, false, Overlays{});
  return image;
}

// How well the dark pixels of two pictures agree: intersection over union, where a dark
// pixel of one counts as shared when the other has a dark pixel within one pixel of it.
double DarkOverlap(const Image& a, const Image& b) {
  // Dark means a channel sum below 480, an average under 160, so pure red with 255 counts and
  // white with 765 does not. Places outside the picture count as light, which lets near() look
  // past the edges.
  auto dark = [](const Image& im, int x, int y) {
    if (!im.Contains(x, y)) return false;
    const Color c = im.Pixel(x, y);
    return RedOf(c) + GreenOf(c) + BlueOf(c) < 3 * 160;
  };
  auto near = [&](const Image& im, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dark(im, x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  // na and nb count the dark pixels of each picture, sa and sb those with a dark neighbour in the
  // other. The loop runs over the size of a, so both pictures should be equally large.
  double na = 0, nb = 0, sa = 0, sb = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (dark(a, x, y)) {
        ++na;
        sa += near(b, x, y);
      }
      if (dark(b, x, y)) {
        ++nb;
        sb += near(a, x, y);
      }
    }
  }
  // Averaging the two counts keeps the measure symmetric. Two lines of 10 pixels lying one pixel
  // apart give na = nb = sa = sb = 10, so 10 / (20 - 10) = 1; lying three apart they give 0. Two
  // pictures without dark pixels have no union to divide by and count as equal.
  const double shared = (sa + sb) / 2;
  return na + nb - shared > 0 ? shared / (na + nb - shared) : 1;
}

TEST(SvgReader, ShapesKeepTheirKindColoursAndPlace) {
  const LineArt art =
      Read(Svg("<rect x='10' y='20' width='30' height='10' fill='#ff0000' stroke='blue'/>"
               "<g transform='translate(5,6)'><circle cx='50' cy='40' r='10' "
               "style='fill:none;stroke:#00ff00;stroke-width:3'/></g>"
               "<path d='M0 0 L10 0 L10 10 Z' fill='none' stroke='black'/>"
               "<rect x='60' y='5' width='20' height='20' rx='4' fill='black'/>"));
  EXPECT_EQ(art.width, 100);
  EXPECT_EQ(art.height, 80);
  // An assertion that stops the test, since the lines below index the four shapes.
  ASSERT_EQ(art.shapes.size(), 4u);
  const ArtShape& rect = art.shapes[0];
  EXPECT_EQ(rect.kind, ArtShapeKind::Rectangle);
  // The fill is optional, and an empty optional is unequal to any colour, so this also proves that
  // a fill was read.
  EXPECT_EQ(rect.fill, RGB(255, 0, 0));
  EXPECT_EQ(rect.stroke, RGB(0, 0, 255));
  EXPECT_DOUBLE_EQ(rect.left, 10);
  EXPECT_DOUBLE_EQ(rect.bottom, 30);
  const ArtShape& circle = art.shapes[1];
  EXPECT_EQ(circle.kind, ArtShapeKind::Ellipse);
  EXPECT_FALSE(circle.fill.has_value());
  EXPECT_EQ(circle.stroke, RGB(0, 255, 0));
  EXPECT_DOUBLE_EQ(circle.strokeWidth, 3);
  // The group's shift moves the centre from (50,40) to (55,46); with radius 10 the left edge is 45
  // and the bottom 56.
  EXPECT_NEAR(circle.left, 45, 0.01);
  EXPECT_NEAR(circle.bottom, 56, 0.01);
  EXPECT_EQ(art.shapes[2].kind, ArtShapeKind::Path);
  EXPECT_TRUE(art.shapes[2].subpaths.front().closed);
  EXPECT_EQ(art.shapes[3].kind, ArtShapeKind::Path);  // rounded corners
}

TEST(SvgReader, ViewBoxUseAndStrokeWidthScale) {
  const LineArt art =
      Read(Svg("<defs><path id='p' d='M0 0 L10 0' stroke='red' stroke-width='2'/></defs>"
               "<use xlink:href='#p' x='5' y='5'/>",
               "width='200' height='100' viewBox='0 0 100 50'"));
  EXPECT_EQ(art.width, 200);
  ASSERT_EQ(art.shapes.size(), 1u);  // the definition itself is not drawn
  const ArtShape& s = art.shapes[0];
  // The viewBox of 100 x 50 shown at 200 x 100 doubles everything, and the offset of the use
  // element is doubled with it: (0 + 5) * 2 = 10 here, (10 + 5) * 2 = 30 at the end, and the
  // stroke width goes from 2 to 4.
  EXPECT_DOUBLE_EQ(s.subpaths[0].start.x, 10);
  EXPECT_DOUBLE_EQ(s.subpaths[0].segments[0].end.x, 30);
  EXPECT_DOUBLE_EQ(s.subpaths[0].segments[0].end.y, 10);
  EXPECT_DOUBLE_EQ(s.strokeWidth, 4);
}

TEST(SvgReader, NamesWhatItLeavesOut) {
  const LineArt art =
      Read(Svg("<linearGradient id='g'/><text>hello</text><image width='5' height='5'/>"
               "<rect width='10' height='10' fill='url(#g)' stroke='black'/>"));
  std::vector<std::string> names;
  // The names are collected first and searched below, so the order in which things were skipped
  // does not matter.
  for (const auto& s : art.skipped) names.push_back(s.what);
  EXPECT_NE(std::find(names.begin(), names.end(), "text"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "picture"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "gradient or pattern"), names.end());
  // The rectangle is kept for its stroke although its gradient fill is dropped; the fill comes
  // back empty instead of as some substitute colour.
  ASSERT_EQ(art.shapes.size(), 1u);
  EXPECT_FALSE(art.shapes[0].fill.has_value());
}

// Colours from a style sheet, as drawing programs write them: by class, id and element,
// the more specific rule over the less, the element's own style over every rule, rules over
// presentation attributes; selectors a drawing's colours do not hang on are named.
TEST(SvgReader, StyleSheetRulesColourTheShapesAsBrowsersDo) {
  const LineArt art =
      Read(Svg("<style><![CDATA[ /* made by a drawing program */\n"
               "  .st0 { fill: none; stroke: #ff0000; stroke-width: 3 }\n"
               "  rect { stroke: #0000ff }  #top { stroke: #00ff00 }\n"
               "  .thin, .st1.st2 { stroke-width: 1 }  g > path { stroke: #123456 }\n"
               "  @media print { path { stroke: #999999 } }\n"
               "]]></style>"
               "<path class='st0' d='M0 0 L50 50'/>"
               "<rect class='st0' x='1' y='1' width='5' height='5' fill='#ffff00'/>"
               "<rect id='top' class='st0' x='1' y='1' width='5' height='5'/>"
               "<path class='st0  st1 st2' d='M0 0 L9 9' style='stroke:#000000'/>"
               "<rect stroke='#ff00ff' x='1' y='1' width='5' height='5' fill='none'/>"));
  ASSERT_EQ(art.shapes.size(), 5u);
  // Also shows that the rules left unread did not leak in: either of them would have turned this
  // path #123456 or #999999.
  EXPECT_EQ(art.shapes[0].stroke, RGB(255, 0, 0));
  EXPECT_FALSE(art.shapes[0].fill.has_value());
  EXPECT_DOUBLE_EQ(art.shapes[0].strokeWidth, 3);
  // A class beats an element name, and the sheet beats the fill attribute.
  EXPECT_EQ(art.shapes[1].stroke, RGB(255, 0, 0));
  EXPECT_FALSE(art.shapes[1].fill.has_value());
  EXPECT_EQ(art.shapes[2].stroke, RGB(0, 255, 0));  // an id beats both
  EXPECT_EQ(art.shapes[3].stroke, RGB(0, 0, 0));    // the element's own style wins
  EXPECT_DOUBLE_EQ(art.shapes[3].strokeWidth, 1);   // two classes beat one
  EXPECT_EQ(art.shapes[4].stroke, RGB(0, 0, 255));  // the element rule over the attribute
  int unread = 0;
  for (const auto& s : art.skipped) {
    // Skipped things of one kind share a single entry with a count, so the number is taken from
    // there and not from the length of the list.
    if (s.what == "style rule") unread = s.count;
  }
  EXPECT_EQ(unread, 2);  // "g > path" and the @media block
}

// A sheet that breaks off anywhere still reads, and what it holds up to there applies.
TEST(SvgReader, AStyleSheetCutShortEndsWhereItStops) {
  // Each tail breaks off in a different place: a statement without its semicolon, two open blocks,
  // an open declaration, a bare selector, an open comment, and an at-rule without a block.
  for (const char* tail : {"@import 'x.css'", "@media print { path {", ".b { stroke: red", ".b",
                           "/* open comment", "@font-face;"}) {
    SCOPED_TRACE(tail);
    // The good rule stands before the broken tail and the path after the closing style tag, so the
    // tail must neither undo the one nor swallow the other.
    const LineArt art = Read(Svg(std::string("<style>.a { stroke: #00ff00 } ") + tail +
                                 "</style><path class='a' d='M0 0 L9 9'/>"));
    ASSERT_EQ(art.shapes.size(), 1u);
    EXPECT_EQ(art.shapes[0].stroke, RGB(0, 255, 0));
  }
}

TEST(SvgReader, BadFilesGetTheirOwnFault) {
  std::string bomb =
      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>";
  const std::string names = "abcdefghij";
  // Builds entities b to j, each holding ten references to the one before. Nine such levels make
  // &j; stand for 10^9 copies of the text of a, so the reader has to give up long before it is
  // expanded in full.
  for (std::size_t n = 1; n < names.size(); ++n) {
    bomb.append("<!ENTITY ").append(1, names[n]).append(" '");
    for (int i = 0; i < 10; ++i) bomb.append("&").append(1, names[n - 1]).append(";");
    bomb.append("'>");
  }
  bomb += "]>" + Svg("<desc>&j;</desc><path d='M0 0 L5 5' stroke='black'/>");
  std::string many = "M0 0";
  // 2100 segments against the limit of 2000 set below, which keeps the text small enough for a
  // quick test.
  for (int i = 0; i < 2100; ++i) many += " l1 1";
  const struct {
    std::string text;
    DrawingFault fault;
  } cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0 L5 5'", DrawingFault::NotWellFormed},
      {"<html><body/></html>", DrawingFault::NotSvg},
      {bomb, DrawingFault::NotWellFormed},
      {Svg("<g id='a'><path d='M0 0 L5 5' stroke='black'/><use xlink:href='#a'/></g>"),
       DrawingFault::ReferenceLoop},
      {Svg("<path d='M0 0 L1e308 5' stroke='black'/>"), DrawingFault::NumberTooLarge},
      {Svg("<path d='" + many + "' stroke='black'/>"), DrawingFault::TooManySegments},
      {Svg("<text>only words</text>"), DrawingFault::NothingToDraw},
  };
  // The lowered limit holds for all the cases; the others stay far below it and must fail for
  // their own reason.
  SvgLimits limits;
  limits.maxSegments = 2000;
  for (const auto& c : cases) {
    try {
      const auto* p = reinterpret_cast<const std::uint8_t*>(c.text.data());
      ReadSvgDrawing({p, c.text.size()}, "bad.svg", limits);
      // Cut to 80 characters, because the texts with entities or many segments would flood the
      // log.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::BadDrawing);
      // The kind is the same for all the cases, so it is the fault that tells them apart.
      EXPECT_EQ(e.Info().drawingFault, c.fault) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.svg"), std::string::npos);
    }
  }
}

TEST(LineArtScore, OnePenDrawsInOrderOnOneTrackWithPathsApart) {
  const LineArt art =
      Read(Svg("<path d='M10 10 L50 10' stroke='black'/>"
               "<path d='M10 30 L50 30' stroke='red'/>"));
  // The drawing and the picture have the same size, so points arrive unscaled and can be compared
  // with the numbers in the SVG.
  const LineArtImport got = ScoreFromLineArt(art, 100, 80, {});
  EXPECT_TRUE(got.summary.keptCoordinates);
  EXPECT_EQ(got.summary.cellsUsed, 4);
  const Track& t = got.score[0];
  // Two pen cells, an empty frame that ends the first line, two more.
  EXPECT_EQ(t.used[0] + t.used[1] + t.used[3] + t.used[4], 4);
  // Frame 2 must stay empty: it is what lifts the pen, and without it a line would run from
  // (50,10) to (10,30).
  EXPECT_EQ(t.used[2], 0);
  EXPECT_EQ(t.points[3], (Point{10, 30}));
  for (int track = 1; track < kTrackCount; ++track) EXPECT_EQ(LastUsedFrame({got.score[track]}), 0);
  // No line joins the two: the pixel between them stays white.
  const Image image = Render(got.score, 100, 80);
  EXPECT_EQ(image.Pixel(30, 20), kWhite);
  EXPECT_EQ(image.Pixel(30, 10), kBlack);
  EXPECT_EQ(image.Pixel(30, 30), RGB(255, 0, 0));
}

TEST(LineArtScore, PensDrawInParallel) {
  std::string body;
  // One shape for each track, every one with three points, so no pen has to draw a second shape.
  for (int i = 0; i < 5; ++i) {
    body += "<path d='M10 " + std::to_string(10 + 10 * i) + " L20 " + std::to_string(12 + 10 * i) +
            " L30 " + std::to_string(10 + 10 * i) + "' fill='none' stroke='black'/>";
  }
  const LineArt art = Read(Svg(body));
  LineArtImportOptions options;
  options.pens = 5;
  const LineArtImport got = ScoreFromLineArt(art, 100, 80, options);
  // Five pens side by side need just the three frames of one shape; a single pen would need at
  // least 15.
  EXPECT_EQ(got.summary.framesUsed, 3);
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(got.score[t].points[0].y, 10 + 10 * t) << "shape " << t << " on track " << t;
  }
}

TEST(LineArtScore, FillsLandInsideAndHolesStayOpen) {
  const LineArt art = Read(Svg(
      "<path d='M10 10 L40 10 L40 40 L10 40 Z' fill='#0000ff'/>"
      "<path d='M50 10 h40 v40 h-40 z M60 20 v20 h20 v-20 z' fill='#00ff00' fill-rule='evenodd'/>"
      "<ellipse cx='30' cy='65' rx='20' ry='10' fill='#ff0000' stroke='black'/>"));
  // The same pixels are checked for both orders, since moving the outlines ahead must not change
  // which areas are filled.
  for (bool outlinesFirst : {false, true}) {
    LineArtImportOptions options;
    options.outlinesFirst = outlinesFirst;
    const LineArtImport got = ScoreFromLineArt(art, 100, 80, options);
    const Image image = Render(got.score, 100, 80);
    EXPECT_EQ(image.Pixel(25, 25), RGB(0, 0, 255));
    // The outer square spans 50 to 90 and the hole 60 to 80 across, so x = 55 lies in the band
    // between them and x = 70 in the hole.
    EXPECT_EQ(image.Pixel(55, 30), RGB(0, 255, 0));
    EXPECT_EQ(image.Pixel(70, 30), kWhite);  // the hole
    EXPECT_EQ(image.Pixel(30, 65), RGB(255, 0, 0));
    EXPECT_EQ(image.Pixel(5, 5), kWhite);
  }
}

TEST(LineArtScore, OutlinesFirstPutsEveryFillAfterEveryOutline) {
  const LineArt art =
      Read(Svg("<path d='M10 10 L40 10 L40 40 Z' fill='blue' stroke='black'/>"
               "<path d='M50 10 L80 10 L80 40 Z' fill='red' stroke='black'/>"));
  LineArtImportOptions options;
  options.outlinesFirst = true;
  const LineArtImport got = ScoreFromLineArt(art, 100, 80, options);
  // The start values make the test fail if nothing is found: without a fill firstFill stays at
  // kFrameCount, and without an earlier cell lastOutlineOnly stays at -1.
  int firstFill = kFrameCount, lastOutlineOnly = -1;
  const Track& t = got.score[0];
  for (int f = 0; f < kFrameCount; ++f) {
    // An unused cell is passed over because its mode says nothing about what is drawn.
    if (!t.used[f]) continue;
    if (t.modes[f] == ModeCode(DrawMode::PolyFill)) firstFill = std::min(firstFill, f);
  }
  // Both outlines come before the first fill: eight pen cells at least.
  for (int f = 0; f < firstFill; ++f) {
    if (t.used[f]) lastOutlineOnly = f;
  }
  // Frames count from 0, so eight cells reach at least frame 7. One outline of four cells would
  // end at frame 3.
  EXPECT_GE(lastOutlineOnly, 7);
  EXPECT_LT(firstFill, kFrameCount);
}

TEST(LineArtScore, ScalesToFitWithAMarginAndKeepsTheAspect) {
  const LineArt art = Read(
      Svg("<rect x='0' y='0' width='100' height='50' fill='black'/>", "width='100' height='50'"));
  const LineArtImport got = ScoreFromLineArt(art, 200, 200, {});
  EXPECT_FALSE(got.summary.keptCoordinates);
  const Rect r = got.score[0].rects[0];
  // A margin of 10 on the left and right leaves 180 of the 200 pixels. The width of 100 is thus
  // scaled by 1.8, and the height of 50 becomes 90.
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 190);
  EXPECT_EQ(r.bottom - r.top, 90);
}

TEST(LineArtScore, ToleranceWidensUntilItFitsAndTheRestIsDropped) {
  std::string body;
  for (int i = 0; i < 400; ++i) {
    std::string d = "M";
    // Lays the starts out on a grid of 20 by 20, 5 pixels apart across and 4 down.
    d.append(std::to_string(i % 20 * 5)).append(" ").append(std::to_string(i / 20 * 4));
    // Ten short strokes up and down give 11 points a shape, 4400 in all. The zigzag is one pixel
    // high, so a wider tolerance can flatten it.
    for (int k = 0; k < 10; ++k) d.append(k % 2 ? " l1 1" : " l1 -1");
    body += "<path d='" + d + "' stroke='black'/>";
  }
  const LineArt art = Read(Svg(body));
  const LineArtImport got = ScoreFromLineArt(art, 100, 80, {});
  EXPECT_TRUE(got.summary.toleranceWidened);
  // Even with two cells a shape, 400 shapes and the empty frames between them need 1199 frames on
  // one track, so widening alone cannot make room.
  EXPECT_GT(got.summary.shapesDropped, 0);
  EXPECT_LE(got.summary.framesUsed, kFrameCount);
  // Counts the used cells of all tracks afresh, so the summary is checked against the score
  // itself.
  EXPECT_EQ(got.summary.cellsUsed, [&] {
    int n = 0;
    for (const Track& t : got.score) {
      for (auto u : t.used) n += u != 0;
    }
    return n;
  }());
}

TEST(LineArtScore, WaitsAddUpToTheChosenTime) {
  const LineArt art = Read(Svg("<path d='M0 0 L100 0 L100 80' stroke='black'/>"));
  LineArtImportOptions options;
  options.totalSeconds = 3;
  const LineArtImport got = ScoreFromLineArt(art, 100, 80, options);
  int sum = 0;
  for (int w : got.waits) sum += w;
  // Waits are in hundredths of a second, so 3 seconds are 300. The slack of 3 leaves room for
  // rounding each wait to a whole number.
  EXPECT_NEAR(sum, 300, 3);
  // The total is cleared so that the pace set on the next line decides the waits.
  options.totalSeconds = 0;
  options.secondsPer100Pixels = 1;
  const LineArtImport paced = ScoreFromLineArt(art, 100, 80, options);
  // The wait of a frame belongs to the line that ends there, so frame 1 carries the first stretch
  // and frame 2 the 80 pixels down.
  EXPECT_EQ(paced.waits[1], 100);  // 100 pixels of line at 1 s per 100
  EXPECT_EQ(paced.waits[2], 80);
}

TEST(ScanTracer, TracesDarkLinesAndRefusesBlankScans) {
  Image scan(60, 40, kWhite);
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 50; ++x) {
      // A frame 40 by 20 pixels with walls 4 thick, around a hole from (14,14) to (45,25).
      const bool ring = x < 14 || x >= 46 || y < 14 || y >= 26;
      if (ring) scan.SetPixel(x, y, kBlack);
    }
  }
  const LineArt art = TraceScan(scan, {}, "scan.png");
  ASSERT_EQ(art.shapes.size(), 1u);
  EXPECT_EQ(art.shapes[0].subpaths.size(), 2u);  // the ring and its hole
  const LineArtImport got = ScoreFromLineArt(art, 60, 40, {});
  const Image image = Render(got.score, 60, 40);
  // Traced outlines run along pixel corners; drawn, they may fall one pixel either side.
  EXPECT_GE(DarkOverlap(image, scan), 0.85);
  // The centre of the hole: the overlap alone would allow some stray dark pixels, but a filled
  // hole fails here.
  EXPECT_EQ(image.Pixel(30, 20), kWhite);

  // A scan of a single shade has no edge to trace, and the two shades must be told apart by their
  // fault.
  for (Color c : {kWhite, kBlack}) {
    try {
      TraceScan(Image(8, 8, c), {}, "blank.png");
      ADD_FAILURE();
    } catch (const Error& e) {
      EXPECT_EQ(e.Info().drawingFault,
                c == kWhite ? DrawingFault::ScanAllLight : DrawingFault::ScanAllDark);
    }
  }
}

}  // namespace
}  // namespace pirukado
