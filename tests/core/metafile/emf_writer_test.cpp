/*
 * Checks the bytes of enhanced metafiles. A MetafileCanvas records drawing calls as a picture,
 * EncodeEmf turns the picture into a file, and test::WalkEmf splits the file into records and
 * lists the problems it finds. The tests ask for an empty list before they trust the records, then
 * read fields by their byte offset from the start of a record. Some files also go through
 * libemf2svg as a second, independent reader. The last test damages a good file to prove that the
 * walker notices.
 */
#include "core/metafile/emf_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/metafile_check.h"

namespace pirukado {
namespace {

using ::testing::IsEmpty;

// Record types of [MS-EMF] that the checks look for.
enum : std::uint32_t {
  // Curves and polylines have a record for 32-bit points and one for 16-bit points; the writer
  // picks one by the size of the coordinates, so the tests need both numbers.
  kPolyBezier32 = 2,
  kPolyline32 = 4,
  kEof = 14,
  kSelect = 37,
  kCreatePen = 38,
  kCreateBrush = 39,
  kDelete = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kExtFloodFill = 53,
  kBeginPath = 59,
  kEndPath = 60,
  kFillPath = 62,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kExtCreatePen = 95,
};

// Keeps the order of the file, which lets a test look for a run of neighbouring records.
std::vector<std::uint32_t> Types(const test::MetaWalk& w) {
  std::vector<std::uint32_t> t;
  for (const auto& r : w.records) t.push_back(r.type);
  return t;
}

TEST(EmfWriter, SamplePictureIsSoundAndReadByLibemf2svg) {
  const auto bytes = EncodeEmf(test::SamplePicture());
  const test::MetaWalk walk = test::WalkEmf(bytes);
  EXPECT_THAT(walk.problems, IsEmpty());
  const auto svg = test::ConvertWithLibemf2svg(bytes);
  // Must stop the test on failure, since the lines below dereference the result.
  ASSERT_TRUE(svg.has_value());
  // The reader saw the drawing: the red outline, the wide red ellipse, the yellow region.
  EXPECT_THAT(*svg, ::testing::HasSubstr("stroke=\"#FF0000\" stroke-width=\"6"));
  EXPECT_THAT(*svg, ::testing::HasSubstr("<ellipse"));
  EXPECT_THAT(*svg, ::testing::HasSubstr("fill=\"#FFFF00\""));
  EXPECT_THAT(*svg, ::testing::HasSubstr("C 20.0000,60.0000 40.0000,60.0000 55.0000,85.0000"));
}

TEST(EmfWriter, HeaderGivesThePictureAt96Dpi) {
  // No drawing commands, so what is checked comes from the header and the fixed records alone.
  MetaPicture picture{200, 150, {}};
  const auto bytes = EncodeEmf(picture);
  const test::MetaWalk walk = test::WalkEmf(bytes);
  EXPECT_THAT(walk.problems, IsEmpty());
  const test::MetaRecord& h = walk.records.front();
  // Bounds in pixels and frame in 0.01 mm, both inclusive: 200 px = 5291.67 -> 5292.
  EXPECT_EQ(h.i32(8), 0);
  EXPECT_EQ(h.i32(16), 199);
  EXPECT_EQ(h.i32(20), 149);
  EXPECT_EQ(h.i32(24), 0);
  // 200 px at 96 dpi are 200 / 96 * 2540 = 5291.67 hundredths of a millimetre, rounded to 5292,
  // less one because the edge is inclusive.
  EXPECT_EQ(h.i32(32), 5291);
  EXPECT_EQ(h.i32(36), 3968);      // 150 px = 3968.75 -> 3969, inclusive
  EXPECT_EQ(h.u32(44), 0x10000u);  // version
  EXPECT_EQ(h.u32(4), 108u);       // header with both extensions
  // Device 1920 x 1440 px = 508 x 381 mm, and the same in micrometres.
  EXPECT_EQ(h.i32(72), 1920);
  EXPECT_EQ(h.i32(80), 508);
  EXPECT_EQ(h.i32(100), 508000);
  EXPECT_EQ(h.i32(104), 381000);
  // An empty picture: header, fill mode, EOF; no objects beyond the reserved index 0.
  EXPECT_EQ(walk.records.size(), 3u);
  EXPECT_EQ(h.u16(56), 1u);
  EXPECT_EQ(walk.records.back().type, kEof);
  EXPECT_TRUE(test::ConvertWithLibemf2svg(bytes).has_value());
}

TEST(EmfWriter, WidePensAreGeometricWithRoundEndsThinPensCosmetic) {
  MetafileCanvas c(50, 50);
  const Point line[] = {{1, 1}, {30, 30}};
  c.SetPenColor(0x112233);
  c.SetPenWidth(1);
  c.Polyline(line);
  c.SetPenWidth(12);
  // The same line again, so the pen is the one thing that differs between the two.
  c.Polyline(line);
  const test::MetaWalk walk = test::WalkEmf(EncodeEmf(c.Picture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  const auto thin = walk.OfType(kCreatePen);
  ASSERT_EQ(thin.size(), 1u);
  EXPECT_EQ(thin[0].u32(12), 0u);  // PS_SOLID
  EXPECT_EQ(thin[0].i32(16), 1);
  EXPECT_EQ(thin[0].u32(24), 0x112233u);
  const auto wide = walk.OfType(kExtCreatePen);
  ASSERT_EQ(wide.size(), 1u);
  // PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND | PS_SOLID, width 12, solid brush.
  EXPECT_EQ(wide[0].u32(28), 0x00010000u);
  EXPECT_EQ(wide[0].u32(32), 12u);
  EXPECT_EQ(wide[0].u32(36), 0u);
  // Same colour as the thin pen, but further into the record, because this record has four bitmap
  // fields ahead of the pen's own.
  EXPECT_EQ(wide[0].u32(40), 0x112233u);
  // The first pen was swapped for the second: select the new one, then delete the old.
  EXPECT_THAT(Types(walk), ::testing::Contains(kDelete));
}

TEST(EmfWriter, ObjectsAreMadeOnlyWhenThePenOrBrushChanges) {
  MetafileCanvas c(50, 50);
  // Five shapes with an unchanged pen and brush must share one object of each kind.
  for (int i = 0; i < 5; ++i) c.Rectangle(i, i, 20 + i, 20 + i);
  c.SetBrushClear(true);
  c.Ellipse(0, 0, 10, 10);
  const test::MetaWalk walk = test::WalkEmf(EncodeEmf(c.Picture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  EXPECT_EQ(walk.OfType(kCreatePen).size(), 1u);
  const auto brushes = walk.OfType(kCreateBrush);
  ASSERT_EQ(brushes.size(), 2u);
  EXPECT_EQ(brushes[0].u32(12), 0u);  // BS_SOLID
  EXPECT_EQ(brushes[0].u32(16), kWhite);
  EXPECT_EQ(brushes[1].u32(12), 1u);  // BS_NULL
  EXPECT_EQ(walk.OfType(kRectangle).size(), 5u);
  // One pen and two brushes: during a swap the new brush exists before the old one is deleted, as
  // a selected object must not be deleted.
  EXPECT_LE(walk.maxLiveObjects, 3u);
}

TEST(EmfWriter, ShapesKeepTheirBoxesAndCorners) {
  MetafileCanvas c(300, 300);
  c.Rectangle(-5, 6, 70, 80);
  c.Ellipse(1, 2, 3, 4);
  c.RoundRect(0, 0, 100, 40, 10, 10);
  const test::MetaWalk walk = test::WalkEmf(EncodeEmf(c.Picture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  const auto rect = walk.OfType(kRectangle).at(0);
  // 8 bytes of type and size plus four 32-bit edges make 24; the rounded rectangle adds two corner
  // sizes and comes to 32.
  EXPECT_EQ(rect.u32(4), 24u);
  EXPECT_EQ(rect.i32(8), -5);
  EXPECT_EQ(rect.i32(12), 6);
  EXPECT_EQ(rect.i32(16), 70);
  EXPECT_EQ(rect.i32(20), 80);
  EXPECT_EQ(walk.OfType(kEllipse).at(0).i32(20), 4);
  const auto round = walk.OfType(kRoundRect).at(0);
  EXPECT_EQ(round.u32(4), 32u);
  EXPECT_EQ(round.i32(24), 10);
  EXPECT_EQ(round.i32(28), 10);
}

TEST(EmfWriter, PointsUseSixteenBitRecordsUnlessACoordinateNeedsMore) {
  MetafileCanvas c(100, 100);
  // Holds the lowest and highest values a 16-bit coordinate can take, so it must still get the
  // short record.
  const Point small[] = {{-32768, 0}, {32767, 5}, {7, 9}};  // odd count: padded record
  const Point big[] = {{0, 0}, {40000, -70000}};
  // A single coordinate of 50000 is enough to move the whole chain to 32-bit points.
  const Point chain[] = {{0, 0}, {0, 50000}, {10, 10}, {20, 20}};
  c.Polyline(small);
  c.Polyline(big);
  c.PolyBezier(chain);
  const test::MetaWalk walk = test::WalkEmf(EncodeEmf(c.Picture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  const auto p16 = walk.OfType(kPolyline16);
  ASSERT_EQ(p16.size(), 1u);
  EXPECT_EQ(p16[0].u32(4), 40u);  // 28 + 3 * 4 = 40
  EXPECT_EQ(p16[0].i16(28), -32768);
  EXPECT_EQ(p16[0].i16(32), 32767);
  // Bounds of the record: inclusive box around its points.
  EXPECT_EQ(p16[0].i32(8), -32768);
  EXPECT_EQ(p16[0].i32(16), 32767);
  EXPECT_EQ(p16[0].i32(20), 9);
  const auto p32 = walk.OfType(kPolyline32);
  ASSERT_EQ(p32.size(), 1u);
  // Points start at byte 28 and take 8 bytes each here, so the second one is at 36 and 40. In the
  // 16-bit record they take 4, which puts the second at 32.
  EXPECT_EQ(p32[0].i32(36), 40000);
  EXPECT_EQ(p32[0].i32(40), -70000);
  EXPECT_EQ(walk.OfType(kPolyBezier32).size(), 1u);
  EXPECT_TRUE(test::ConvertWithLibemf2svg(EncodeEmf(c.Picture())).has_value());
}

TEST(EmfWriter, RegionIsAFilledPathAndFloodFillFillsTheSurface) {
  const test::MetaWalk walk = test::WalkEmf(EncodeEmf(test::SamplePicture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  const auto types = Types(walk);
  auto begin = std::find(types.begin(), types.end(), kBeginPath);
  ASSERT_NE(begin, types.end());
  // The four records must follow each other directly. A brush selected between them would
  // therefore fail the test as well.
  EXPECT_EQ(std::vector<std::uint32_t>(begin, begin + 4),
            (std::vector<std::uint32_t>{kBeginPath, kPolyBezier16, kEndPath, kFillPath}));
  // The fill takes the yellow brush selected before the path.
  const auto brushes = walk.OfType(kCreateBrush);
  ASSERT_GE(brushes.size(), 2u);
  // The last brush belongs to the flood fill, so the region's brush is the one before it. Red is
  // the low byte, which makes 0x00FFFF yellow.
  EXPECT_EQ(brushes[brushes.size() - 2].u32(16), 0x00FFFFu);
  const auto fill = walk.OfType(kFillPath).at(0);
  EXPECT_EQ(fill.i32(8), 5);  // bounds of the chain
  EXPECT_EQ(fill.i32(20), 85);

  const auto flood = walk.OfType(kExtFloodFill);
  ASSERT_EQ(flood.size(), 1u);
  EXPECT_EQ(flood[0].i32(8), 20);
  EXPECT_EQ(flood[0].i32(12), 20);
  // The colour to be filled over, not the colour to fill with; that one comes from the selected
  // brush, checked below.
  EXPECT_EQ(flood[0].u32(16), 0x00FF00u);  // the surface colour
  EXPECT_EQ(flood[0].u32(20), 1u);         // FLOODFILLSURFACE
  EXPECT_EQ(brushes.back().u32(16), 0x800080u);
  EXPECT_EQ(std::count(types.begin(), types.end(), kPolygon16), 1);
}

// The walker itself must notice broken files, or the checks above prove nothing.
TEST(EmfWalker, NoticesBrokenFiles) {
  const auto good = EncodeEmf(test::SamplePicture());
  const test::MetaWalk walk = test::WalkEmf(good);
  ASSERT_THAT(walk.problems, IsEmpty());
  // Writes the value lowest byte first, as the file stores it.
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
  };
  // Offsets are taken from the sound file and stay valid for the cases, since each one damages a
  // fresh copy. Adding 4 to an offset reaches the record's size, adding 8 the object index of a
  // select or delete.
  const std::size_t second = walk.records[1].offset;
  const std::size_t firstDelete = walk.OfType(kDelete).at(0).offset;
  const std::size_t firstSelect = walk.OfType(kSelect).at(0).offset;
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
  } cases[] = {
      {"nBytes", [&](auto& b) { put32(b, 48, std::uint32_t(b.size() + 4)); }},
      {"nRecords", [&](auto& b) { put32(b, 52, 3); }},
      {"nHandles", [&](auto& b) { b[56] = 1; }},
      {"unaligned size", [&](auto& b) { put32(b, second + 4, 14); }},
      {"size past end", [&](auto& b) { put32(b, second + 4, 1 << 20); }},
      {"missing EOF", [&](auto& b) { b.resize(b.size() - 20); }},
      {"delete of dead", [&](auto& b) { put32(b, firstDelete + 8, 9); }},
      {"select of dead", [&](auto& b) { put32(b, firstSelect + 8, 9); }},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.breakIt(bytes);
    // One problem of any kind is enough; which one the walker reports is left open.
    EXPECT_THAT(test::WalkEmf(bytes).problems, ::testing::Not(IsEmpty())) << c.what;
  }
}

}  // namespace
}  // namespace pirukado
