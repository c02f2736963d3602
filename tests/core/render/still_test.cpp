/*
 * Checks the still picture drawn from a document's score cells, and the overlay settings gathered
 * from its view. SampleDocument supplies a filled box on one track and a two-cell pen stroke on
 * another, and the drawing tests compare the result with rows of letters, one letter a pixel.
 */
#include "core/render/still.h"

#include <gtest/gtest.h>

#include "support/pixel_rows.h"

namespace pirukado {
namespace {

using Rows = std::vector<std::string>;
using testing::RowsOf;

constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;

// A document with a filled rectangle and a short pen stroke ending at (4, 5).
Document SampleDocument() {
  Document doc;
  doc.background = Image(7, 7, kWhite);
  Cell box;
  box.used = 1;
  box.mode = ModeCode(DrawMode::FillRect);
  box.penColor = kBlack;
  box.brushColor = kBlue;
  box.penSize = 1;
  // Right and bottom edges are exclusive: the box covers columns and rows 0 to 3, a black border
  // round 2 x 2 blue pixels.
  box.rect = {0, 0, 4, 4};
  box.point = {0, 0};
  SetCell(doc.score[0], 0, box);
  Cell pen;
  pen.used = 1;
  pen.mode = ModeCode(DrawMode::Pen);
  pen.penColor = kBlack;
  pen.penSize = 1;
  pen.point = {1, 5};
  SetCell(doc.score[1], 0, pen);
  // The line leaves out its end point: from (1, 5) to (4, 5) it colours columns 1 to 3. Cell 0
  // alone draws nothing.
  pen.point = {4, 5};
  SetCell(doc.score[1], 1, pen);
  return doc;
}

TEST(DrawShownPicture, DrawsOverACopyOfTheBackground) {
  Document doc = SampleDocument();
  const Image before = doc.background;
  EXPECT_EQ(RowsOf(DrawShownPicture(doc, 4, 1, false)),
            (Rows{"XXXX...", "XBBX...", "XBBX...", "XXXX...", ".......", ".XXX...", "......."}));
  EXPECT_EQ(doc.background, before);
  // Only up to the given cell.
  EXPECT_EQ(RowsOf(DrawShownPicture(doc, 0, 1, false)),
            (Rows{"XXXX...", "XBBX...", "XBBX...", "XXXX...", ".......", ".......", "......."}));
}

TEST(DrawShownPicture, MaskViewDrawsOutlinesOverTheMask) {
  Document doc = SampleDocument();
  doc.mask = Image(7, 7, kRed);
  const Image shown = DrawShownPicture(doc, 4, 1, true);
  EXPECT_EQ(RowsOf(shown, {{'R', kRed}, {'X', kBlack}}),
            (Rows{"XXXXRRR", "XRRXRRR", "XRRXRRR", "XXXXRRR", "RRRRRRR", "RXXXRRR", "RRRRRRR"}));
  // No mask: the background, with fills.
  doc.mask.reset();
  EXPECT_EQ(DrawShownPicture(doc, 4, 1, true), DrawShownPicture(doc, 4, 1, false));
}

TEST(DrawShownPicture, AddsTheOverlaysOfTheView) {
  Document doc = SampleDocument();
  doc.view.laserView = true;
  doc.view.laserColor = kRed;
  doc.view.laserOrigin = {6, 0};
  doc.view.penView = true;
  doc.penPicture = Image(2, 1, kBlue);  // all of it the transparent colour
  // The laser covers the stroke's end point (4, 5) and stops just short of its origin (6, 0).
  EXPECT_EQ(RowsOf(DrawShownPicture(doc, 4, 1, false)),
            (Rows{"XXXX...", "XBBX..R", "XBBX.R.", "XXXX.R.", "....R..", ".XXXR..", "......."}));
}

TEST(OverlaysOf, MirrorsTheViewAndPenPicture) {
  Document doc;
  EXPECT_EQ(OverlaysOf(doc).penPicture, nullptr);
  doc.penPicture = Image(3, 3);
  doc.view.penView = true;
  doc.view.laserView = true;
  doc.view.laserColor = kRed;
  doc.view.laserOrigin = {7, 8};
  const Overlays o = OverlaysOf(doc);
  // The pointer leads into the document's own picture, so the overlays must not outlive it or be
  // used after penPicture is reset.
  EXPECT_EQ(o.penPicture, &*doc.penPicture);
  EXPECT_TRUE(o.penView);
  EXPECT_TRUE(o.laserView);
  EXPECT_EQ(o.laserColor, kRed);
  EXPECT_EQ(o.laserOrigin, (Point{7, 8}));
}

}  // namespace
}  // namespace pirukado
