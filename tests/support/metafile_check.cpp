/*
 * Builds a sample picture and checks metafile bytes in two ways. The walkers step through the
 * records, keep a model of the object table and of the selected pen and brush, and add a text to
 * MetaWalk::problems for a broken rule. A wrong value does not end a walk, but a record size that
 * hides where the next record starts does. The converters hand a copy of the bytes to libemf2svg
 * or libwmf and give nullopt on failure.
 */
#include "support/metafile_check.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace pirukado::test {

// Little-endian, and at() throws std::out_of_range when a record is too short for the field asked
// for, where Le16 and Le32 below do no check.
std::uint32_t MetaRecord::u16(std::size_t at) const {
  return std::uint32_t(bytes.at(at)) | std::uint32_t(bytes.at(at + 1)) << 8;
}
std::uint32_t MetaRecord::u32(std::size_t at) const {
  return u16(at) | u16(at + 2) << 16;
}
std::int32_t MetaRecord::i32(std::size_t at) const {
  return std::int32_t(u32(at));
}
// Narrowing to 16 bits before widening extends the sign: 0xFFFF comes out as -1, not 65535.
std::int32_t MetaRecord::i16(std::size_t at) const {
  return std::int16_t(std::uint16_t(u16(at)));
}

std::vector<MetaRecord> MetaWalk::OfType(std::uint32_t type) const {
  std::vector<MetaRecord> out;
  for (const MetaRecord& r : records) {
    if (r.type == type) out.push_back(r);
  }
  return out;
}

namespace {

// Unchecked, so the caller must have compared at + 2 (at + 4 for Le32) with the size first.
std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

enum ObjectKind { kPen, kBrush };

}  // namespace

MetaPicture SamplePicture() {
  MetafileCanvas c(120, 90);
  // Colours hold red in the low byte and blue in the third, so 0xFF0000 further down is blue.
  c.SetPenColor(0x0000FF);  // red
  c.SetPenWidth(1);
  c.SetBrushColor(0x00FF00);  // lime
  c.Rectangle(5, 5, 40, 30);
  c.SetPenWidth(6);
  c.SetBrushClear(true);
  c.Ellipse(50, 5, 90, 35);
  c.SetBrushClear(false);
  c.RoundRect(10, 40, 60, 80, 12, 12);
  const Point line[] = {{70, 50}, {100, 50}, {110, 80}};
  c.SetPenColor(0xFF0000);  // blue
  // Still 6 wide from the ellipse on, so this exercises a wide pen on an open line.
  c.Polyline(line);
  c.SetPenWidth(2);
  const Point tri[] = {{65, 60}, {80, 85}, {95, 60}};
  c.Polygon(tri);
  const Point chain[] = {{5, 85}, {20, 60}, {40, 60}, {55, 85}};
  c.PolyBezier(chain);
  c.SetBrushColor(0x00FFFF);  // yellow
  // The same curve again, now as a region: it is recorded between BeginPath and EndPath, and
  // FillPath then fills it with the current brush.
  c.BeginPath();
  c.PolyBezier(chain);
  c.EndPath();
  c.FillPath();
  c.SetBrushColor(0x800080);
  // (20, 20) lies inside the first rectangle, 5..40 by 5..30, and the colour passed is the lime
  // that rectangle was filled with.
  c.FloodFillSurface(20, 20, 0x00FF00);
  return c.TakePicture();
}

