// Each bad value the core is given is refused with its own kind and the data the
// interface needs to word it: which value, the value, and its limits.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <limits>

#include "core/common/error.h"
#include "core/edit/score_adjust.h"
#include "core/edit/score_transform.h"
#include "core/gif/gif_build.h"
#include "core/io/bmp.h"
#include "core/metafile/metafile_writer.h"
#include "core/metafile/vector_renderer.h"

namespace pirukado {
namespace {

// The high bound expected in the error for a scale of 0 percent: a percentage has no top limit of
// its own, because a result that grows too large is refused as ScaledPictureTooLarge instead.
constexpr std::int64_t kNoUpperLimit = std::numeric_limits<std::int64_t>::max();

// Runs every bad call through one loop and compares the caught ErrorInfo with an expected one, so
// the data is checked apart from the wording.
TEST(ErrorKinds, BadValuesCarryTheirKindAndData) {
  Score score{};
  GridPosition pos;
  struct Case {
    const char* what;
    std::function<void()> run;
    ErrorInfo expected;
  };
  auto range = [](Quantity q, std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return Error::OutOfRange(q, v, lo, hi).Info();
  };
  // Expected for 8000 x 100 at 300 percent: value holds the percentage, while width and height
  // hold the scaled size, 24000 x 300, whose width is past 16384.
  ErrorInfo scaled;
  scaled.kind = ErrorKind::ScaledPictureTooLarge;
  scaled.value = 300;
  scaled.width = 24000;
  scaled.height = 300;
  const std::vector<Case> cases = {
      {"interval count 0", [&] { AdjustInterval(score, pos, 0); },
       range(Quantity::IntervalCount, 0, 1, 499)},
      {"interval count 500", [&] { AdjustInterval(score, pos, 500); },
       range(Quantity::IntervalCount, 500, 1, 499)},
      {"track -1", [&] { ExchangeTracks(score, -1, 0); }, range(Quantity::Track, -1, 0, 4)},
      {"track 5", [&] { ExchangeTracks(score, 0, 5); }, range(Quantity::Track, 5, 0, 4)},
      {"scale 0 percent", [&] { ScaledPictureSize(100, 100, 0); },
       range(Quantity::ScalePercent, 0, 1, kNoUpperLimit)},
      {"scaled past 16384", [&] { ScaledPictureSize(8000, 100, 300); }, scaled},
      {"colour reduction 8", [&] { PaletteDepthOf(static_cast<ColorReduction>(8)); },
       range(Quantity::ColorSetting, 8, 0, 7)},
      {"empty BMP", [&] { EncodeBmp24(Image()); }, Error::EmptyPicture(FileFormat::Bmp).Info()},
      {"metafile of no pixels", [&] { MetafileCanvas(0, 10); },
       Error::EmptyPicture(FileFormat::Emf).Info()},
      {"metafile without a name", [&] { ExportMetafile(Document{}, "", {}); },
       Error::File(ErrorKind::NoFileName, "").Info()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      // Reached only when the call throws nothing. An exception of another type is not caught here
      // and ends the whole test.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      const ErrorInfo& got = e.Info();
      // All fields are compared, also those a case leaves at their defaults, so stray data in an
      // error fails too.
      EXPECT_EQ(got.kind, c.expected.kind) << e.what();
      EXPECT_EQ(got.quantity, c.expected.quantity);
      EXPECT_EQ(got.value, c.expected.value);
      EXPECT_EQ(got.low, c.expected.low);
      EXPECT_EQ(got.high, c.expected.high);
      EXPECT_EQ(got.format, c.expected.format);
      EXPECT_EQ(got.width, c.expected.width);
      EXPECT_EQ(got.height, c.expected.height);
      // A whole English sentence for the batch tool.
      const std::string text = e.what();
      // Must stop the test when the text is empty, since back() on an empty string is undefined.
      ASSERT_FALSE(text.empty());
      // Without the cast a negative char would be undefined input for isupper.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0]))) << text;
      EXPECT_EQ(text.back(), '.') << text;
    }
  }
}

// Fixes the exact wording. The 9000 x 9000 picture keeps each side under 16384 but has 81000000
// pixels, more than the 67108864 allowed, so it breaks the total and not the side limit.
TEST(ErrorKinds, EnglishSentencesNameTheFileAndTheLimit) {
  EXPECT_STREQ(Error::OutOfRange(Quantity::IntervalCount, 0, 1, 499).what(),
               "The interval count must be from 1 to 499, not 0.");
  EXPECT_STREQ(Error::TooLarge(PictureSource::File, "big.bmp", 9000, 9000).what(),
               "\"big.bmp\" is 9000 x 9000 pixels; pictures may be at most 16384 pixels on a "
               "side and 67108864 pixels in all.");
  EXPECT_STREQ(Error::File(ErrorKind::CannotOpen, "a.pkd", EACCES).what(),
               "Cannot open \"a.pkd\": permission denied.");
}

}  // namespace
}  // namespace pirukado
