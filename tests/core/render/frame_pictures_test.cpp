/*
 * Checks two shortcuts against the slow way of doing the same work: pictures kept up to date from
 * frame to frame against pictures drawn afresh, and a scaled copy repaired inside one box against
 * a full rescale. One FramePictures object is asked for a sequence of frames, so each answer
 * depends on the frames shown before it. The box from Changed is read straight after Show, since
 * it describes the step just made. Random scores with fixed seeds keep the runs repeatable.
 */
#include "core/render/frame_pictures.h"

#include <gtest/gtest.h>

#include <random>

#include "core/render/still.h"
#include "support/random_score.h"

namespace pirukado {
namespace {

// Every picture the playback asks for equals the one drawn from the background, and the
// changed box holds every pixel that differs from the picture shown before.
void ExpectFramesAsDrawn(const Document& doc, const std::vector<int>& order,
                         FramePictures::StepBack stepBack, std::size_t budget) {
  FramePictures pictures(doc, stepBack, budget);
  Image before;
  for (int frame : order) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Image& shown = pictures.Show(frame);
    const Image expected =
        frame < 0 ? doc.background : DrawShownPicture(doc, kTrackCount - 1, frame, false);
    ASSERT_EQ(shown, expected);
    // The first picture has no predecessor, so its changed box is not checked here.
    if (!before.Empty()) {
      const Rect box = pictures.Changed();
      for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
          // Right and bottom belong to the box, so a single changed pixel has left equal to right.
          const bool inside = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
          if (!inside) {
            ASSERT_EQ(shown.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
          }
        }
      }
    }
    before = shown;
  }
}

Document RandomDocument(std::uint32_t seed, bool overlays) {
  Document doc;
  doc.background = Image(61, 47, 0x336699);
  // Marks on the background show up pixels restored from the wrong place, which a plain colour
  // would hide.
  for (int i = 0; i < 61 * 47; i += 7) doc.background.Pixels()[std::size_t(i)] = 0xC0FFEE;
  doc.score = testing::RandomScore(seed, 61, 47, 90, true);
  if (overlays) {
    doc.penPicture = Image(5, 4, kBlack);
    doc.penPicture->SetPixel(1, 1, 0x00FF00);
    doc.view.penView = true;
    doc.view.laserView = true;
    doc.view.laserColor = 0x0000FF;
  }
  return doc;
}

TEST(FramePictures, EveryOrderOfPlayingGivesThePicturesDrawnFromTheBackground) {
  std::vector<int> forward, reverse, jumps;
  for (int f = -1; f < 95; ++f) forward.push_back(f);
  for (int f = 94; f >= -1; --f) reverse.push_back(f);
  std::mt19937 random(7);
  // The cast comes before the subtraction because random() is unsigned: 0 becomes frame -1, the
  // bare background, and 96 becomes frame 95.
  for (int i = 0; i < 60; ++i) jumps.push_back(int(random() % 97) - 1);
  // A loop of reversed playback: back to the start, then the last frame again; and a
  // forward step straight after steps back.
  std::vector<int> loops = reverse;
  loops.insert(loops.end(), {94, 93, 92, 93, 94, 10, 11, 12});
  for (bool overlays : {false, true}) {
    for (std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (overlays ? " with overlays" : ""));
      const Document doc = RandomDocument(seed, overlays);
      for (const auto* order : {&forward, &reverse, &jumps, &loops}) {
        ExpectFramesAsDrawn(doc, *order, FramePictures::StepBack::PutBack, 0);
        // Too small a budget to keep what frames overwrote, or nothing kept: steps back
        // draw again.
        ExpectFramesAsDrawn(doc, *order, FramePictures::StepBack::PutBack, 64);
        ExpectFramesAsDrawn(doc, *order, FramePictures::StepBack::Redraw, 0);
      }
    }
  }
}

TEST(ScaleForShow, RedrawingOnlyTheChangedBoxGivesTheWholeScale) {
  Document doc = RandomDocument(3, true);
  for (double scale : {0.37, 0.5, 1.0, 2.0, 2.6}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const int w = ShownSide(61, scale), h = ShownSide(47, scale);
    FramePictures pictures(doc);
    // Kept across frames and repaired only inside the box. It starts at zero, so the first box
    // must cover the whole picture for the comparison to hold.
    std::vector<std::uint32_t> kept(std::size_t(w * h), 0);
    // Steps of three frames make the changed box span what several frames drew, not just the last
    // one.
    for (int frame = -1; frame < 95; frame += 3) {
      const Image& shown = pictures.Show(frame);
      ScaleForShow(shown, scale, ShownBox(shown, scale, pictures.Changed()), kept.data(), w);
      std::vector<std::uint32_t> whole(kept.size(), 0);
      ScaleForShow(shown, scale, {0, 0, w - 1, h - 1}, whole.data(), w);
      ASSERT_EQ(kept, whole) << "frame " << frame;
    }
  }
}

TEST(ScaleForShow, AveragesWhatEachShownPixelCoversAndKeepsPixelsWhenEnlarging) {
  Image source(4, 2, kWhite);
  source.SetPixel(0, 0, kBlack);
  source.SetPixel(1, 1, 0x0000FF);  // red
  std::vector<std::uint32_t> half(2, 0);
  ScaleForShow(source, 0.5, {0, 0, 1, 0}, half.data(), 2);
  // (black + white + white + red) / 4 in each channel, rounded: R (0+255+255+255)/4.
  EXPECT_EQ(half[0], 0xFFBF8080u);
  EXPECT_EQ(half[1], 0xFFFFFFFFu);
  std::vector<std::uint32_t> twice(8 * 4, 0);
  ScaleForShow(source, 2.0, {0, 0, 7, 3}, twice.data(), 8);
  EXPECT_EQ(twice[0], 0xFF000000u);
  // The index is x + y * 8: shown pixel (1, 1) still lies in source pixel (0, 0), while (2, 2) is
  // the first one of source pixel (1, 1).
  EXPECT_EQ(twice[1 + 8], 0xFF000000u);
  EXPECT_EQ(twice[2 + 2 * 8], 0xFFFF0000u);
  EXPECT_EQ(twice[7 + 3 * 8], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace pirukado
