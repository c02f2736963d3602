/*
 * Turns a scan into filled shapes: pixels darker than the threshold become a one-bit map, potrace
 * traces the outlines of the dark areas, and each outer outline is joined with the holes right
 * inside it. A scan that is all light or all dark ends in an error before any tracing. Potrace's
 * parameters and result are held by unique_ptr with their own deleters, so they are released when
 * an error is thrown too.
 */
#include "core/lineart/scan_tracer.h"

#include <potracelib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/common/error.h"

namespace pirukado {

namespace {

struct StateFree {
  void operator()(potrace_state_t* s) const { potrace_state_free(s); }
};
struct ParamFree {
  void operator()(potrace_param_t* p) const { potrace_param_free(p); }
};

ArtSubpath SubpathOf(const potrace_curve_t& curve) {
  ArtSubpath sub;
  sub.closed = true;
  const int n = curve.n;
  if (n <= 0) return sub;
  // The curve is a ring that stores no start: its first segment begins where its last one ends.
  sub.start = {curve.c[n - 1][2].x, curve.c[n - 1][2].y};
  for (int i = 0; i < n; ++i) {
    const potrace_dpoint_t* c = curve.c[i];
    // A corner is two straight lines meeting at c[1]; c[0] is not used for it.
    if (curve.tag[i] == POTRACE_CORNER) {
      sub.segments.push_back({false, {}, {}, {c[1].x, c[1].y}});
      sub.segments.push_back({false, {}, {}, {c[2].x, c[2].y}});
    } else {
      sub.segments.push_back({true, {c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}});
    }
  }
  return sub;
}

}  // namespace

LineArt TraceScan(const Image& scan, const ScanTraceOptions& options, const std::string& name) {
  const int w = scan.Width(), h = scan.Height();
  const int wordBits = int(8 * sizeof(potrace_word));
  // Words per row, rounded up: with 64-bit words a width of 70 takes 2.
  const int dy = (w + wordBits - 1) / wordBits;
  std::vector<potrace_word> map(std::size_t(dy) * std::size_t(std::max(h, 1)), 0);
  std::size_t dark = 0;
  for (int y = 0; y < h; ++y) {
    const Color* row = scan.Row(y);
    potrace_word* bits = map.data() + std::size_t(y) * dy;
    for (int x = 0; x < w; ++x) {
      const Color c = row[x];
      // Rec. 601 luma in integers: 0..255.
      const int luma = (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000;
      if (luma < options.threshold) {
        // The leftmost pixel is the highest bit of its word.
        bits[x / wordBits] |= potrace_word(1) << (wordBits - 1 - x % wordBits);
        ++dark;
      }
    }
  }
  if (dark == 0) throw Error::Drawing(name, DrawingFault::ScanAllLight);
  if (dark == std::size_t(w) * std::size_t(h))
    throw Error::Drawing(name, DrawingFault::ScanAllDark);

  potrace_bitmap_t bitmap{w, h, dy, map.data()};
  std::unique_ptr<potrace_param_t, ParamFree> param(potrace_param_default());
  if (!param) throw Error::Internal("the tracer could not start");
  param->turdsize = std::max(0, options.smallestSpeck);
  std::unique_ptr<potrace_state_t, StateFree> state(potrace_trace(param.get(), &bitmap));
  if (!state || state->status != POTRACE_STATUS_OK) throw Error::Internal("the tracer failed");

  LineArt art;
  art.width = w;
  art.height = h;
  // Every outer outline with the holes right inside it is one filled shape; shapes inside a
  // hole come later in the list and are drawn over it.
  for (potrace_path_t* p = state->plist; p != nullptr; p = p->next) {
    // Holes are reached through their outer outline's child list below, so they are passed over
    // here.
    if (p->sign != '+') continue;
    ArtShape shape;
    shape.fill = options.lineColor;
    shape.evenOdd = true;
    shape.subpaths.push_back(SubpathOf(p->curve));
    for (potrace_path_t* hole = p->childlist; hole != nullptr; hole = hole->sibling) {
      shape.subpaths.push_back(SubpathOf(hole->curve));
    }
    std::erase_if(shape.subpaths, [](const ArtSubpath& s) { return s.segments.empty(); });
    if (!shape.subpaths.empty()) art.shapes.push_back(std::move(shape));
  }
  // Dark pixels were found, but all were specks the tracer dropped.
  if (art.shapes.empty()) throw Error::Drawing(name, DrawingFault::ScanAllLight);
  return art;
}

}  // namespace pirukado
