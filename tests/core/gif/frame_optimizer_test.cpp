/*
 * Checks which frames the GIF writer keeps, which rectangle of each it stores, and how it marks
 * pixels as transparent. WriteFrames builds a palette from all frames, passes them through
 * GifFrameWriter in order, calls Finish and decodes the bytes. The tests then look at the stored
 * images themselves and at the pictures a viewer would compose from them. Because a stored image
 * may cover just the changed part, it makes sense only on top of the images before it.
 */
#include "core/gif/frame_optimizer.h"

#include <gtest/gtest.h>

#include "core/common/error.h"
#include "support/gif_decode_util.h"

namespace pirukado {
namespace {

using testing_gif::ColorsOf;
using testing_gif::Composed;
using testing_gif::DecodedGif;
using testing_gif::PictureFromRows;

constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);
// Marks unchanged pixels. If a picture colour shared its bin, that colour would map to the same
// index and turn see-through as well.
constexpr Color kS = RGB(40, 200, 100);  // a bin of its own
const std::vector<std::pair<char, Color>> kLegend = {
    {'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}};

// kept has one entry per input frame, but gif.images holds only the frames that were written.
// After a dropped frame the two indices no longer agree: with DotFrames, images[2] is frame 3.
struct Written {
  DecodedGif gif;
  std::vector<bool> kept;
};

Palette PaletteFor(const std::vector<Image>& frames, const FrameOptions& options) {
  ColorHistogram histogram;
  for (const Image& f : frames) histogram.AddToHistogram(f);
  // Counted once so that the marking colour gets an index of its own; a colour missing from the
  // histogram would map to index 0 and share it with a picture colour.
  if (options.unchangedPixelsTransparent) histogram.AddColor(options.unchangedPixelsColor, 1);
  return histogram.BuildPalette(8);
}

Written WriteFrames(const std::vector<Image>& frames, const FrameOptions& options,
                    bool halftone = false) {
  const Palette palette = PaletteFor(frames, options);
  ByteSink out;
  // A null palette selects the halftone conversion with its fixed palette; the palette built above
  // is then left aside.
  GifFrameWriter writer(out, options, halftone ? nullptr : &palette);
  Written w;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Delays of 10, 11, 12 and so on label the frames, so the decoded delays tell which input
    // frame an image came from.
    w.kept.push_back(writer.AddFrame(frames[i], 10 + int(i)));
  }
  writer.Finish();
  w.gif = testing_gif::DecodeGif(out);
  return w;
}

// Position and size, unlike the Rect of FindChangedRect, which holds inclusive corners: the rect
// (2, 1, 10, 3) is the box (2, 1, 9, 3).
struct Box {
  int left, top, width, height;
  friend bool operator==(const Box&, const Box&) = default;
};
std::vector<Box> Boxes(const DecodedGif& gif) {
  std::vector<Box> boxes;
  for (const auto& i : gif.images) boxes.push_back({i.left, i.top, i.width, i.height});
  return boxes;
}

// Frames drawn on a 12 x 6 white picture: a dot, nothing new, two dots far apart, and one
// of them changed by one unit of blue (into another colour bin, so that it shows).
std::vector<Image> DotFrames() {
  std::vector<Image> frames;
  Image f(12, 6, kWhite);
  frames.push_back(f);
  f.SetPixel(4, 2, kBlack);
  frames.push_back(f);
  frames.push_back(f);
  f.SetPixel(2, 3, kRed);
  f.SetPixel(10, 1, RGB(0, 0, 248));
  frames.push_back(f);
  // 248 / 8 is 31 and 247 / 8 is 30, so the two blues lie in neighbouring bins and can get
  // different indices.
  f.SetPixel(10, 1, RGB(0, 0, 247));
  frames.push_back(f);
  return frames;
}

TEST(FindChangedRect, BoundingBoxOfTheDifferences) {
  const Image base(12, 6, kWhite);
  struct Case {
    std::vector<Point> changes;
    Rect expected;
  };
  const Case cases[] = {
      {{{4, 2}}, {4, 2, 4, 2}},
      {{{2, 3}, {10, 1}}, {2, 1, 10, 3}},
      {{{0, 5}, {11, 0}}, {0, 0, 11, 5}},
      {{}, {11, 5, 0, 0}},  // nothing changed: no positive width or height
  };
  for (const Case& c : cases) {
    Image now = base;
    // One unit of blue leaves the pixel in white's colour bin, yet it has to count as a change:
    // the comparison is of exact colours, not of bins.
    for (Point p : c.changes) now.SetPixel(p.x, p.y, RGB(255, 255, 254));
    EXPECT_EQ(FindChangedRect(now, base), c.expected);
  }
  // On a single pixel the result for no change, far corner first and then zeros, is (0, 0, 0, 0),
  // the same as for a changed pixel at the origin. The two cases cannot be told apart by the
  // rectangle.
  EXPECT_EQ(FindChangedRect(Image(1, 1, kBlack), Image(1, 1, kBlack)), (Rect{0, 0, 0, 0}));
  EXPECT_THROW(FindChangedRect(Image(2, 2), Image(2, 3)), Error);
}

TEST(GifFrameWriter, SizeOptimisationWritesChangedRectanglesAndDropsUnchangedFrames) {
  const auto frames = DotFrames();
  const Written w = WriteFrames(frames, FrameOptions{});
  EXPECT_EQ(w.kept, (std::vector<bool>{true, true, false, true, true}));
  EXPECT_EQ(Boxes(w.gif),
            (std::vector<Box>{{0, 0, 12, 6}, {4, 2, 1, 1}, {2, 1, 9, 3}, {10, 1, 1, 1}}));
  std::vector<int> delays, disposals, transparent;
  for (const auto& i : w.gif.images) {
    delays.push_back(i.delay);
    disposals.push_back(i.disposal);
    transparent.push_back(i.transparent);
  }
  // Frame 2 is dropped together with its delay of 12; the time is not added to the image before
  // it.
  EXPECT_EQ(delays, (std::vector<int>{10, 11, 13, 14}));
  EXPECT_EQ(disposals, (std::vector<int>{0, 0, 0, 0}));
  // The decoder reports -1 for an image without a transparent index.
  EXPECT_EQ(transparent, (std::vector<int>{-1, -1, -1, -1}));
  const auto composed = testing_gif::ComposeFrames(w.gif);
  EXPECT_EQ(composed[0], ColorsOf(frames[0]));
  EXPECT_EQ(composed[1], ColorsOf(frames[1]));
  EXPECT_EQ(composed[2], ColorsOf(frames[3]));
  EXPECT_EQ(composed[3], ColorsOf(frames[4]));
}

TEST(GifFrameWriter, WithoutSizeOptimisationEveryImageIsWholeWithDisposalTwo) {
  const auto frames = DotFrames();
  FrameOptions options;
  options.sizeOptimization = false;
  const Written w = WriteFrames(frames, options);
  EXPECT_EQ(w.kept, (std::vector<bool>{true, true, false, true, true}));
  ASSERT_EQ(w.gif.images.size(), 4u);
  const auto composed = testing_gif::ComposeFrames(w.gif);
  // Source frame of each stored image. The unchanged frame 2 is dropped even though size
  // optimisation is off.
  const int shown[] = {0, 1, 3, 4};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Boxes(w.gif)[i], (Box{0, 0, 12, 6}));
    // Disposal 2 clears the image's area before the next one. That loses nothing here, as the next
    // image covers the whole picture again.
    EXPECT_EQ(w.gif.images[i].disposal, 2);
    EXPECT_EQ(composed[i], ColorsOf(frames[std::size_t(shown[i])]));
  }
}

