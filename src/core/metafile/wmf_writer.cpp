#include "core/metafile/wmf_writer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "core/common/error.h"
#include "core/metafile/metafile_records.h"

// Record layouts follow the public [MS-WMF] reference (Windows Metafile Format): the
// placeable header of section 2.3.2.3 (META_PLACEABLE), META_HEADER (2.3.2.2), and records
// of RecordSize (32-bit, in 16-bit words), RecordFunction (16-bit) and their parameters.
namespace pirukado {

namespace {

// RecordFunction values, [MS-WMF] 2.1.1.1.
enum : std::uint16_t {
  META_EOF = 0x0000,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SELECTOBJECT = 0x012D,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_EXTFLOODFILL = 0x0548,
  META_ROUNDRECT = 0x061C,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kUnitsPerInch = 96;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::uint16_t kPsSolid = 0;
constexpr std::uint16_t kPsNull = 5;
constexpr std::uint16_t kBsSolid = 0;
constexpr std::uint16_t kBsNull = 1;
constexpr std::uint16_t kAlternate = 1;
constexpr std::uint16_t kFloodFillSurface = 1;

// Refuses, rather than wraps, a value the format's 16 bits cannot hold.
std::int32_t Fit(std::int64_t v) {
  if (v < std::numeric_limits<std::int16_t>::min() ||
      v > std::numeric_limits<std::int16_t>::max()) {
    ErrorInfo info;
    info.kind = ErrorKind::MetafileValueOutOfRange;
    info.format = FileFormat::Wmf;
    info.quantity = Quantity::Coordinate;
    info.value = v;
    info.low = std::numeric_limits<std::int16_t>::min();
    info.high = std::numeric_limits<std::int16_t>::max();
    throw Error(std::move(info));
  }
  return std::int32_t(v);
}

void FitAll(const std::vector<Point>& points) {
  for (const Point& p : points) {
    Fit(p.x);
    Fit(p.y);
  }
}

class WmfEncoder {
 public:
  explicit WmfEncoder(const MetaPicture& picture) : picture_(picture) {}

  std::vector<std::uint8_t> Encode() {
    const std::int32_t w = Fit(picture_.width), h = Fit(picture_.height);
    Placeable(w, h);
    // META_HEADER: memory metafile, 9-word header, version 3.0; sizes patched at the end.
    out_.U16(1);
    out_.U16(9);
    out_.U16(0x0300);
    out_.U32(0);  // Size in words
    out_.U16(0);  // NumberOfObjects
    out_.U32(0);  // MaxRecord in words
    out_.U16(0);  // NumberOfMembers
    // Logical units are picture pixels: origin at the top-left corner, extent of the picture.
    Record(META_SETWINDOWORG, {0, 0});  // y, x
    Record(META_SETWINDOWEXT, {h, w});  // height, width
    Record(META_SETPOLYFILLMODE, {kAlternate});
    for (const MetaOp& op : picture_.ops) Op(op);
    Record(META_EOF, {});
    const std::size_t words = (out_.Size() - kPlaceableSize) / 2;
    out_.PutU32(kPlaceableSize + 6, std::uint32_t(words));
    out_.PutU16(kPlaceableSize + 10, std::uint32_t(slots_.TableSize()));
    out_.PutU32(kPlaceableSize + 12, maxRecord_);
    return std::move(out_.Data());
  }

 private:
  void Placeable(std::int32_t w, std::int32_t h) {
    // META_PLACEABLE: Key, HWmf, BoundingBox (left, top, right, bottom), Inch, Reserved,
    // then Checksum = XOR of the ten 16-bit words before it.
    out_.U32(kPlaceableKey);
    out_.U16(0);
    for (std::int32_t v : {0, 0, w, h}) out_.I16(v);
    out_.U16(kUnitsPerInch);
    out_.U32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) {
      checksum ^= std::uint16_t(out_.Data()[i] | out_.Data()[i + 1] << 8);
    }
    out_.U16(checksum);
  }

  // A record of 16-bit parameters, each given as a signed or unsigned value.
  void Record(std::uint16_t function, std::initializer_list<std::int32_t> params) {
    Begin(function, params.size());
    for (std::int32_t p : params) out_.I16(p);
  }

  void Begin(std::uint16_t function, std::size_t paramWords) {
    const std::uint32_t words = std::uint32_t(3 + paramWords);
    maxRecord_ = std::max(maxRecord_, words);
    out_.U32(words);
    out_.U16(function);
  }

