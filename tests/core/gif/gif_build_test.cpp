/*
 * Builds GIFs from small documents made in memory, decodes the bytes and compares images, delays,
 * palette and report with a plain model. The model draws each step from scratch, keeps the steps
 * that differ from the one kept before, and works out how long each lasts. Tests that write files
 * run in a temporary folder of their own and also look at what is left in it after success or
 * failure. A change in the rules for steps or delays has to be made in the model helpers too,
 * since most tests take their expectations from them.
 */
#include "core/gif/gif_build.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "core/common/error.h"
#include "core/gif/halftone.h"
#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "core/render/still.h"
#include "support/gif_decode_util.h"

namespace pirukado {
namespace {

namespace fs = std::filesystem;
using testing_gif::Composed;
using testing_gif::kNothing;

constexpr Color kGreen = RGB(0, 128, 0);
constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);
constexpr Color kYellow = RGB(255, 255, 0);
constexpr Color kPen = RGB(0, 200, 200);
constexpr Color kLaser = RGB(128, 0, 128);
constexpr Color kS = RGB(40, 200, 100);  // drawn nowhere

// The width is cast to 8 bits, so a value above 255 would wrap. The other cell helpers start from
// this one and inherit used = 1 and the point.
Cell PenCell(Point p, Color c, int width = 1) {
  Cell k;
  k.point = p;
  k.penColor = c;
  k.penSize = std::uint8_t(width);
  k.used = 1;
  k.mode = ModeCode(DrawMode::Pen);
  return k;
}

// The radius travels in penSize, the field that holds the line width of a pen cell.
Cell DotCell(Point p, Color c, int radius) {
  Cell k = PenCell(p, c, radius);
  k.mode = ModeCode(DrawMode::Dot);
  return k;
}

// The cell's point becomes the top left corner of the rectangle, so an empty rectangle puts it at
// (0, 0).
Cell BoxCell(DrawMode mode, Rect r, Color pen, Color brush) {
  Cell k = PenCell({r.left, r.top}, pen);
  k.mode = ModeCode(mode);
  k.rect = r;
  k.brushColor = brush;
  return k;
}

// A 40 x 30 drawing in nine colours, each in a histogram bin of its own, so that an own
// palette of 256 reproduces every pixel exactly.
Document SmallDrawing(bool overlays) {
  Document doc;
  doc.background = Image(40, 30, kWhite);
  Score& s = doc.score;
  const Point zigzag[] = {{2, 2}, {12, 8}, {4, 14}, {16, 20}, {6, 26}, {18, 27}, {30, 3}};
  // Frames 0 to 6 carry the black line and frames 8 to 11 the green one. Frame 7 gets no cell in
  // any track, which gives the builds a step without an action.
  for (int f = 0; f < 7; ++f) SetCell(s[0], f, PenCell(zigzag[f], kBlack));
  // Frame 8 lies at (20, 13) and frame 11 at (32, 16).
  for (int f = 8; f < 12; ++f) SetCell(s[0], f, PenCell({20 + 4 * (f - 8), 5 + f}, kGreen, 2));
  SetCell(s[1], 3, DotCell({20, 10}, kRed, 3));
  SetCell(s[1], 9, BoxCell(DrawMode::FillRect, {25, 15, 35, 25}, kBlack, kBlue));
  SetCell(s[2], 12, PenCell({10, 10}, kBlack));  // one point: only its overlays show
  SetCell(s[3], 13, BoxCell(DrawMode::Fill, {}, kBlack, kYellow));
  // BoxCell left the point at (0, 0) because its rectangle is empty, so the point of the fill is
  // set here, after SetCell.
  s[3].points[13] = {1, 28};
  // Frame 0 waits 1 and frame 13 waits 40. No two waits are equal, so a delay taken from the wrong
  // step shows up, and none is zero, so any step left out adds its time: an image that held steps
  // 6 and 7 would last 19 + 22 = 41.
  for (int f = 0; f < kFrameCount; ++f) doc.frameWaits[std::size_t(f)] = 3 * f + 1;
  if (overlays) {
    Image pen(4, 4, kPen);
    pen.SetPixel(0, 0, RGB(255, 0, 255));  // its transparent colour
    pen.SetPixel(3, 3, RGB(255, 0, 255));
    doc.penPicture = pen;
    doc.view.penView = true;
    doc.view.laserView = true;
    doc.view.laserColor = kLaser;
    doc.view.laserOrigin = {1, 1};
  }
  return doc;
}

// Every step drawn from scratch with DrawScore, as the display draws it.
std::vector<Image> ExpectedSteps(const Document& doc, bool reverse) {
  // The last used frame sets the number of steps, so there are last + 1 pictures. With last = 13,
  // reversed step 0 draws frame 13 and step 13 draws frame 0.
  const int last = LastUsedFrame(doc.score);
  std::vector<Image> steps;
  for (int step = 0; step <= last; ++step) {
    // Each step starts from a fresh copy of the background, so nothing drawn for one step can leak
    // into the next.
    Image picture = doc.background;
    Canvas canvas(picture);
    DrawScore(doc.score, LastUsedTrack(doc.score), reverse ? last - step : step, canvas, false,
              OverlaysOf(doc));
    steps.push_back(std::move(picture));
  }
  return steps;
}

// The steps that make an image: the first, and each that differs from the last one kept.
std::vector<int> WrittenSteps(const std::vector<Image>& steps) {
  // Step 0 is kept without a comparison. Pictures A, A, B, B, A give steps 0, 2 and 4: a picture
  // that comes back counts again, because only the last kept one is compared.
  std::vector<int> written = {0};
  for (int s = 1; s < int(steps.size()); ++s) {
    if (steps[std::size_t(s)] != steps[std::size_t(written.back())]) written.push_back(s);
  }
  return written;
}

// The delay of the image of written[i]: its own wait, or, when a step left out before the
// next image has a wait, the time until then with steps without a wait at the pace of 10.
int ExpectedDelay(const Document& doc, const std::vector<int>& written, std::size_t i,
                  int lastStep) {
  // The image lasts up to the step before the next written one, and the last image up to lastStep
  // itself.
  const int end = i + 1 < written.size() ? written[i + 1] : lastStep + 1;
  std::int64_t time = 0;
  bool waited = false;
  for (int s = written[i]; s < end; ++s) {
    const int wait = doc.frameWaits[std::size_t(s)];
    time += wait > 0 ? wait : 10;
    // The image's own wait does not set the flag; only a left-out step with a wait does. Waits 0,
    // 300, 0 with steps 0 and 2 written give 10 + 300 = 310 for the first image, while waits 0, 0,
    // 0 leave it at 0.
    waited = waited || (s > written[i] && wait > 0);
  }
  // The sum is held at 65535, the most a 16-bit GIF delay can carry. Without a waiting left-out
  // step the image's own wait is used, with negative values raised to 0.
  return waited ? int(std::min<std::int64_t>(time, 65535))
                : std::max(doc.frameWaits[std::size_t(written[i])], 0);
}

testing_gif::DecodedGif Build(const Document& doc, const GifOptions& options) {
  return testing_gif::DecodeGif(BuildGifBytes(doc, options));
}

TEST(BuildGif, ComposedFramesShowTheRenderedStepsForEveryOptionMix) {
  struct Case {
    bool reverse, sizeOpt, transparent, sOpt;
  };
  // No case sets transparent and sOpt together, so a pixel is see-through for one reason at a time
  // and the branches below need not rank the two.
  const Case cases[] = {
      {false, true, false, false}, {false, false, false, false}, {false, true, true, false},
      {false, true, false, true},  {true, true, false, false},   {true, false, false, true},
      {true, true, true, false},   {false, false, true, false},
  };
  for (const bool overlays : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "overlays " << overlays << " reverse " << c.reverse << " sizeOpt "
                   << c.sizeOpt << " transparent " << c.transparent << " sOpt " << c.sOpt);
      Document doc = SmallDrawing(overlays);
      doc.view.reversePlay = c.reverse;
      GifOptions options;
      options.sizeOptimization = c.sizeOpt;
      options.transparent = c.transparent;
      options.unchangedPixelsTransparent = c.sOpt;
      options.unchangedPixelsColor = kS;
      const auto gif = Build(doc, options);
      const auto steps = ExpectedSteps(doc, c.reverse);
      const auto written = WrittenSteps(steps);
      // Stops here on a mismatch, because the loop below indexes the decoded images by position in
      // written.
      ASSERT_EQ(gif.images.size(), written.size());
      EXPECT_TRUE(gif.loops);
      const auto composed = testing_gif::ComposeFrames(gif);
      // The see-through colour is the top left pixel of the first step shown. In reverse that step
      // is the finished drawing, so the colour is read from the picture and not assumed to be
      // white.
      const Color clear = steps[0].Pixel(0, 0);
      for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& image = gif.images[i];
        const int step = written[i];
        EXPECT_EQ(image.delay, ExpectedDelay(doc, written, i, int(steps.size()) - 1));
        // Disposal 0 leaves the picture in place for the next, smaller image to draw on. Disposal
        // 2 clears the area first, which is why images without size optimization must cover all 40
        // x 30 pixels.
        EXPECT_EQ(image.disposal, c.sizeOpt ? 0 : 2);
        if (!c.sizeOpt) {
          EXPECT_EQ(image.width * image.height, 40 * 30);
        }
        const Composed want = testing_gif::ColorsOf(steps[std::size_t(step)]);
        for (std::size_t p = 0; p < want.size(); ++p) {
          const std::int64_t got = composed[i][p];
          // What shows through depends on the disposal: with size optimization it is the composed
          // picture before this one, otherwise nothing, because that picture was cleared. The
          // first image has nothing beneath it in either case.
          if (c.transparent && want[p] == clear) {
            // See-through: a viewer keeps what was shown before.
            const std::int64_t before = i == 0 || !c.sizeOpt ? kNothing : composed[i - 1][p];
            ASSERT_EQ(got, before) << "image " << i << " pixel " << p;
          } else if (c.sOpt && !c.sizeOpt && i > 0 &&
                     steps[std::size_t(step)].Pixels()[p] ==
                         steps[std::size_t(written[i - 1])].Pixels()[p]) {
            // Unchanged pixels are see-through, and disposal 2 cleared what was under them.
            ASSERT_EQ(got, kNothing) << "image " << i << " pixel " << p;
          } else {
            // This also covers unchanged pixels with both sOpt and sizeOpt on: they may be
            // see-through in the file, but the picture kept beneath them already has the wanted
            // colour.
            ASSERT_EQ(got, want[p]) << "image " << i << " pixel " << p;
          }
        }
      }
    }
  }
}