TEST(GifFrameWriter, TransparentGifMarksTheFirstTopLeftColourInEveryImage) {
  // The dot turning white again lies in a patch; as white is transparent, a viewer keeps
  // showing the black under it.
  const std::vector<Image> frames = {
      PictureFromRows({"....r", "....."}, kLegend),
      PictureFromRows({"....r", "..#.."}, kLegend),
      PictureFromRows({"....r", ".#..."}, kLegend),
  };
  FrameOptions options;
  options.transparent = true;
  const Written w = WriteFrames(frames, options);
  ASSERT_EQ(w.gif.images.size(), 3u);
  // The transparent index is the one of the first frame's top left pixel, and the later images
  // have to repeat it although their own first pixel may be another colour.
  const int white = w.gif.images[0].pixels[0];
  for (const auto& i : w.gif.images) EXPECT_EQ(i.transparent, white);
  // The dot moves from (2, 1) to (1, 1), so the patch covers both places: the old one turns white,
  // the new one black.
  EXPECT_EQ(Boxes(w.gif)[2], (Box{1, 1, 2, 1}));
  const auto composed = testing_gif::ComposeFrames(w.gif);
  EXPECT_EQ(composed[0][0], testing_gif::kNothing);
  // Composed pixels are stored row by row in a picture 5 wide, so 5 + 1 is the pixel (1, 1).
  EXPECT_EQ(composed[2][5 + 1], kBlack);
  EXPECT_EQ(composed[2][5 + 2], kBlack);  // white in the patch is see-through
}

