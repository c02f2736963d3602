#include "core/metafile/vector_renderer.h"

#include <array>
#include <limits>

#include "core/common/error.h"
#include "core/io/atomic_file.h"
#include "core/metafile/emf_writer.h"
#include "core/metafile/svg_writer.h"
#include "core/metafile/wmf_writer.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"

namespace pirukado {

namespace {

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

class VectorDrawer {
 public:
  VectorDrawer(const Score& score, MetafileCanvas& canvas, bool floodFills, int scale,
               const SurfaceColorAt& surfaceAt)
      : score_(score), canvas_(canvas), floodFills_(floodFills), s_(scale), surfaceAt_(surfaceAt) {}

  void Run() {
    for (int f = 0; f < kFrameCount; ++f) {
      for (int t = 0; t < kTrackCount; ++t) Cell(t, f);
    }
    for (int t = 0; t < kTrackCount; ++t) FlushStroke(t);
  }

 private:
  // Scaled coordinates are computed wide and refused when they leave the 32-bit range that
  // both the canvas and the enhanced metafile hold.
  std::int32_t Fit(std::int64_t v) const {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      ErrorInfo info;
      info.kind = ErrorKind::MetafileValueOutOfRange;
      info.format = FileFormat::Emf;
      info.quantity = Quantity::Coordinate;
      info.value = v;
      info.low = std::numeric_limits<std::int32_t>::min();
      info.high = std::numeric_limits<std::int32_t>::max();
      throw Error(std::move(info));
    }
    return std::int32_t(v);
  }
  std::int32_t S(std::int64_t v) const { return Fit(v * s_); }
  Point S(Point p) const { return {S(p.x), S(p.y)}; }

  void Reset(int t) {
    pending_[t].lineCount = 0;
    pending_[t].curveCount = 0;
    pending_[t].points.clear();
  }

  void Remember(int t, int f) {
    pending_[t].penColor = score_[t].penColors[f];
    pending_[t].penSize = score_[t].penSizes[f];
  }

  void Cell(int t, int f) {
    const Track& track = score_[t];
    if (!track.used[f]) {
      FlushStroke(t);
      Reset(t);
      return;
    }
    cellPenColor_ = track.penColors[f];
    cellPenWidth_ = S(track.penSizes[f]);
    canvas_.SetPenColor(cellPenColor_);
    canvas_.SetPenWidth(cellPenWidth_);
    canvas_.SetBrushColor(track.brushColors[f]);

    const Point p = track.points[f];
    const Rect& r = track.rects[f];
    PendingStroke& stroke = pending_[t];
    switch (track.modes[f]) {
      case ModeCode(DrawMode::Pen):
        if (stroke.curveCount != 0) {
          // A polyline after a chain starts at the chain's last point.
          FlushStroke(t);
          stroke.points = {stroke.points[stroke.curveCount - 1]};
          stroke.curveCount = 0;
          stroke.lineCount = 1;
        }
        stroke.points.push_back(S(p));
        ++stroke.lineCount;
        Remember(t, f);
        break;
      case ModeCode(DrawMode::Fill):
        FlushStroke(t);
        if (floodFills_) {
          const Point seed = S(p);
          if (auto surface = surfaceAt_(t, f, p))
            canvas_.FloodFillSurface(seed.x, seed.y, *surface);
        }
        Reset(t);
        break;
      case ModeCode(DrawMode::Rect):
      case ModeCode(DrawMode::FillRect):
      case ModeCode(DrawMode::Ellipse):
      case ModeCode(DrawMode::FillEllipse): {
        FlushStroke(t);
        const std::uint8_t mode = track.modes[f];
        const bool outline =
            mode == ModeCode(DrawMode::Rect) || mode == ModeCode(DrawMode::Ellipse);
        if (outline) canvas_.SetBrushClear(true);
        if (mode == ModeCode(DrawMode::Rect) || mode == ModeCode(DrawMode::FillRect)) {
          canvas_.Rectangle(S(r.left), S(r.top), S(r.right), S(r.bottom));
        } else {
          canvas_.Ellipse(S(r.left), S(r.top), S(r.right), S(r.bottom));
        }
        if (outline) canvas_.SetBrushClear(false);
        Reset(t);
        break;
      }
      case ModeCode(DrawMode::Bezier):
        if (stroke.lineCount != 0) {
          // A chain after a polyline starts with the polyline's last point twice.
          FlushStroke(t);
          const Point last = stroke.points[stroke.lineCount - 1];
          stroke.points = {last, last};
          stroke.lineCount = 0;
          stroke.curveCount = 2;
        }
        if (stroke.curveCount != 0) {
          stroke.points.push_back(S(p));
          ++stroke.curveCount;
        } else {
          stroke.points = {S(p), S(p)};
          stroke.curveCount = 2;
        }
        Remember(t, f);
        break;
      case ModeCode(DrawMode::PolyFill):
        if (stroke.lineCount != 0) {
          // The polygon is outlined in the brush colour, then the polyline goes over it again
          // with the stroke's own pen.
          canvas_.SetPenColor(track.brushColors[f]);
          canvas_.Polygon(std::span(stroke.points).first(std::size_t(stroke.lineCount)));
          canvas_.SetPenColor(cellPenColor_);
          FlushStroke(t);
        }
        if (stroke.curveCount != 0) FillBezierRegion(t);
        Reset(t);
        break;
      case ModeCode(DrawMode::Dot): {
        FlushStroke(t);
        canvas_.SetPenWidth(1);
        canvas_.SetBrushColor(cellPenColor_);
        const std::int64_t radius = std::int64_t(track.penSizes[f]) * s_;
        const Point c = S(p);
        canvas_.Ellipse(Fit(c.x - radius), Fit(c.y - radius), Fit(c.x + radius), Fit(c.y + radius));
        Reset(t);
        break;
      }
      case ModeCode(DrawMode::RoundRect):
      case ModeCode(DrawMode::FillRoundRect): {
        FlushStroke(t);
        if (track.modes[f] == ModeCode(DrawMode::RoundRect)) canvas_.SetBrushClear(true);
        const std::int64_t h = std::int64_t(r.bottom) - r.top;
        const std::int64_t w = std::int64_t(r.right) - r.left;
        const std::int64_t m = h < w ? h + 1 : w + 1;
        const std::int32_t corner = Fit(m / 4 * s_);  // division truncating towards zero
        canvas_.RoundRect(S(r.left), S(r.top), S(r.right), S(r.bottom), corner, corner);
        canvas_.SetBrushClear(false);
        Reset(t);
        break;
      }
      default:
        // Codes 1, 7 and above 12 draw nothing and leave the pending stroke as it is.
        break;
    }
  }