TEST(BuildGif, HalftoneImagesAreTheConvertedSteps) {
  for (const bool reverse : {false, true}) {
    Document doc = SmallDrawing(true);
    doc.view.reversePlay = reverse;
    GifOptions options;
    options.colors = ColorReduction::Halftone;
    // Whole images let the decoded indexes be compared with a conversion of the whole step, with
    // no offset for a changed box.
    options.sizeOptimization = false;
    const auto gif = Build(doc, options);
    EXPECT_EQ(gif.palette, std::vector<Color>(HalftonePalette().begin(), HalftonePalette().end()));
    const auto steps = ExpectedSteps(doc, reverse);
    const auto written = WrittenSteps(steps);
    ASSERT_EQ(gif.images.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      const IndexedImage expected = HalftoneConvert(steps[std::size_t(written[i])]);
      EXPECT_TRUE(
          std::equal(gif.images[i].pixels.begin(), gif.images[i].pixels.end(), expected.Row(0)))
          << "reverse " << reverse << " image " << i;
    }
  }
}

TEST(BuildGif, EmptyScoreGivesTheBareBackgroundOnce) {
  Document doc;
  doc.background = Image(7, 5, kBlue);
  doc.frameWaits[0] = 250;
  // Frame 1 lies past the single step of an empty score, so its wait must not be added to the 250.
  doc.frameWaits[1] = 9;
  for (const ColorReduction colors :
       {ColorReduction::Halftone, ColorReduction::Palette256, ColorReduction::Palette8}) {
    const bool halftone = colors == ColorReduction::Halftone;
    GifOptions options;
    options.colors = colors;
    const auto gif = Build(doc, options);
    ASSERT_EQ(gif.images.size(), 1u);
    const auto& image = gif.images[0];
    EXPECT_EQ((std::vector<int>{image.left, image.top, image.width, image.height}),
              (std::vector<int>{0, 0, 7, 5}));
    EXPECT_EQ(std::make_pair(gif.width, gif.height), std::make_pair(7, 5));
    EXPECT_EQ(image.delay, 250);
    const Color shown = gif.palette[image.pixels[0]];
    EXPECT_EQ(shown, halftone ? RGB(0, 0, 255) : kBlue);
    // One colour still gets a table of 3 bits, or 8 entries, even where 256 were allowed. The
    // halftone palette takes 8 bits whatever the picture holds.
    EXPECT_EQ(gif.colorBits, halftone ? 8 : 3);
  }
}

