/*
 * Encodes a sample picture as a placeable WMF, reports each structural problem found, and saves
 * both the file and libwmf's rendering for viewing.
 */
#include "images/wmf_writer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "metafile_check.h"

namespace pirukado {
namespace {

TEST(Probe, Dump) {
  auto bytes = EncodePlaceableWmf(test::SamplePicture());
  std::ofstream("/tmp/x/sample.wmf", std::ios::binary)
      .write((const char*)bytes.data(), bytes.size());
  auto walk = test::WalkWmf(bytes);
  for (auto& p : walk.problems) ADD_FAILURE() << p;
  auto r = test::RenderWithLibwmf(bytes);
  ASSERT_TRUE(r);
  std::ofstream out("/tmp/x/sample_libwmf.ppm", std::ios::binary);
  out << "P6\n" << r->width << " " << r->height << "\n255\n";
  for (auto p : r->pixels) {
    // PPM wants red, green, blue, so bits 16 to 23 go first.
    char c[3] = {char(p >> 16), char(p >> 8), char(p)};
    out.write(c, 3);
  }
}

}  // namespace
}  // namespace pirukado