  // Draws the pending stroke of the track with its own pen, then gives the canvas back the
  // pen of the cell being processed. The counts stay; the caller resets them.
  void FlushStroke(int t) {
    const PendingStroke& stroke = pending_[t];
    if (stroke.lineCount == 0 && stroke.curveCount == 0) return;
    canvas_.SetPenColor(stroke.penColor);
    canvas_.SetPenWidth(S(stroke.penSize));
    // Spans made at each call: a span kept in a local here makes GCC 12 at -Os warn
    // falsely (-Wdangling-pointer).
    if (stroke.lineCount != 0) {
      canvas_.Polyline(std::span(stroke.points).first(std::size_t(stroke.lineCount)));
    }
    // The chain up to its last whole segment, as the screen draws it; a chain of less than
    // one segment records nothing.
    if (stroke.curveCount != 0) {
      canvas_.PolyBezier(std::span(stroke.points).first(WholeSegmentsOf(stroke.curveCount)));
    }
    canvas_.SetPenColor(cellPenColor_);
    canvas_.SetPenWidth(cellPenWidth_);
  }

  // The points of a chain of `count` that its whole segments take: 3k + 1.
  static std::size_t WholeSegmentsOf(int count) {
    return count < 4 ? std::size_t(count) : std::size_t(count - (count - 1) % 3);
  }

  // A PolyFill after a chain: the chain closed by a straight edge, filled with the brush,
  // then the chain again as outline with the PolyFill cell's pen. The screen fills only a
  // chain that ends with a whole segment; otherwise only its whole segments are drawn, with
  // the chain's own pen.
  void FillBezierRegion(int t) {
    const PendingStroke& pending = pending_[t];
    if (pending.curveCount >= 4 && (pending.curveCount - 1) % 3 != 0) {
      FlushStroke(t);
      return;
    }
    canvas_.BeginPath();
    FlushStroke(t);
    canvas_.EndPath();
    canvas_.FillPath();
    const PendingStroke& stroke = pending_[t];
    canvas_.PolyBezier(std::span(stroke.points).first(std::size_t(stroke.curveCount)));
    canvas_.SetPenColor(cellPenColor_);
    canvas_.SetPenWidth(cellPenWidth_);
  }