TEST(BuildGif, ActionsOnlyInFrameTenGiveTwoImagesAndTheLeftOutStepsTheirTime) {
  Document doc;
  doc.background = Image(30, 20, kWhite);
  SetCell(doc.score[2], 10, DotCell({15, 10}, kRed, 2));
  // Steps 0 to 9 wait 100 to 109, which adds up to 1045, and step 10 waits 110.
  for (int f = 0; f <= 10; ++f) doc.frameWaits[std::size_t(f)] = 100 + f;
  const auto gif = Build(doc, GifOptions{});
  ASSERT_EQ(gif.images.size(), 2u);
  EXPECT_EQ(gif.images[0].delay, 1045);  // steps 0 to 9 show the background
  EXPECT_EQ(gif.images[1].delay, 110);
  const auto& dot = gif.images[1];
  // The box of the second image must contain column 15, the centre of the dot, and stay narrower
  // than the picture, so its exact edges are left open.
  EXPECT_LE(dot.left, 15);
  EXPECT_GE(dot.left + dot.width, 16);
  EXPECT_LT(dot.width, 30);
}

// A dot, then the first point of a line (which draws nothing), then its second point: the
// step left out lengthens the image before it where it has a wait, or any pace but the
// default; the option merges steps shorter than 2 hundredths into the steps after them.
TEST(BuildGif, ImagesLastUntilTheNextChange) {
  struct Case {
    const char* name;
    std::array<int, 3> waits;
    int pace;
    bool merge;
    std::vector<int> delays;
    int slowed;
  };
  // Merging waits 1, 0, 1 gives 12: step 0 is too short and joins step 1 for 1 + 10 = 11, then the
  // short last step adds 1. At a pace of 25 without merging, the first image covers steps 0 and 1
  // and lasts 50.
  const Case cases[] = {
      {"waits", {100, 300, 100}, 10, false, {400, 100}, 0},
      {"no waits: the bytes as they were", {0, 0, 0}, 10, false, {0, 0}, 0},
      {"a wait on the left-out step only", {0, 300, 0}, 10, false, {310, 0}, 0},
      {"another pace", {0, 0, 0}, 25, false, {50, 25}, 0},
      {"short waits are slowed", {1, 0, 1}, 10, false, {1, 1}, 1},
      {"short waits merged", {1, 0, 1}, 10, true, {12}, 0},
      {"short pace merged", {0, 0, 0}, 1, true, {3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    doc.background = Image(20, 10, kWhite);
    SetCell(doc.score[0], 0, DotCell({3, 3}, kRed, 1));
    Cell line;
    line.used = 1;
    line.mode = ModeCode(DrawMode::Pen);
    line.penColor = kBlue;
    line.penSize = 1;
    line.point = {10, 5};
    // SetCell is called again after only the point changes, so both cells share colour, width and
    // mode and form one line.
    SetCell(doc.score[0], 1, line);
    line.point = {17, 5};
    SetCell(doc.score[0], 2, line);
    for (int f = 0; f < 3; ++f) doc.frameWaits[std::size_t(f)] = c.waits[std::size_t(f)];
    GifOptions options;
    options.zeroWaitPace = c.pace;
    options.mergeShortSteps = c.merge;
    GifReport report;
    const auto gif = testing_gif::DecodeGif(BuildGifBytes(doc, options, {}, &report));
    std::vector<int> delays;
    for (const auto& image : gif.images) delays.push_back(image.delay);
    EXPECT_EQ(delays, c.delays);
    EXPECT_EQ(report.slowedImages, c.slowed);
    EXPECT_EQ(report.images, int(c.delays.size()));
    // The last image shows the whole drawing however the steps were merged.
    const auto composed = testing_gif::ComposeFrames(gif);
    EXPECT_EQ(composed.back(), testing_gif::ColorsOf(ExpectedSteps(doc, false).back()));
  }
}

TEST(BuildGif, MergedStepsLastTwoHundredthsOrMore) {
  FrameWaits waits{};
  // Steps 0 and 1 add up to 2 and show step 1; steps 2 and 3 add up to 1 + 40 = 41 and show step
  // 3. Steps 4 and 5 also reach 2, but step 6 would be left with 1, so the group grows to 3 and
  // shows step 6.
  for (int s = 0; s < 7; ++s) waits[std::size_t(s)] = 1;
  waits[3] = 40;
  const MergedSteps merged = MergeShortSteps(waits, 6, 10);
  EXPECT_EQ(merged.shown, (std::vector<bool>{false, true, false, true, false, false, true}));
  EXPECT_EQ(merged.time, (std::vector<std::int64_t>{0, 2, 0, 41, 0, 0, 3}));
  // A short step at the end joins the group before it.
  const MergedSteps tail = MergeShortSteps(waits, 4, 10);
  EXPECT_EQ(tail.shown, (std::vector<bool>{false, true, false, false, true}));
  // With step 4 as the last, its 1 joins the 41 before it. The group then shows step 4 in place of
  // step 3, so the finished drawing is the one seen.
  EXPECT_EQ(tail.time, (std::vector<std::int64_t>{0, 2, 0, 0, 42}));
}

// The small drawing over a background of `extra` more colours, none of the drawing's.
Document DrawingOfColors(int extra, bool overlays) {
  Document doc = SmallDrawing(overlays);
  Image& bg = doc.background;
  for (int i = 0; i < extra; ++i) {
    // Fills rows from the bottom up, 40 pixels each: i = 41 sets (1, 28) to (58, 77, 0). Red
    // repeats after 200 values and blue then goes up by one, so the colours stay distinct, and
    // green 77 occurs in none of the drawing's colours.
    bg.SetPixel(i % 40, 29 - i / 40, RGB(std::uint8_t(17 + i % 200), 77, std::uint8_t(i / 200)));
  }
  return doc;
}

// The exact colours: a GIF that shows every step as drawn when the frames hold 256 colours
// or fewer, with or without the smallest file; with more, the drawn colours stay and every
// pixel that changed colour is counted.
TEST(BuildGif, ExactColoursShowTheStepsAsDrawnWhenTheyFit) {
  // The counts crowd around the limit. Without overlays the drawing uses white and five drawn
  // colours, so 250 more make exactly 256 and 251 are one too many.
  for (const int extra : {0, 10, 190, 249, 250, 251, 600}) {
    for (const bool overlays : {false, true}) {
      for (const bool reverse : {false, true}) {
        for (const bool smallest : {false, true}) {
          SCOPED_TRACE(::testing::Message() << extra << " more colours, overlays " << overlays
                                            << " reverse " << reverse << " smallest " << smallest);
          Document doc = DrawingOfColors(extra, overlays);
          doc.view.reversePlay = reverse;
          GifOptions options;
          options.colors = ColorReduction::Exact;
          options.smallest = smallest;
          GifReport report;
          const auto gif = testing_gif::DecodeGif(BuildGifBytes(doc, options, {}, &report));
          const auto steps = ExpectedSteps(doc, reverse);
          const auto written = WrittenSteps(steps);
          ASSERT_EQ(gif.images.size(), written.size());
          // The colours are counted over all steps, not only the last, since a colour that is
          // covered later still needs its palette entry.
          std::set<Color> distinct;
          for (const Image& step : steps)
            distinct.insert(step.Pixels().begin(), step.Pixels().end());
          const int colors = int(distinct.size());
          const auto composed = testing_gif::ComposeFrames(gif);
          std::uint64_t changed = 0, changedInLast = 0;
          for (std::size_t i = 0; i < written.size(); ++i) {
            const Image& want = steps[std::size_t(written[i])];
            for (std::size_t p = 0; p < want.Pixels().size(); ++p) {
              const bool same = composed[i][p] == std::int64_t(want.Pixels()[p]);
              changed += !same;
              if (i + 1 == written.size()) changedInLast += !same;
              // The colours the score draws with always keep their own entry.
              const Color c = want.Pixels()[p];
              if (c == kBlack || c == kGreen || c == kRed || c == kBlue || c == kYellow) {
                ASSERT_TRUE(same) << "image " << i << " pixel " << p;
              }
            }
          }
          // The expectation follows from the counted colours and not from extra, so overlays that
          // add colours need no case of their own.
          const bool fit = colors <= 256;
          EXPECT_EQ(report.everyColorKept, fit);
          EXPECT_EQ(report.colors, colors);
          EXPECT_EQ(changed == 0, fit);
          EXPECT_EQ(report.changedInAll, changed);
          EXPECT_EQ(report.changedInLast, changedInLast);
          EXPECT_EQ(report.pixelsInLast, 40u * 30u);
        }
      }
    }
  }
}

TEST(BuildGif, ReversePlaybackPairsStepWithItsOwnWait) {
  Document doc;
  doc.background = Image(20, 8, kWhite);
  for (int f = 0; f <= 3; ++f) SetCell(doc.score[0], f, DotCell({2 + 5 * f, 4}, kBlack, 1));
  // Waits belong to the position in playback and not to the frame drawn: reversed, the first image
  // shows the drawing of frame 3 but lasts 10, the wait at index 0.
  for (int f = 0; f <= 3; ++f) doc.frameWaits[std::size_t(f)] = 10 * (f + 1);
  doc.view.reversePlay = true;
  const auto gif = Build(doc, GifOptions{});
  ASSERT_EQ(gif.images.size(), 4u);
  const auto steps = ExpectedSteps(doc, true);
  const auto composed = testing_gif::ComposeFrames(gif);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gif.images[std::size_t(i)].delay, 10 * (i + 1));
    EXPECT_EQ(composed[std::size_t(i)], testing_gif::ColorsOf(steps[std::size_t(i)]));
  }
  // Makes sure the two ends differ; otherwise the comparisons above could not tell reverse from
  // forward.
  EXPECT_NE(steps[0], steps[3]);
}