MetaWalk WalkEmf(const std::vector<std::uint8_t>& b) {
  MetaWalk w;
  auto problem = [&w](std::string s) { w.problems.push_back(std::move(s)); };
  // The fixed offsets read below all lie within these 108 bytes.
  if (b.size() < 108) {
    problem("file shorter than the header");
    return w;
  }
  if (Le32(b, 0) != 1) problem("first record is not EMR_HEADER");
  if (Le32(b, 40) != 0x464D4520) problem("bad signature");
  if (Le32(b, 48) != b.size()) problem("nBytes " + std::to_string(Le32(b, 48)) + " != size");
  const std::uint32_t nRecords = Le32(b, 52);
  const std::uint32_t nHandles = Le16(b, 56);
  // Device and millimetre sizes must say the same resolution as the frame does (96 dpi).
  const double dpi = Le32(b, 72) * 25.4 / Le32(b, 80);
  if (std::abs(dpi - 96) > 0.01) problem("device sizes say " + std::to_string(dpi) + " dpi");

  std::map<std::uint32_t, ObjectKind> live;
  // Selected objects of ours; -1 for none (a stock object).
  std::int64_t pen = -1, brush = -1;
  // ENDPATH sets pathDone and FILLPATH uses it up, so a second fill needs a path of its own.
  bool inPath = false, pathDone = false;
  std::size_t at = 0;
  while (at < b.size()) {
    if (at + 8 > b.size()) {
      problem("record header past the end at " + std::to_string(at));
      break;
    }
    MetaRecord r;
    r.type = Le32(b, at);
    r.offset = at;
    const std::uint32_t size = Le32(b, at + 4);
    // A size below 8 could not hold the type and size fields, and a size of 0 would keep the loop
    // on one record for ever.
    if (size < 8 || size % 4 != 0 || at + size > b.size()) {
      problem("bad record size " + std::to_string(size) + " at " + std::to_string(at));
      break;
    }
    r.bytes.assign(b.begin() + long(at), b.begin() + long(at + size));
    at += size;
    const std::uint32_t t = r.type;
    auto index = [&r] { return r.u32(8); };
    if (t == 38 || t == 39 || t == 95) {  // CREATEPEN, CREATEBRUSHINDIRECT, EXTCREATEPEN
      const std::uint32_t i = index();
      // Index 0 stands for the metafile itself and counts in nHandles, so a table of 4 leaves 1 to
      // 3 for objects.
      if (i == 0 || i >= nHandles) problem("object index " + std::to_string(i) + " out of table");
      if (live.count(i)) problem("object " + std::to_string(i) + " created over a live one");
      live[i] = t == 39 ? kBrush : kPen;
      w.maxLiveObjects = std::max(w.maxLiveObjects, live.size());
      // The sizes are 8 bytes of type and size, 4 of index, then the body: 16 for a pen, 12 for a
      // brush, and 40 for an extended pen without style entries.
      if (t == 38 && size != 28) problem("EMR_CREATEPEN size");
      if (t == 39 && size != 24) problem("EMR_CREATEBRUSHINDIRECT size");
      if (t == 95 && size != 52) problem("EMR_EXTCREATEPEN size");
    } else if (t == 37) {  // SELECTOBJECT
      const std::uint32_t i = index();
      // The high bit marks a stock object. Selecting one lets go of ours, which may then be
      // deleted without a complaint.
      if (i & 0x80000000) {
        // Stock objects: pens are 6..8, brushes 0..5.
        ((i & 0xFF) >= 6 ? pen : brush) = -1;
      } else if (!live.count(i)) {
        problem("select of dead object " + std::to_string(i));
      } else {
        (live[i] == kPen ? pen : brush) = i;
      }
    } else if (t == 40) {  // DELETEOBJECT
      const std::uint32_t i = index();
      if (!live.count(i)) problem("delete of dead object " + std::to_string(i));
      if (pen == i || brush == i) problem("delete of selected object " + std::to_string(i));
      live.erase(i);
    } else if (t == 85 || t == 86 || t == 87 || t == 2 || t == 3 || t == 4) {
      // 85 to 87 store points as 16-bit pairs, 2 to 4 as 32-bit pairs. Both have the bounds at 8,
      // the count at 24 and the points from 28, so three points make 40 or 52 bytes.
      const bool small = t >= 85;
      const std::uint32_t n = r.u32(24);
      const std::size_t want = small ? (28 + 4 * n + 3) / 4 * 4 : 28 + 8 * n;
      if (size != want)
        problem("poly record size " + std::to_string(size) + " for " + std::to_string(n) +
                " points");
      // One start point and three more per segment: 4, 7, 10 and so on. The test for n < 4 also
      // catches 0, where the unsigned n - 1 wraps to a multiple of 3.
      if ((t == 85 || t == 2) && (n < 4 || (n - 1) % 3 != 0)) problem("Bézier count");
      // Inside a path the figure is only recorded, so no pen is needed there.
      if (!inPath && pen < 0) problem("drawing without a pen of ours selected");
      // Runs only when the size matches the count, which keeps the reads inside the record. Points
      // on the edges of the bounds pass, and one stray point is enough to report the record.
      for (std::uint32_t k = 0; k < n && size == want; ++k) {
        const std::int32_t x = small ? r.i16(28 + 4 * k) : r.i32(28 + 8 * k);
        const std::int32_t y = small ? r.i16(30 + 4 * k) : r.i32(32 + 8 * k);
        if (x < r.i32(8) || y < r.i32(12) || x > r.i32(16) || y > r.i32(20)) {
          problem("point outside the record's bounds");
          break;
        }
      }
    } else if (t == 59) {
      if (inPath) problem("nested BEGINPATH");
      inPath = true;
    } else if (t == 60) {
      if (!inPath) problem("ENDPATH without BEGINPATH");
      inPath = false;
      pathDone = true;
    } else if (t == 62) {
      if (!pathDone) problem("FILLPATH without a path");
      if (brush < 0) problem("FILLPATH without a brush of ours");
      pathDone = false;
    }
    // Kept even when a check above failed, so that the count compared with nRecords covers all the
    // records walked, header and EOF included.
    w.records.push_back(std::move(r));
    if (t == 14) break;  // EOF
  }
  if (w.records.empty() || w.records.back().type != 14)
    problem("no EMR_EOF");
  else if (at != b.size())
    problem("bytes after EMR_EOF");
  if (w.records.size() != nRecords) {
    problem("nRecords " + std::to_string(nRecords) + " but " + std::to_string(w.records.size()));
  }
  if (!live.empty()) problem(std::to_string(live.size()) + " objects left alive");
  return w;
}