  void UsePen(PenKey key) {
    pen_.Use(
        key, slots_,
        [&](int) {
          // META_CREATEPENINDIRECT with a Pen object: style, width as a PointS (x only), colour.
          // Wide solid pens play back with round ends and joins, like the raster lines.
          Begin(META_CREATEPENINDIRECT, 5);
          out_.U16(key.null ? kPsNull : kPsSolid);
          out_.I16(Fit(key.width));
          out_.I16(0);
          out_.U32(key.color);
        },
        [&](int slot) { Record(META_SELECTOBJECT, {slot}); },
        [&](int slot) { Record(META_DELETEOBJECT, {slot}); });
  }

  // The objects still selected at the end stay to the player, which frees its table.
  void UseBrush(const MetaOp& op) {
    const BrushKey key{op.brushClear, op.brushClear ? 0 : op.brushColor};
    brush_.Use(
        key, slots_,
        [&](int) {
          // META_CREATEBRUSHINDIRECT with a LogBrush: style, colour, hatch.
          Begin(META_CREATEBRUSHINDIRECT, 4);
          out_.U16(key.null ? kBsNull : kBsSolid);
          out_.U32(key.color);
          out_.U16(0);
        },
        [&](int slot) { Record(META_SELECTOBJECT, {slot}); },
        [&](int slot) { Record(META_DELETEOBJECT, {slot}); });
  }

  void Poly(std::uint16_t function, const std::vector<Point>& points) {
    if (points.size() > 0xFFFF) {
      ErrorInfo info;
      info.kind = ErrorKind::MetafileValueOutOfRange;
      info.format = FileFormat::Wmf;
      info.quantity = Quantity::PointCount;
      info.value = std::int64_t(points.size());
      info.high = 0xFFFF;
      throw Error(std::move(info));
    }
    std::vector<std::int32_t> xy;
    xy.reserve(points.size() * 2);
    for (const Point& p : points) {
      xy.push_back(Fit(p.x));
      xy.push_back(Fit(p.y));
    }
    Begin(function, 1 + xy.size());
    out_.U16(std::uint32_t(points.size()));
    for (std::int32_t v : xy) out_.I16(v);
  }

  void Op(const MetaOp& op) {
    const PenKey pen{false, op.penColor, op.penWidth};
    const Rect& b = op.box;
    switch (op.kind) {
      case MetaOpKind::Rectangle:
      case MetaOpKind::Ellipse: {
        // Parameters in reverse order: bottom, right, top, left.
        const std::int32_t v[] = {Fit(b.bottom), Fit(b.right), Fit(b.top), Fit(b.left)};
        UsePen(pen);
        UseBrush(op);
        Record(op.kind == MetaOpKind::Rectangle ? META_RECTANGLE : META_ELLIPSE,
               {v[0], v[1], v[2], v[3]});
        break;
      }
      case MetaOpKind::RoundRect: {
        // Height, width of the corner ellipse, then bottom, right, top, left.
        const std::int32_t v[] = {Fit(op.cornerHeight), Fit(op.cornerWidth), Fit(b.bottom),
                                  Fit(b.right),         Fit(b.top),          Fit(b.left)};
        UsePen(pen);
        UseBrush(op);
        Record(META_ROUNDRECT, {v[0], v[1], v[2], v[3], v[4], v[5]});
        break;
      }
      case MetaOpKind::Polyline:
        UsePen(pen);
        Poly(META_POLYLINE, op.points);
        break;
      case MetaOpKind::Polygon:
        UsePen(pen);
        UseBrush(op);
        Poly(META_POLYGON, op.points);
        break;
      case MetaOpKind::PolyBezier: {
        // The format has no Bézier record: the chain goes in as its flattened polyline.
        FitAll(op.points);
        UsePen(pen);
        Poly(META_POLYLINE, FlattenBezierChain(op.points));
        break;
      }
      case MetaOpKind::FloodFill: {
        const std::int32_t x = Fit(op.points[0].x), y = Fit(op.points[0].y);
        UseBrush(op);
        // META_EXTFLOODFILL: mode, colour, y, x.
        Begin(META_EXTFLOODFILL, 5);
        out_.U16(kFloodFillSurface);
        out_.U32(op.surface);
        out_.I16(y);
        out_.I16(x);
        break;
      }
      case MetaOpKind::BezierRegion: {
        // The filled region: the flattened chain as a polygon with a null pen, no outline.
        FitAll(op.points);
        UsePen(PenKey{true, 0, 0});
        UseBrush(op);
        Poly(META_POLYGON, FlattenBezierChain(op.points));
        break;
      }
    }
  }

  const MetaPicture& picture_;
  MetaBytes out_;
  std::uint32_t maxRecord_ = 0;
  ObjectSlots slots_{0};
  ObjectSelection<PenKey> pen_;
  ObjectSelection<BrushKey> brush_;
};

}  // namespace

std::vector<std::uint8_t> EncodePlaceableWmf(const MetaPicture& picture) {
  CheckMetaPictureSize(picture.width, picture.height);
  return WmfEncoder(picture).Encode();
}

}  // namespace pirukado
