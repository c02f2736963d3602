// The SVG reader and the conversion into cells on any bytes: the reader refuses with an
// Error or gives a drawing, and every drawing becomes a score that fits the grid.
#include <cmath>

#include "core/common/error.h"
#include "core/lineart/line_art_score.h"
#include "core/lineart/svg_reader.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  SvgLimits limits;
  limits.maxSegments = 20000;  // keeps each run short; the limit itself is what is tested
  LineArt art;
  try {
    art = ReadSvgDrawing({data, size}, "fuzz.svg", limits);
  } catch (const Error&) {
    return 0;
  }
  PIRUKADO_FUZZ_CHECK(!art.shapes.empty());
  PIRUKADO_FUZZ_CHECK(art.SegmentCount() <= limits.maxSegments);
  for (const ArtShape& s : art.shapes) {
    PIRUKADO_FUZZ_CHECK(s.stroke || s.fill);
    for (const ArtSubpath& sub : s.subpaths) {
      PIRUKADO_FUZZ_CHECK(std::fabs(sub.start.x) <= limits.maxCoordinate);
      for (const ArtSegment& seg : sub.segments) {
        PIRUKADO_FUZZ_CHECK(std::fabs(seg.end.x) <= limits.maxCoordinate &&
                            std::fabs(seg.end.y) <= limits.maxCoordinate);
      }
    }
  }
  LineArtImportOptions options;
  options.pens = int(size % 5) + 1;
  const LineArtImport result = ScoreFromLineArt(art, 64, 48, options);
  PIRUKADO_FUZZ_CHECK(result.summary.framesUsed <= kFrameCount);
  PIRUKADO_FUZZ_CHECK(result.summary.shapesDropped <= result.summary.shapes);
  return 0;
}