TEST(GifFrameWriter, SOptimisationPaintsUnchangedPixelsTransparent) {
  const std::vector<Image> frames = {
      PictureFromRows({"....", "...."}, kLegend),
      PictureFromRows({"#...", ".b.."}, kLegend),
      PictureFromRows({"#...", ".b.#"}, kLegend),
  };
  FrameOptions options;
  options.unchangedPixelsTransparent = true;
  options.unchangedPixelsColor = kS;
  const Written w = WriteFrames(frames, options);
  ASSERT_EQ(w.gif.images.size(), 3u);
  // The first image has no frame before it, so no pixel counts as unchanged and no transparent
  // index is set.
  EXPECT_EQ(w.gif.images[0].transparent, -1);
  const int s = w.gif.images[1].transparent;
  ASSERT_GE(s, 0);
  EXPECT_EQ(w.gif.palette[std::size_t(s)], kS);
  EXPECT_EQ(w.gif.images[2].transparent, s);
  // The second patch is (0,0)-(1,1): its unchanged pixels carry the S index.
  EXPECT_EQ(Boxes(w.gif)[1], (Box{0, 0, 2, 2}));
  // The patch is stored row by row: entry 0 is the new black dot, 1 and 2 are the unchanged pixels
  // (1, 0) and (0, 1), and 3 is the new blue dot.
  const auto& patch = w.gif.images[1].pixels;
  EXPECT_EQ(patch[1], s);
  EXPECT_EQ(patch[2], s);
  EXPECT_NE(patch[0], s);
  const auto composed = testing_gif::ComposeFrames(w.gif);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(composed[i], ColorsOf(frames[i]));
}

TEST(GifFrameWriter, AFrameChangedEverywhereKeepsTheTransparentIndexBeforeIt) {
  const std::vector<Image> frames = {
      PictureFromRows({"...", "..."}, kLegend),
      PictureFromRows({"rrr", "rrr"}, kLegend),
      PictureFromRows({"rrr", "r#r"}, kLegend),
  };
  FrameOptions options;
  options.transparent = true;
  options.unchangedPixelsTransparent = true;
  options.unchangedPixelsColor = kS;
  const Written w = WriteFrames(frames, options);
  ASSERT_EQ(w.gif.images.size(), 3u);
  const int white = w.gif.images[0].pixels[0];
  EXPECT_EQ(w.gif.images[0].transparent, white);
  // No pixel of the second frame equals the one before it, so nothing needs the marking colour and
  // white's index stays in force.
  EXPECT_EQ(w.gif.images[1].transparent, white);
  // Only (1, 1) changed, so the stored patch has no unchanged pixel in it. The marking index is
  // expected all the same, because the rest of the frame did not change.
  EXPECT_EQ(w.gif.palette[std::size_t(w.gif.images[2].transparent)], kS);
}