TEST(BuildGif, WaitsOutsideWhatTheFileCarriesAreHeldNotWrapped) {
  Document doc;
  doc.background = Image(20, 8, kWhite);
  // Wrapped to 16 bits, 65536 would become 0 and 100000 would become 34464. Both must be held at
  // 65535, and negative waits at 0.
  const int waits[] = {-1, 65536, 100000, -100000, 65535};
  const int delays[] = {0, 65535, 65535, 0, 65535};
  for (int f = 0; f < 5; ++f) {
    // Each frame adds a dot at a new place, so every step makes its own image and no delay is a
    // sum.
    SetCell(doc.score[0], f, DotCell({2 + 4 * f, 4}, kBlack, 1));
    doc.frameWaits[std::size_t(f)] = waits[f];
  }
  for (const bool reverse : {false, true}) {
    doc.view.reversePlay = reverse;
    const auto gif = Build(doc, GifOptions{});
    ASSERT_EQ(gif.images.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(gif.images[i].delay, delays[i]) << i;
  }
}

TEST(BuildGif, FastReductionCountsOnlyStepOneAndTheLastStep) {
  Document doc;
  doc.background = Image(30, 20, kWhite);
  // Step 1 is the second picture, not the first. It holds white and black, and so does the last
  // step, where the larger black dot hides the blue one.
  SetCell(doc.score[0], 1, DotCell({5, 5}, kBlack, 2));
  SetCell(doc.score[0], 2, DotCell({20, 10}, kBlue, 3));   // never counted ...
  SetCell(doc.score[0], 3, DotCell({20, 10}, kBlack, 6));  // ... and covered at the end
  GifOptions options;
  options.fastReduction = true;
  const auto gif = Build(doc, options);
  ASSERT_EQ(gif.images.size(), 4u);
  // White and black only; blue maps to entry 0.
  EXPECT_EQ(gif.palette.size(), 8u);
  EXPECT_EQ(gif.palette[0], kWhite);
  EXPECT_EQ(gif.palette[1], kBlack);
  const auto& blueDot = gif.images[2];
  // The corners of the box around the dot are white, which is entry 0 as well, so every index in
  // the image is 0.
  EXPECT_EQ(blueDot.pixels, std::vector<std::uint8_t>(blueDot.pixels.size(), 0));
}

TEST(BuildGif, ProgressRunsThroughBothPassesOrOnlyTheSecond) {
  Document doc = SmallDrawing(false);
  const int last = LastUsedFrame(doc.score);
  // Item 1 counts colours in pass 1 before writing in pass 2; item 0 reports pass 2 alone.
  for (const int item : {1, 0}) {
    std::vector<std::pair<int, int>> seen;
    GifOptions options;
    options.colors = ColorReduction(item);
    BuildGifBytes(doc, options, [&](int pass, int position, int maximum) {
      EXPECT_EQ(maximum, last);
      // Drops only direct repeats of a report, so a position may be reported more than once but
      // not out of order or after a later one.
      if (seen.empty() || seen.back() != std::make_pair(pass, position)) {
        seen.push_back({pass, position});
      }
    });
    std::vector<std::pair<int, int>> expected;
    if (item == 1) {
      for (int f = 0; f <= last; ++f) expected.push_back({1, f});
    }
    for (int f = 0; f <= last; ++f) expected.push_back({2, f});
    EXPECT_EQ(seen, expected) << "item " << item;
  }
}

TEST(ForEachStep, ReverseStepsEqualTheScoreDrawnFromScratchWhateverTheMemoryBudget) {
  Document doc = SmallDrawing(true);
  // Enough frames for the smallest budget to keep more than 16 pictures and thin them.
  for (int f = 14; f < 60; ++f) SetCell(doc.score[4], f, DotCell({f % 40, f * 7 % 30}, kRed, 2));
  const auto expected = ExpectedSteps(doc, true);
  // The budget may change how the pictures are kept but not what they show, so even 0 and 1 must
  // give the same steps.
  for (const std::size_t budget : {std::size_t(0), std::size_t(1), std::size_t(3000)}) {
    std::vector<int> order;
    StepVisitor visitor;
    visitor.picture = [&](int step, const Image& picture) {
      order.push_back(step);
      // An ASSERT leaves only this lambda and the walk goes on, so the order is checked again
      // afterwards. The at() call throws if a step beyond the expected ones arrives.
      ASSERT_EQ(picture, expected.at(std::size_t(step))) << "budget " << budget;
    };
    ForEachStep(doc, true, visitor, budget);
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], int(i));
  }
}

class BuildGifFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("pirukado_gif_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Existing(const std::string& name) {
    const std::string path = (dir_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the path is returned.
    std::ofstream(path) << "old content";
    return path;
  }
  std::string Content(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
  }
  fs::path dir_;
};

TEST_F(BuildGifFile, WritesTheBuiltBytes) {
  const Document doc = SmallDrawing(false);
  // Starting from an existing file shows that its content is replaced and not added to.
  const std::string path = Existing("a.gif");
  BuildGif(path, doc, GifOptions{});
  EXPECT_EQ(ReadWholeFile(path), BuildGifBytes(doc, GifOptions{}));
}

// A picture of noise whose first image alone takes more than a megabyte, so that the file
// is written in pieces while the build runs.
Document NoisyDrawing() {
  Document doc = SmallDrawing(true);
  // The fixed seed gives the same noise on every call and every run. The mask keeps the 24 bits of
  // a colour.
  std::mt19937 random(9);
  doc.background = Image(1300, 1000);
  for (Color& c : doc.background.Pixels()) c = random() & 0xFFFFFF;
  return doc;
}

TEST_F(BuildGifFile, ALargeFileWrittenAsItIsBuiltHoldsTheBuiltBytes) {
  const Document doc = NoisyDrawing();
  for (const int item : {1, 0}) {
    GifOptions options;
    options.colors = ColorReduction(item);
    const std::string path = Existing("a.gif");
    BuildGif(path, doc, options);
    const auto bytes = BuildGifBytes(doc, options);
    // 3 << 19 is 1572864 bytes, one and a half times 1048576.
    EXPECT_GT(bytes.size(), std::size_t(3) << 19);
    EXPECT_EQ(ReadWholeFile(path), bytes) << "item " << item;
  }
  // Only a.gif may remain, so the temporary used while writing must be gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(BuildGifFile, FailuresLeaveAnExistingFileAsItWas) {
  const Document doc = SmallDrawing(false);
  // The build gives up half way.
  const std::string path = Existing("a.gif");
  // The error comes out of the progress callback, so it must pass through BuildGif to the caller
  // and undo the write on its way.
  auto stop = [](int pass, int position, int) {
    if (pass == 2 && position == 5) throw Error::Internal("stopped");
  };
  EXPECT_THROW(BuildGif(path, doc, GifOptions{}, stop), Error);
  EXPECT_EQ(Content(path), "old content");
  // Also once part of the file was written.
  EXPECT_THROW(BuildGif(path, NoisyDrawing(), GifOptions{}, stop), Error);
  EXPECT_EQ(Content(path), "old content");
  // A name near the longest a folder allows still leaves room for the temporary beside it.
  const std::string longName = Existing(std::string(250, 'g'));
  BuildGif(longName, doc, GifOptions{});
  EXPECT_EQ(Content(longName).substr(0, 6), "GIF89a");
  // The two entries are a.gif and the long name; a temporary left by either stopped build would
  // make it more.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(BuildGifFile, RefusesPicturesAGifCannotHoldAndBadColourItems) {
  const std::string path = (dir_ / "a.gif").string();
  Document doc;
  // GIF stores width and height in 16 bits, so 65535 is the largest side and 65536 the first that
  // does not fit.
  doc.background = Image(65536, 1, kWhite);
  // Caught by hand because the kind, format and width carried by the error are checked, which
  // EXPECT_THROW cannot do.
  try {
    BuildGif(path, doc, GifOptions{});
    ADD_FAILURE() << "a 65536 pixel wide picture was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::TooLargeForFormat);
    EXPECT_EQ(e.Info().format, FileFormat::Gif);
    EXPECT_EQ(e.Info().width, 65536);
  }
  doc.background = Image(1, 65536, kWhite);
  EXPECT_THROW(BuildGif(path, doc, GifOptions{}), Error);
  doc.background = Image(65535, 1, kWhite);
  EXPECT_NO_THROW(BuildGif(path, doc, GifOptions{}));
  // Removes the file of the accepted picture, so that the last check tells whether a refused
  // colour item created one.
  fs::remove(path);
  doc.background = Image(4, 4, kWhite);
  for (const int value : {8, 255}) {
    GifOptions options;
    options.colors = static_cast<ColorReduction>(value);
    EXPECT_THROW(BuildGif(path, doc, options), Error);
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace pirukado