  const Score& score_;
  MetafileCanvas& canvas_;
  bool floodFills_;
  int s_;
  const SurfaceColorAt& surfaceAt_;
  std::array<PendingStroke, kTrackCount> pending_;
  Color cellPenColor_ = kBlack;
  std::int32_t cellPenWidth_ = 1;
};

// The picture as the raster renderer draws it over a plain page, advanced frame by frame as
// the vector run goes, so that a flood fill finds the colour the played-back metafile shows
// under its seed.
class RasterSurface {
 public:
  RasterSurface(const Score& score, int width, int height, Color page)
      : score_(score), base_(width, height, page) {}

  std::optional<Color> At(int track, int frame, Point p) {
    if (!base_.Contains(p.x, p.y)) return std::nullopt;
    for (; drawn_ < frame; ++drawn_) {
      Canvas canvas(base_);
      DrawFrame(score_, drawn_, kTrackCount - 1, counts_, false, canvas);
    }
    if (track == 0) return base_.Row(p.y)[p.x];
    // The tracks before this one in the same frame are drawn already when the fill runs.
    Image partial = base_;
    RunCounts counts = counts_;
    Canvas canvas(partial);
    DrawFrame(score_, frame, track - 1, counts, false, canvas);
    return partial.Row(p.y)[p.x];
  }

 private:
  const Score& score_;
  Image base_;
  RunCounts counts_{};
  int drawn_ = 0;
};

}  // namespace

int MetafileScale(std::string_view fileName) {
  return LowerAscii(fileName).find(".wmf") != std::string::npos ? 10 : 1;
}

MetafileFormat MetafileFormatOf(std::string_view fileName) {
  const std::size_t sep = fileName.find_last_of("/\\");
  const std::string_view base = sep == std::string_view::npos ? fileName : fileName.substr(sep + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && LowerAscii(base.substr(dot)) == ".wmf") {
    return MetafileFormat::PlaceableWmf;
  }
  return MetafileFormat::Enhanced;
}

void DrawScoreVector(const Score& score, MetafileCanvas& canvas, bool floodFills, int scale,
                     const SurfaceColorAt& surfaceAt) {
  VectorDrawer(score, canvas, floodFills, scale, surfaceAt).Run();
}

MetaPicture BuildMetafilePicture(const Document& doc, int scale, const MetafileOptions& options) {
  return BuildMetafilePicture(doc.score, doc.background.Width(), doc.background.Height(), scale,
                              options);
}

MetaPicture BuildMetafilePicture(const Score& score, int width, int height, int scale,
                                 const MetafileOptions& options) {
  MetafileCanvas canvas(width * scale, height * scale);
  if (options.backgroundFill) {
    canvas.SetPenColor(*options.backgroundFill);
    canvas.SetBrushColor(*options.backgroundFill);
    canvas.Rectangle(0, 0, width * scale, height * scale);
  }
  // The raster copy is made at the first flood fill only: most scores have none.
  std::optional<RasterSurface> raster;
  const SurfaceColorAt surfaceAt = [&](int track, int frame, Point p) {
    if (!raster) raster.emplace(score, width, height, options.backgroundFill.value_or(kWhite));
    return raster->At(track, frame, p);
  };
  DrawScoreVector(score, canvas, options.floodFills, scale, surfaceAt);
  return canvas.TakePicture();
}

void ExportMetafile(const Document& doc, const std::string& fileName,
                    const MetafileOptions& options) {
  ExportMetafile(doc.score, doc.background.Width(), doc.background.Height(), fileName, options);
}

void ExportMetafile(const Score& score, int width, int height, const std::string& fileName,
                    const MetafileOptions& options) {
  if (fileName.empty()) throw Error::File(ErrorKind::NoFileName, "");
  const MetaPicture picture =
      BuildMetafilePicture(score, width, height, MetafileScale(fileName), options);
  const std::vector<std::uint8_t> bytes = MetafileFormatOf(fileName) == MetafileFormat::PlaceableWmf
                                              ? EncodePlaceableWmf(picture)
                                              : EncodeEmf(picture);
  WriteFileAtomically(fileName, bytes);
}

MetafileClipboardData ExportMetafileForClipboard(const Document& doc,
                                                 const MetafileOptions& options) {
  const MetaPicture picture = BuildMetafilePicture(doc, MetafileScale(""), options);
  return {EncodeEmf(picture), RenderSvg(picture)};
}

}  // namespace pirukado