TEST(GifFrameWriter, OnePixelPictureWritesEveryFrame) {
  const std::vector<Image> frames(4, Image(1, 1, kRed));
  for (const bool sOpt : {false, true}) {
    FrameOptions options;
    options.unchangedPixelsTransparent = sOpt;
    options.unchangedPixelsColor = kS;
    const Written w = WriteFrames(frames, options);
    // The frames are identical but none is dropped, since on one pixel the rectangle for no change
    // looks like a real one.
    EXPECT_EQ(w.kept, std::vector<bool>(4, true));
    ASSERT_EQ(w.gif.images.size(), 4u);
    if (sOpt) {
      EXPECT_EQ(w.gif.palette[std::size_t(w.gif.images[3].transparent)], kS);
      // The kept pixel did not change, so it is written in the marking colour and lets the earlier
      // image show through.
      EXPECT_EQ(w.gif.palette[w.gif.images[3].pixels[0]], kS);
    }
  }
}

// Halftone: every image holds the conversion of its whole frame, S-painted where the
// frame did not change, cut to the image rectangle.
TEST(GifFrameWriter, HalftoneImagesAreTheConversionOfTheirFrames) {
  std::vector<Image> frames;
  Image f(30, 20, RGB(120, 160, 200));
  for (int k = 0; k < 6; ++k) {
    // d % 2 is 0 or 1, so the five writes land on two neighbouring pixels. Their place and colour
    // are new for every k, so no frame equals the one before it and all six are written.
    for (int d = 0; d < 5; ++d) f.SetPixel(3 + 4 * k + d % 2, 2 + 3 * k, RGB(40 * k, 90, 13));
    frames.push_back(f);
  }
  for (const bool sizeOpt : {false, true}) {
    for (const bool sOpt : {false, true}) {
      FrameOptions options;
      options.sizeOptimization = sizeOpt;
      options.unchangedPixelsTransparent = sOpt;
      options.unchangedPixelsColor = RGB(250, 250, 250);
      const Written w = WriteFrames(frames, options, true);
      ASSERT_EQ(w.gif.images.size(), frames.size());
      EXPECT_EQ(w.gif.colorBits, 8);
      EXPECT_EQ(w.gif.palette,
                std::vector<Color>(HalftonePalette().begin(), HalftonePalette().end()));
      for (std::size_t k = 0; k < frames.size(); ++k) {
        // Rebuilds what the writer has to convert: unchanged pixels are painted first, by
        // comparison with the original previous frame and not with its painted copy, and the
        // conversion comes after that.
        Image input = frames[k];
        if (sOpt && k > 0) {
          for (std::size_t p = 0; p < input.Pixels().size(); ++p) {
            if (input.Pixels()[p] == frames[k - 1].Pixels()[p])
              input.Pixels()[p] = options.unchangedPixelsColor;
          }
        }
        const IndexedImage expected = HalftoneConvert(input);
        const auto& image = w.gif.images[k];
        if (!sizeOpt) {
          EXPECT_EQ(Boxes(w.gif)[k], (Box{0, 0, 30, 20}));
        }
        for (int y = 0; y < image.height; ++y) {
          for (int x = 0; x < image.width; ++x) {
            // image.pixels counts from the patch's own corner while expected covers the whole
            // frame, hence the offset by left and top.
            ASSERT_EQ(image.pixels[std::size_t(y * image.width + x)],
                      expected.Index(image.left + x, image.top + y))
                << "frame " << k << " sizeOpt " << sizeOpt << " sOpt " << sOpt;
          }
        }
        if (sOpt && k > 0) {
          // The dots stay within x 3 to 24 and y 2 to 17, so the corner (29, 19) does not change
          // after the first frame. Its converted index is therefore that of the marking colour.
          EXPECT_EQ(image.transparent, expected.Index(29, 19));
        }
      }
    }
  }
}

TEST(GifFrameWriter, RefusesFramesOfAnotherSizeAndAnEmptyAnimation) {
  ByteSink out;
  GifFrameWriter writer(out, FrameOptions{}, nullptr);
  // Finish throws while no frame has been added, and the writer still accepts frames afterwards.
  // The first one, 4 x 4 here, fixes the size for those that follow.
  EXPECT_THROW(writer.Finish(), Error);
  writer.AddFrame(Image(4, 4), 0);
  EXPECT_THROW(writer.AddFrame(Image(4, 5), 0), Error);
}

}  // namespace
}  // namespace pirukado
