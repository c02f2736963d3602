/*
 * Checks the placeable WMF bytes made from a picture. The tests encode a picture, let the walker
 * split the bytes into records and check their structure, then compare fields at fixed offsets or
 * have libwmf paint the result. They cover the header, the reuse of object slots, the order of
 * parameters, curves turned into straight lines and the limits of 16-bit coordinates. The last
 * test damages a sound file to show that the walker itself reports faults, since the other tests
 * rely on it.
 */
#include "core/metafile/wmf_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/common/error.h"
#include "support/metafile_check.h"

namespace pirukado {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// RecordFunction values of [MS-WMF] that the checks look for.
enum : std::uint32_t {
  kEof = 0x0000,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSelect = 0x012D,
  kDelete = 0x01F0,
  kCreatePen = 0x02FA,
  kCreateBrush = 0x02FC,
  kRectangle = 0x041B,
  kRoundRect = 0x061C,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kExtFloodFill = 0x0548,
};

// Reads a little-endian word; at + 1 must lie inside the buffer.
std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}

// Offsets count from the start of the record. Size and function take 6 bytes, the point count is
// at 6, and from 8 on each point takes 4 bytes, x before y.
std::vector<Point> PolyPoints(const test::MetaRecord& r) {
  std::vector<Point> points;
  const std::uint32_t n = r.u16(6);
  for (std::uint32_t i = 0; i < n; ++i) points.push_back({r.i16(8 + 4 * i), r.i16(10 + 4 * i)});
  return points;
}

TEST(WmfWriter, SamplePictureIsSoundAndPlayedByLibwmf) {
  const auto bytes = EncodePlaceableWmf(test::SamplePicture());
  const test::MetaWalk walk = test::WalkWmf(bytes);
  EXPECT_THAT(walk.problems, IsEmpty());
  const auto raster = test::RenderWithLibwmf(bytes);
  ASSERT_TRUE(raster.has_value());
  ASSERT_EQ(raster->width, 120);
  ASSERT_EQ(raster->height, 90);
  // Inside the first rectangle: its lime brush; on its left edge: its red pen.
  EXPECT_EQ(raster->At(30, 12), 0x00FF00u);
  EXPECT_EQ(raster->At(5, 12), 0xFF0000u);
  // The ellipse has a clear brush and a 6-unit pen: its middle stays white, its rim is red
  // all across the pen's width.
  EXPECT_EQ(raster->At(70, 20), 0xFFFFFFu);
  EXPECT_EQ(raster->At(51, 20), 0xFF0000u);
  EXPECT_EQ(raster->At(89, 20), 0xFF0000u);
  // The Bézier region is filled yellow inside the arch.
  EXPECT_EQ(raster->At(30, 80), 0xFFFF00u);
  // The 6-unit blue polyline covers the pixels around its corner.
  EXPECT_EQ(raster->At(100, 52), 0x0000FFu);
}

TEST(WmfWriter, PlaceableHeaderAndLogicalWindow) {
  const auto bytes = EncodePlaceableWmf(MetaPicture{2000, 1500, {}});
  const test::MetaWalk walk = test::WalkWmf(bytes);
  ASSERT_THAT(walk.problems, IsEmpty());
  // The placeable header is 22 bytes long: key, handle at 4, bounds from 6 to 13, units per inch
  // at 14, checksum at 20. The standard header follows, so 22 + 10 below is its object count.
  EXPECT_EQ(Le16(bytes, 4), 0u);  // HWmf
  EXPECT_EQ(Le16(bytes, 6), 0u);
  EXPECT_EQ(Le16(bytes, 8), 0u);
  EXPECT_EQ(Le16(bytes, 10), 2000u);
  EXPECT_EQ(Le16(bytes, 12), 1500u);
  EXPECT_EQ(Le16(bytes, 14), 96u);
  EXPECT_EQ(Le16(bytes, 22 + 10), 0u) << "no objects in an empty picture";
  const auto org = walk.OfType(kSetWindowOrg).at(0);
  EXPECT_EQ(org.i16(6), 0);
  EXPECT_EQ(org.i16(8), 0);
  const auto ext = walk.OfType(kSetWindowExt).at(0);
  EXPECT_EQ(ext.i16(6), 1500);  // height first
  EXPECT_EQ(ext.i16(8), 2000);
  EXPECT_EQ(walk.records.back().type, kEof);
  EXPECT_TRUE(test::RenderWithLibwmf(bytes).has_value());
}