MetaWalk WalkWmf(const std::vector<std::uint8_t>& b) {
  MetaWalk w;
  auto problem = [&w](std::string s) { w.problems.push_back(std::move(s)); };
  // 22 bytes of placeable header and 18 of META_HEADER.
  if (b.size() < 22 + 18) {
    problem("file shorter than the headers");
    return w;
  }
  if (Le32(b, 0) != 0x9AC6CDD7) problem("bad placeable key");
  // The checksum is the XOR of the ten 16-bit words before it.
  std::uint32_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= Le16(b, i);
  if (checksum != Le16(b, 20)) problem("bad placeable checksum");
  if (Le16(b, 14) != 96) problem("not 96 units per inch");
  const std::size_t h = 22;
  if (Le16(b, h) != 1 || Le16(b, h + 2) != 9 || Le16(b, h + 4) != 0x0300) {
    problem("bad META_HEADER type, size or version");
  }
  // Size counts 16-bit words and leaves out the placeable header: a file of 122 bytes must say 50.
  if (Le32(b, h + 6) * 2 != b.size() - 22) problem("META_HEADER Size does not match the file");
  const std::uint32_t nObjects = Le16(b, h + 10);
  const std::uint32_t maxRecord = Le32(b, h + 12);

  // Create records carry no index. The player puts a new object in the lowest free slot, so the
  // table has to be replayed: with 0 and 1 taken and 0 deleted, the next object becomes 0 again.
  std::vector<std::optional<ObjectKind>> table(nObjects);
  // Selected objects of ours; -1 for none (a stock object).
  std::int64_t pen = -1, brush = -1;
  std::uint32_t biggest = 0;
  std::size_t at = h + 18;
  while (true) {
    if (at + 6 > b.size()) {
      problem("no META_EOF");
      break;
    }
    MetaRecord r;
    r.offset = at;
    const std::uint32_t words = Le32(b, at);
    r.type = Le16(b, at + 4);
    // Sizes are in words here; 3 is the bare header of a 32-bit size and a 16-bit function.
    if (words < 3 || at + 2 * std::size_t(words) > b.size()) {
      problem("bad record size " + std::to_string(words) + " at " + std::to_string(at));
      break;
    }
    r.bytes.assign(b.begin() + long(at), b.begin() + long(at + 2 * words));
    at += 2 * words;
    biggest = std::max(biggest, words);
    const std::uint32_t f = r.type;
    if (f == 0x02FA || f == 0x02FC) {  // CREATEPENINDIRECT, CREATEBRUSHINDIRECT
      auto slot = std::find(table.begin(), table.end(), std::nullopt);
      if (slot == table.end()) {
        problem("object table of " + std::to_string(nObjects) + " overflows");
      } else {
        *slot = f == 0x02FA ? kPen : kBrush;
      }
      // Three words of header, then five for a pen or four for a brush.
      if (words != (f == 0x02FA ? 8u : 7u)) problem("create record size");
      w.maxLiveObjects = std::max<std::size_t>(
          w.maxLiveObjects, std::count_if(table.begin(), table.end(), [](auto& o) { return o; }));
    } else if (f == 0x012D || f == 0x01F0) {  // SELECTOBJECT, DELETEOBJECT
      const std::uint32_t i = r.u16(6);
      if (i >= table.size() || !table[i]) {
        problem("use of dead object " + std::to_string(i));
      } else if (f == 0x012D) {
        (*table[i] == kPen ? pen : brush) = i;
      } else {
        if (pen == i || brush == i) problem("delete of selected object " + std::to_string(i));
        table[i] = std::nullopt;
      }
    } else if (f == 0x0325 || f == 0x0324) {  // POLYLINE, POLYGON
      const std::uint32_t n = r.u16(6);
      // Header, count and two words a point: three points make 10 words.
      if (words != 4 + 2 * n) problem("poly record size for " + std::to_string(n) + " points");
      if (pen < 0) problem("drawing without a pen of ours");
    } else if (f == 0x0418 || f == 0x041B) {
      if (words != 7) problem("ellipse/rectangle record size");
    } else if (f == 0x061C) {
      if (words != 9) problem("roundrect record size");
    } else if (f == 0x0548) {
      if (words != 8) problem("extfloodfill record size");
    }
    w.records.push_back(std::move(r));
    if (f == 0 && words == 3) break;
  }
  if (at != b.size() && !w.records.empty() && w.records.back().type == 0) {
    problem("bytes after META_EOF");
  }
  // MaxRecord is in words too and is compared with the largest record met, whatever its type.
  if (biggest != maxRecord) {
    problem("MaxRecord " + std::to_string(maxRecord) + " but " + std::to_string(biggest));
  }
  return w;
}

