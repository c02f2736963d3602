#include "core/metafile/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/common/error.h"
#include "core/metafile/metafile_records.h"

// Record layouts follow the public [MS-EMF] reference (Enhanced Metafile Format), section
// 2.3 (records) and 2.2 (objects); each record is Type, Size, then its fields, 4-byte aligned.
namespace pirukado {

namespace {

// Record types, [MS-EMF] 2.1.1 RecordType enumeration.
enum : std::uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_EOF = 14,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_EXTFLOODFILL = 53,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_FILLPATH = 62,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_EXTCREATEPEN = 95,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPsSolid = 0;
constexpr std::uint32_t kPsGeometric = 0x00010000;  // round ends and joins are the 0 flags
constexpr std::uint32_t kBsSolid = 0;
constexpr std::uint32_t kBsNull = 1;
constexpr std::uint32_t kAlternate = 1;
constexpr std::uint32_t kFloodFillSurface = 1;
constexpr std::uint32_t kStockWhiteBrush = 0x80000000;
constexpr std::uint32_t kStockBlackPen = 0x80000007;

// The reference device: a 96 dpi screen of 1920 x 1440 pixels, 508 x 381 mm, so that
// readers that derive the resolution from it get exactly 96 dpi.
constexpr std::int32_t kDeviceWidth = 1920, kDeviceHeight = 1440;
constexpr std::int32_t kDeviceWidthMm = 508, kDeviceHeightMm = 381;
constexpr std::uint32_t kHeaderSize = 108;  // with both header extensions

// Hundredths of a millimetre for a length in pixels at 96 dpi.
std::int32_t HundredthsMm(std::int64_t pixels) {
  return std::int32_t(std::llround(double(pixels) * 2540.0 / 96.0));
}

bool FitsI16(std::int32_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() &&
         v <= std::numeric_limits<std::int16_t>::max();
}

Rect BoundsOf(const std::vector<Point>& points) {
  Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

class EmfEncoder {
 public:
  explicit EmfEncoder(const MetaPicture& picture) : picture_(picture) {}

  std::vector<std::uint8_t> Encode() {
    Header();
    Record(EMR_SETPOLYFILLMODE, {kAlternate});
    for (const MetaOp& op : picture_.ops) Op(op);
    // Leave the player with its stock objects selected and ours deleted.
    if (auto slot = pen_.Slot()) {
      Record(EMR_SELECTOBJECT, {kStockBlackPen});
      Record(EMR_DELETEOBJECT, {std::uint32_t(*slot)});
    }
    if (auto slot = brush_.Slot()) {
      Record(EMR_SELECTOBJECT, {kStockWhiteBrush});
      Record(EMR_DELETEOBJECT, {std::uint32_t(*slot)});
    }
    // EMR_EOF: no palette; offPalEntries points past the fixed fields, nSizeLast = size.
    Record(EMR_EOF, {0, 16, 20});
    FinishHeader();
    return std::move(out_.Data());
  }

 private:
  void Header() {
    // EMR_HEADER, [MS-EMF] 2.3.4.2, with the pixel-format and micrometre extensions.
    const std::int32_t w = picture_.width, h = picture_.height;
    out_.U32(EMR_HEADER);
    out_.U32(kHeaderSize);
    // Bounds (device units) and frame (0.01 mm), both inclusive-inclusive: the whole picture.
    for (std::int32_t v : {0, 0, w - 1, h - 1}) out_.I32(v);
    for (std::int32_t v : {0, 0, HundredthsMm(w) - 1, HundredthsMm(h) - 1}) out_.I32(v);
    out_.U32(kEmfSignature);
    out_.U32(0x00010000);  // Version
    out_.U32(0);           // Bytes, patched at the end
    out_.U32(0);           // Records, patched at the end
    out_.U16(0);           // Handles, patched at the end
    out_.U16(0);           // Reserved
    out_.U32(0);           // nDescription
    out_.U32(0);           // offDescription
    out_.U32(0);           // nPalEntries
    out_.I32(kDeviceWidth);
    out_.I32(kDeviceHeight);
    out_.I32(kDeviceWidthMm);
    out_.I32(kDeviceHeightMm);
    out_.U32(0);  // cbPixelFormat
    out_.U32(0);  // offPixelFormat
    out_.U32(0);  // bOpenGL
    out_.I32(kDeviceWidthMm * 1000);
    out_.I32(kDeviceHeightMm * 1000);
    records_ = 1;
  }

  void FinishHeader() {
    out_.PutU32(48, std::uint32_t(out_.Size()));
    out_.PutU32(52, records_);
    out_.PutU16(56, std::uint32_t(slots_.TableSize()));
  }

  void Record(std::uint32_t type, std::initializer_list<std::uint32_t> fields) {
    out_.U32(type);
    out_.U32(std::uint32_t(8 + 4 * fields.size()));
    for (std::uint32_t f : fields) out_.U32(f);
    ++records_;
  }

  void UsePen(const MetaOp& op) {
    const PenKey key{false, op.penColor, op.penWidth};
    pen_.Use(
        key, slots_,
        [&](int slot) {
          if (key.width <= 1) {
            // EMR_CREATEPEN with a LogPen: style, width as a PointL (x only), colour.
            Record(EMR_CREATEPEN, {std::uint32_t(slot), kPsSolid,
                                   std::uint32_t(std::max(0, key.width)), 0, key.color});
          } else {
            // EMR_EXTCREATEPEN with a LogPenEx and no brush bitmap: a geometric pen keeps its
            // width in every reader, with round ends and joins like the raster lines.
            Record(EMR_EXTCREATEPEN, {std::uint32_t(slot), 0, 0, 0, 0, kPsGeometric,
                                      std::uint32_t(key.width), kBsSolid, key.color, 0, 0});
          }
        },
        [&](int slot) { SelectRecord(slot); }, [&](int slot) { DeleteRecord(slot); });
  }

  void UseBrush(const MetaOp& op) {
    const BrushKey key{op.brushClear, op.brushClear ? 0 : op.brushColor};
    brush_.Use(
        key, slots_,
        [&](int slot) {
          // EMR_CREATEBRUSHINDIRECT with a LogBrush32: style, colour, hatch.
          Record(EMR_CREATEBRUSHINDIRECT,
                 {std::uint32_t(slot), key.null ? kBsNull : kBsSolid, key.color, 0});
        },
        [&](int slot) { SelectRecord(slot); }, [&](int slot) { DeleteRecord(slot); });
  }

  void SelectRecord(int slot) { Record(EMR_SELECTOBJECT, {std::uint32_t(slot)}); }
  void DeleteRecord(int slot) { Record(EMR_DELETEOBJECT, {std::uint32_t(slot)}); }

  void Box(std::uint32_t type, const MetaOp& op, bool corner) {
    out_.U32(type);
    out_.U32(corner ? 32 : 24);
    out_.I32(op.box.left);
    out_.I32(op.box.top);
    out_.I32(op.box.right);
    out_.I32(op.box.bottom);
    if (corner) {
      out_.I32(op.cornerWidth);
      out_.I32(op.cornerHeight);
    }
    ++records_;
  }

  // EMR_POLY* and EMR_POLY*16: Bounds, count, points; the 16-bit form when every point fits.
  void Points(std::uint32_t type32, std::uint32_t type16, const std::vector<Point>& points) {
    const bool small = std::all_of(points.begin(), points.end(),
                                   [](const Point& p) { return FitsI16(p.x) && FitsI16(p.y); });
    const std::size_t body = small ? 4 * points.size() : 8 * points.size();
    const std::size_t size = (8 + 16 + 4 + body + 3) / 4 * 4;
    const std::size_t start = out_.Size();
    out_.U32(small ? type16 : type32);
    out_.U32(std::uint32_t(size));
    const Rect b = BoundsOf(points);
    out_.I32(b.left);
    out_.I32(b.top);
    out_.I32(b.right);
    out_.I32(b.bottom);
    out_.U32(std::uint32_t(points.size()));
    for (const Point& p : points) {
      if (small) {
        out_.I16(p.x);
        out_.I16(p.y);
      } else {
        out_.I32(p.x);
        out_.I32(p.y);
      }
    }
    while (out_.Size() < start + size) out_.Data().push_back(0);
    ++records_;
  }

  void Op(const MetaOp& op) {
    switch (op.kind) {
      case MetaOpKind::Rectangle:
      case MetaOpKind::Ellipse:
      case MetaOpKind::RoundRect:
        UsePen(op);
        UseBrush(op);
        Box(op.kind == MetaOpKind::Rectangle ? EMR_RECTANGLE
            : op.kind == MetaOpKind::Ellipse ? EMR_ELLIPSE
                                             : EMR_ROUNDRECT,
            op, op.kind == MetaOpKind::RoundRect);
        break;
      case MetaOpKind::Polyline:
        UsePen(op);
        Points(EMR_POLYLINE, EMR_POLYLINE16, op.points);
        break;
      case MetaOpKind::Polygon:
        UsePen(op);
        UseBrush(op);
        Points(EMR_POLYGON, EMR_POLYGON16, op.points);
        break;
      case MetaOpKind::PolyBezier:
        UsePen(op);
        Points(EMR_POLYBEZIER, EMR_POLYBEZIER16, op.points);
        break;
      case MetaOpKind::FloodFill:
        UseBrush(op);
        // EMR_EXTFLOODFILL: start point, colour, mode (surface: fill the area of that colour).
        Record(EMR_EXTFLOODFILL, {std::uint32_t(op.points[0].x), std::uint32_t(op.points[0].y),
                                  op.surface, kFloodFillSurface});
        break;
      case MetaOpKind::BezierRegion: {
        UseBrush(op);
        Record(EMR_BEGINPATH, {});
        Points(EMR_POLYBEZIER, EMR_POLYBEZIER16, op.points);
        Record(EMR_ENDPATH, {});
        // EMR_FILLPATH closes the open figure and fills it with the brush, no outline.
        const Rect b = BoundsOf(op.points);
        Record(EMR_FILLPATH, {std::uint32_t(b.left), std::uint32_t(b.top), std::uint32_t(b.right),
                              std::uint32_t(b.bottom)});
        break;
      }
    }
  }

  const MetaPicture& picture_;
  MetaBytes out_;
  std::uint32_t records_ = 0;
  ObjectSlots slots_{1};  // index 0 of the EMF object table stands for the metafile itself
  ObjectSelection<PenKey> pen_;
  ObjectSelection<BrushKey> brush_;
};

}  // namespace

std::vector<std::uint8_t> EncodeEmf(const MetaPicture& picture) {
  CheckMetaPictureSize(picture.width, picture.height);
  return EmfEncoder(picture).Encode();
}

}  // namespace pirukado