TEST(WmfWriter, ObjectsTakeTheLowestFreeSlot) {
  MetafileCanvas c(60, 60);
  c.Rectangle(0, 0, 10, 10);  // pen -> 0, brush -> 1
  c.SetPenColor(0x0000FF);
  c.Rectangle(5, 5, 20, 20);  // new pen -> 2, old pen 0 deleted
  c.SetBrushColor(0x00FF00);
  c.Rectangle(9, 9, 30, 30);  // new brush -> 0 (free again), old brush 1 deleted
  const test::MetaWalk walk = test::WalkWmf(EncodePlaceableWmf(c.Picture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  std::vector<int> selected;
  for (const auto& r : walk.OfType(kSelect)) selected.push_back(r.i16(6));
  EXPECT_EQ(selected, (std::vector<int>{0, 1, 2, 0}));
  std::vector<int> deleted;
  for (const auto& r : walk.OfType(kDelete)) deleted.push_back(r.i16(6));
  // Pen 2 and brush 0 are still selected when the picture ends and get no delete record.
  EXPECT_EQ(deleted, (std::vector<int>{0, 1}));
  // A new object is created and selected before the old one is deleted, because GDI must not
  // delete a selected object. For that moment a third object is alive beside the usual pen and
  // brush.
  EXPECT_EQ(walk.maxLiveObjects, 3u);
}

TEST(WmfWriter, RecordsCarryTheirParametersInFormatOrder) {
  MetafileCanvas c(300, 300);
  c.SetPenColor(0x102030);
  c.SetPenWidth(9);
  c.Rectangle(-5, 6, 70, 80);
  c.RoundRect(0, 1, 100, 40, 12, 14);
  c.SetBrushColor(0x445566);
  c.FloodFillSurface(33, 44, 0xABCDEF);
  const test::MetaWalk walk = test::WalkWmf(EncodePlaceableWmf(c.Picture()));
  ASSERT_THAT(walk.problems, IsEmpty());
  const auto pen = walk.OfType(kCreatePen).at(0);
  // A pen record holds the style at 6, the width as a point at 8 and the colour at 12; the y part
  // of the width, at 10, has no meaning.
  EXPECT_EQ(pen.u16(6), 0u);  // PS_SOLID: round ends and joins for a wide pen
  EXPECT_EQ(pen.i16(8), 9);
  EXPECT_EQ(pen.u32(12), 0x102030u);
  // The parameters stand in the reverse of the order in the GDI call. The left edge of -5 also
  // shows that they are written as signed values.
  const auto rect = walk.OfType(kRectangle).at(0);  // bottom, right, top, left
  EXPECT_EQ(std::vector<int>({rect.i16(6), rect.i16(8), rect.i16(10), rect.i16(12)}),
            (std::vector<int>{80, 70, 6, -5}));
  const auto round = walk.OfType(kRoundRect).at(0);  // height, width, bottom, right, top, left
  EXPECT_EQ(std::vector<int>({round.i16(6), round.i16(8), round.i16(10), round.i16(12),
                              round.i16(14), round.i16(16)}),
            (std::vector<int>{14, 12, 40, 100, 1, 0}));
  const auto flood = walk.OfType(kExtFloodFill).at(0);  // mode, colour, y, x
  // Mode 1 is FLOODFILLSURFACE: fill as long as the given colour is found, rather than up to a
  // border of that colour.
  EXPECT_EQ(flood.u16(6), 1u);
  EXPECT_EQ(flood.u32(8), 0xABCDEFu);
  EXPECT_EQ(flood.i16(12), 44);
  EXPECT_EQ(flood.i16(14), 33);
  // The last brush is taken because an earlier one was made for the two shapes, before the colour
  // changed.
  EXPECT_EQ(walk.OfType(kCreateBrush).back().u32(8), 0x445566u);
}

TEST(WmfWriter, BeziersBecomePolylinesAndTheRegionAPolygonWithANullPen) {
  MetafileCanvas c(100, 100);
  const Point chain[] = {{10, 90}, {10, 10}, {90, 10}, {90, 90}};
  c.SetPenWidth(3);
  c.PolyBezier(chain);
  c.SetBrushColor(0x0000FF);
  c.BeginPath();
  c.PolyBezier(chain);
  c.EndPath();
  c.FillPath();
  const auto bytes = EncodePlaceableWmf(c.Picture());
  const test::MetaWalk walk = test::WalkWmf(bytes);
  ASSERT_THAT(walk.problems, IsEmpty());
  const auto line = PolyPoints(walk.OfType(kPolyline).at(0));
  ASSERT_GT(line.size(), 10u);
  EXPECT_EQ(line.front(), (Point{10, 90}));
  EXPECT_EQ(line.back(), (Point{90, 90}));
  const auto top =
      std::min_element(line.begin(), line.end(), [](Point a, Point b) { return a.y < b.y; });
  // At t = 1/2 the height is (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30, so the curve stays well below
  // its control points at 10.
  EXPECT_EQ(top->y, 30) << "the curve's top, at t = 1/2";
  // Stroke and region come from the same chain and must flatten to the same points, or fill and
  // outline would not meet.
  EXPECT_EQ(PolyPoints(walk.OfType(kPolygon).at(0)), line);
  // The pen made just before the polygon is the null pen.
  const auto pens = walk.OfType(kCreatePen);
  ASSERT_EQ(pens.size(), 2u);
  EXPECT_EQ(pens[1].u16(6), 5u);  // PS_NULL
  const auto raster = test::RenderWithLibwmf(bytes);
  ASSERT_TRUE(raster.has_value());
  EXPECT_EQ(raster->At(50, 60), 0xFF0000u);  // inside the arch: the red brush
  // The curve reaches up to 30 and its pen is 3 wide, so nothing is painted at 20.
  EXPECT_EQ(raster->At(50, 20), 0xFFFFFFu);  // above it
}

TEST(WmfWriter, RefusesWhatDoesNotFitSixteenBits) {
  struct Case {
    const char* what;
    std::function<MetaPicture()> make;
  } cases[] = {
      {"picture width",
       [] {
         // One more than 32767, the largest signed 16-bit value; the point below goes one under
         // the smallest, -32768.
         return MetaPicture{32768, 10, {}};
       }},
      {"point",
       [] {
         MetafileCanvas c(100, 100);
         const Point line[] = {{0, 0}, {10, -32769}};
         c.Polyline(line);
         return c.TakePicture();
       }},
      {"rectangle",
       [] {
         MetafileCanvas c(100, 100);
         c.Rectangle(0, 0, 40000, 10);
         return c.TakePicture();
       }},
      {"Bézier control point",
       [] {
         MetafileCanvas c(100, 100);
         // Both ends fit, but the curve between them climbs to about 4/9 of 99999, some 44000, and
         // so leaves the range as well.
         const Point chain[] = {{0, 0}, {0, 99999}, {10, 10}, {20, 20}};
         c.PolyBezier(chain);
         return c.TakePicture();
       }},
      {"flood fill seed",
       [] {
         MetafileCanvas c(100, 100);
         c.FloodFillSurface(50000, 0, 0);
         return c.TakePicture();
       }},
  };
  for (const Case& c : cases) {
    try {
      // The canvas records such values without complaint; it is the encoder that has to refuse
      // them.
      EncodePlaceableWmf(c.make());
      ADD_FAILURE() << c.what << " was written";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::MetafileValueOutOfRange) << c.what;
      EXPECT_EQ(e.Info().format, FileFormat::Wmf) << c.what;
      EXPECT_THAT(e.what(), HasSubstr("16-bit")) << c.what;
      // The message must name the 32-bit format as the way out for a drawing this large.
      EXPECT_THAT(e.what(), HasSubstr(".emf")) << c.what;
    }
  }
  // The edges of the range are fine.
  MetafileCanvas ok(32767, 32767);
  const Point line[] = {{-32768, -32768}, {32767, 32767}};
  ok.Polyline(line);
  EXPECT_THAT(test::WalkWmf(EncodePlaceableWmf(ok.Picture())).problems, IsEmpty());
}

TEST(WmfWalker, NoticesBrokenFiles) {
  const auto good = EncodePlaceableWmf(test::SamplePicture());
  const test::MetaWalk walk = test::WalkWmf(good);
  ASSERT_THAT(walk.problems, IsEmpty());
  // Stores the low 16 bits of v in little-endian order, so the counterpart of Le16.
  auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
  };
  // The offset counts from the start of the whole file, so adding 6 reaches the object index of
  // that delete record.
  const std::size_t firstDelete = walk.OfType(kDelete).at(0).offset;
  // Each case damages one thing. The offsets from 22 on lie in the standard header: size at 6,
  // object count at 10, largest record at 12. The end record is 6 bytes long, so cutting 6 bytes
  // off the file removes exactly that record.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
  } cases[] = {
      {"key", [&](auto& b) { b[0] ^= 1; }},
      {"checksum", [&](auto& b) { b[20] ^= 1; }},
      {"inch", [&](auto& b) { put16(b, 14, 72); }},
      {"size", [&](auto& b) { put16(b, 22 + 6, Le16(b, 22 + 6) + 1); }},
      {"max record", [&](auto& b) { put16(b, 22 + 12, Le16(b, 22 + 12) + 1); }},
      {"objects", [&](auto& b) { put16(b, 22 + 10, 1); }},
      {"delete of dead", [&](auto& b) { put16(b, firstDelete + 6, 7); }},
      {"missing EOF", [&](auto& b) { b.resize(b.size() - 6); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that the damage of one cannot hide that the next goes
    // unnoticed.
    auto bytes = good;
    c.breakIt(bytes);
    EXPECT_THAT(test::WalkWmf(bytes).problems, ::testing::Not(IsEmpty())) << c.what;
  }
}

}  // namespace
}  // namespace pirukado