std::optional<std::string> ConvertWithLibemf2svg(const std::vector<std::uint8_t>& bytes) {
  std::vector<char> copy(bytes.begin(), bytes.end());
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.verbose = false;
  options.emfplus = false;
  options.svgDelimiter = true;
  char* out = nullptr;
  std::size_t length = 0;
  // A zero result means failure. The text is copied before the buffer is freed, and the buffer is
  // freed on both outcomes.
  const int ok = emf2svg(copy.data(), copy.size(), &out, &length, &options);
  std::string svg = out ? std::string(out, length) : std::string();
  std::free(out);
  if (!ok) return std::nullopt;
  return svg;
}

std::optional<WmfRaster> RenderWithLibwmf(const std::vector<std::uint8_t>& bytes) {
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  wmfAPI* api = nullptr;
  // A failed create can still leave an api behind, which has to be destroyed as well.
  if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_NO_DEBUG, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return std::nullopt;
  }
  std::optional<WmfRaster> result;
  wmfD_Rect bbox{};
  if (wmf_mem_open(api, copy.data(), long(copy.size())) == wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None) {
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    float width = 0, height = 0;
    wmf_size(api, &width, &height);
    // The scan gives the box of what is drawn, in points; the device maps that box onto
    // the image. Map the whole placeable picture instead, so that pixels are logical units.
    device->bbox.TL = {0, 0};
    // At 96 units an inch and 72 points an inch, 120 units are 90 points; on an image 120 pixels
    // wide that gives one pixel a unit.
    device->bbox.BR = {width * 72 / 96, height * 72 / 96};
    bbox = device->bbox;
    device->width = unsigned(std::lround(width));
    device->height = unsigned(std::lround(height));
    if (wmf_play(api, 0, &bbox) == wmf_E_None && device->gd_image) {
      WmfRaster raster;
      raster.width = int(device->width);
      raster.height = int(device->height);
      // The pixels belong to the device's image, so they are copied out before the api is
      // destroyed; the mask drops gd's alpha byte.
      const int* pixels = wmf_gd_image_pixels(device->gd_image);
      for (int i = 0; i < raster.width * raster.height; ++i) {
        raster.pixels.push_back(std::uint32_t(pixels[i]) & 0xFFFFFF);
      }
      result = std::move(raster);
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return result;
}

}  // namespace pirukado::test
