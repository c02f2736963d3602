// The smallest GIF: read back by giflib, it shows the frames the default GIF shows, with the
// same waits, in fewer bytes.

#include <gtest/gtest.h>

#include <string>

#include "bench/sample_scores.h"
#include "core/common/error.h"
#include "core/gif/gif_build.h"
#include "support/gif_decode_util.h"
#include "support/random_score.h"

namespace pirukado {
namespace {

using testing_gif::DecodedGif;

// The counts are taken from what giflib reads back, not from the builder, so they tell what really
// stands in the file.
struct Looks {
  DecodedGif gif;
  std::size_t bytes = 0;
  int seeThrough = 0;  // images with a transparent index
  int ownTable = 0;    // images with a colour table of their own
  int narrow = 0;      // images whose indices all lie in the lower half of the file's table
};

// Image 0 is left out of the three counts; the loop starts at the second image.
Looks LooksOf(const Document& doc, const GifOptions& options) {
  const ByteSink bytes = BuildGifBytes(doc, options);
  Looks looks;
  looks.gif = testing_gif::DecodeGif(bytes);
  looks.bytes = bytes.size();
  for (std::size_t i = 1; i < looks.gif.images.size(); ++i) {
    const auto& image = looks.gif.images[i];
    looks.seeThrough += image.transparent >= 0;
    looks.ownTable += image.localColorMap;
    int highest = 0;
    for (const std::uint8_t p : image.pixels) highest = std::max<int>(highest, p);
    // With colorBits 8 an image whose highest index is 127 counts, one with 128 does not. An image
    // with its own table is passed over, as its indices do not point into the file's table.
    looks.narrow += !image.localColorMap && highest < (1 << (looks.gif.colorBits - 1));
  }
  return looks;
}

// The same frames a viewer composes, with the same waits.
void ExpectSameFrames(const Looks& a, const Looks& b, const std::string& where) {
  // The loop below indexes both lists by a's count, so a difference has to end this helper here.
  // The caller still goes on to compare the byte counts.
  ASSERT_EQ(a.gif.images.size(), b.gif.images.size()) << where;
  testing_gif::FrameComposer composeA(a.gif), composeB(b.gif);
  for (std::size_t i = 0; i < a.gif.images.size(); ++i) {
    // Composed pictures are compared, not raw images, since two files may reach the same picture
    // through other tables and transparent pixels. A composer builds on the frames before, so both
    // must step once per image.
    ASSERT_EQ(composeA.Next(), composeB.Next()) << where << ", image " << i;
    EXPECT_EQ(a.gif.images[i].delay, b.gif.images[i].delay) << where << ", image " << i;
  }
}

// The document is taken by value because reversePlay is changed here. Each one gives 2 directions
// x 4 colour items x 2 reductions = 16 pairs of files.
void ExpectSameFramesInFewerBytes(Document doc, const std::string& what) {
  for (const bool reverse : {false, true}) {
    doc.view.reversePlay = reverse;
    for (const int item : {1, 6, 0, 3}) {
      for (const bool fast : {false, true}) {
        GifOptions options;
        options.colors = ColorReduction(item);
        options.fastReduction = fast;
        const Looks plain = LooksOf(doc, options);
        options.smallest = true;
        const Looks smallest = LooksOf(doc, options);
        const std::string where = what + (reverse ? ", reversed" : "") + ", colour item " +
                                  std::to_string(item) + (fast ? ", fast" : "");
        ExpectSameFrames(smallest, plain, where);
        // Equal sizes pass too: a tiny picture such as the 1 x 1 case may leave nothing to save.
        EXPECT_LE(smallest.bytes, plain.bytes) << where;
      }
    }
  }
}

TEST(SmallestGif, ShowsTheFramesOfTheDefaultGifInFewerBytes) {
  struct Case {
    std::uint32_t seed;
    int width, height, frames;
    bool fills, overlays;
  };
  const Case cases[] = {
      {1, 120, 90, 160, true, false},
      {2, 120, 90, 160, false, true},
      {3, 64, 200, 90, true, true},
      {5, 1, 1, 30, true, true},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.score = testing::RandomScore(c.seed, c.width, c.height, c.frames, c.fills);
    doc.background = Image(c.width, c.height, RGB(250, 248, 240));
    for (int y = 0; y < c.height; y += 3) {
      for (int x = 0; x < c.width; ++x) doc.background.SetPixel(x, y, RGB(90, 160, 30));
    }
    // Waits run 1, 2, 3, 4, 5, 1 and so on, so neighbouring frames differ and a wait that lands on
    // the next frame is noticed.
    for (int f = 0; f < kFrameCount; ++f) doc.frameWaits[std::size_t(f)] = 1 + f % 5;
    if (c.overlays) {
      Image pen(9, 12, RGB(200, 0, 90));
      pen.SetPixel(0, 0, kWhite);  // its transparent colour
      doc.penPicture = pen;
      doc.view.penView = true;
      doc.view.laserView = true;
      doc.view.laserColor = RGB(255, 128, 0);
    }
    ExpectSameFramesInFewerBytes(doc, "seed " + std::to_string(c.seed));
  }
}

TEST(SmallestGif, TheSampleUsesEveryWayOfShorteningAnImage) {
  Document doc;
  doc.score = MakeFullScore();
  doc.background = Image(640, 480, kWhite);
  GifOptions options;
  const Looks plain = LooksOf(doc, options);
  options.smallest = true;
  const Looks smallest = LooksOf(doc, options);
  ExpectSameFrames(smallest, plain, "the sample");
  // The smallest file must stay under a fifth of the plain one; multiplying avoids the rounding of
  // an integer division.
  EXPECT_LT(smallest.bytes * 5, plain.bytes);
  EXPECT_GT(smallest.seeThrough, 100);
  EXPECT_GT(smallest.ownTable, 10);
  EXPECT_GT(smallest.narrow, 10);
}

TEST(SmallestGif, RefusesTheOptionsWhoseTransparencyItCannotKeep) {
  Document doc;
  doc.background = Image(8, 8, kWhite);
  GifOptions options;
  options.smallest = true;
  EXPECT_NO_THROW(BuildGifBytes(doc, options));
  // Each pass spoils one option of a set that was accepted just above, so the error can only come
  // from that option.
  for (const int which : {0, 1, 2}) {
    GifOptions bad = options;
    if (which == 0) bad.sizeOptimization = false;
    if (which == 1) bad.unchangedPixelsTransparent = true;
    if (which == 2) bad.transparent = true;
    EXPECT_THROW(BuildGifBytes(doc, bad), Error) << which;
  }
}

}  // namespace
}  // namespace pirukado
