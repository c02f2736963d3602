#include "core/picture/contour.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pirukado {

namespace {

// Columns filtered together: rows of a band stay in cache while progress is still reported
// column by column.
constexpr int kBandColumns = 64;

// V = R + 256 G + 65536 B, which is the 0x00BBGGRR colour value itself.
inline double ValueOf(Color c) {
  return double(c & 0xFFFFFFu);
}

}  // namespace

int ClampToByte(double r) {
  if (r >= 255.0) return 255;
  if (r < 0.0) return 0;
  const double whole = std::floor(r);
  const double fraction = r - whole;  // exact: r lies in [0, 255)
  int n = int(whole);
  if (fraction > 0.5 || (fraction == 0.5 && (n % 2) != 0)) ++n;
  return n;
}

Image ExtractMaskContours(const Image& source, bool grey, const ContourProgress& progress) {
  Image out = source;
  const int width = source.Width();
  const int height = source.Height();
  if (width < 3 || height < 3) return out;
  const double base = grey ? kContourBaseGrey : kContourBaseWhite;
  const double gain = kContourGain;

  for (int band = 1; band <= width - 2; band += kBandColumns) {
    const int bandEnd = std::min(band + kBandColumns, width - 1);
    for (int y = 1; y <= height - 2; ++y) {
      const Color* above = source.Row(y - 1);
      const Color* row = source.Row(y);
      const Color* below = source.Row(y + 1);
      Color* dst = out.Row(y);
      for (int x = band; x < bandEnd; ++x) {
        const double centre = ValueOf(row[x]);
        // The corner weights are 0; all terms are whole numbers below 2^27, so the sum is
        // exact whatever the order.
        const double sum = 4.0 * centre - ValueOf(above[x]) - ValueOf(row[x - 1]) -
                           ValueOf(row[x + 1]) - ValueOf(below[x]);
        const double ratio = centre != 0.0 ? sum / centre : 0.0;
        // Multiply, then add, each rounded on its own (the file is built without
        // floating-point contraction).
        const double scaled = gain * ratio;
        const int level = ClampToByte(base + scaled);
        dst[x] = RGB(std::uint8_t(level), std::uint8_t(level), std::uint8_t(level));
      }
    }
    if (progress) {
      for (int x = band; x < bandEnd; ++x) progress(x, width - 1);
    }
  }
  return out;
}

bool ExtractMaskContours(Document& doc, bool grey, const ContourProgress& progress) {
  if (!doc.mask) return false;
  Image filtered = ExtractMaskContours(*doc.mask, grey, progress);
  doc.maskUndo = std::move(*doc.mask);
  doc.mask = std::move(filtered);
  return true;
}

void UndoMask(Document& doc) {
  if (!doc.mask) return;
  if (!doc.maskUndo) {
    doc.maskUndo = doc.mask;
    return;
  }
  std::swap(*doc.mask, *doc.maskUndo);
}

}  // namespace pirukado
