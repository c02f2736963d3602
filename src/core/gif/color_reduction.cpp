#include "core/gif/color_reduction.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/common/error.h"
#include "core/gif/gif_writer.h"

namespace pirukado {

namespace {

void Count(ColorHistogram::Bin& bin, Color c) {
  bin.red += c & 7;
  bin.green += (c >> 8) & 3;
  bin.blue += (c >> 16) & 7;
  bin.count += 1;
}

void Uncount(ColorHistogram::Bin& bin, Color c) {
  bin.red -= c & 7;
  bin.green -= (c >> 8) & 3;
  bin.blue -= (c >> 16) & 7;
  bin.count -= 1;
}

// Halves go to the even neighbour, whatever rounding mode the FPU is left in.
int RoundHalfEven(long double x) {
  long double whole = std::floor(x);
  const long double fraction = x - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  if (whole < 0) return 0;
  if (whole > 255) return 255;
  return int(whole);
}

struct BoxEntry {
  int value[3];  // mean red, green, blue of the bin
  std::uint64_t count;
  std::uint32_t bin;
};

class PaletteCutter {
 public:
  PaletteCutter(std::vector<BoxEntry>& entries, std::vector<std::uint8_t>& indexOfEntry,
                Palette& palette, int depth)
      : entries_(entries), indexOf_(indexOfEntry), palette_(palette), depth_(depth) {}

  void Split(std::size_t lo, std::size_t hi, int depth) {
    if (lo >= hi) return;
    long double n = 0;
    long double sum[3] = {0, 0, 0};
    long double squares[3] = {0, 0, 0};
    for (std::size_t i = lo; i < hi; ++i) {
      const long double w = static_cast<long double>(entries_[i].count);
      n += w;
      for (int c = 0; c < 3; ++c) {
        const long double v = entries_[i].value[c];
        sum[c] += w * v;
        squares[c] += w * v * v;
      }
    }
    long double mean[3], variance[3];
    for (int c = 0; c < 3; ++c) {
      mean[c] = sum[c] / n;
      variance[c] = squares[c] / n - mean[c] * mean[c];
    }
    if (depth == depth_) {
      const int index = palette_.PaletteColorCount++;
      palette_.Colors[std::size_t(index)] =
          RGB(std::uint8_t(RoundHalfEven(mean[0])), std::uint8_t(RoundHalfEven(mean[1])),
              std::uint8_t(RoundHalfEven(mean[2])));
      for (std::size_t i = lo; i < hi; ++i) indexOf_[i] = std::uint8_t(index);
      return;
    }
    // Green weighs most and blue least, as the eye does.
    const long double wr = 3 * variance[0], wg = 4 * variance[1], wb = 2 * variance[2];
    int channel;
    if (wr >= wg && wr >= wb) {
      channel = 0;
    } else if (wg >= wr && wg >= wb) {
      channel = 1;
    } else {
      channel = 2;
    }
    const long double m = mean[channel];
    std::size_t i = lo, j = hi;
    do {
      while (i < j && entries_[i].value[channel] <= m) ++i;
      while (i < j && entries_[j - 1].value[channel] > m) --j;
      if (i != j) std::swap(entries_[i], entries_[j - 1]);
    } while (i != j);
    Split(i, hi, depth + 1);
    Split(lo, i, depth + 1);
  }

 private:
  std::vector<BoxEntry>& entries_;
  std::vector<std::uint8_t>& indexOf_;
  Palette& palette_;
  int depth_;
};

}  // namespace

ColorHistogram::ColorHistogram() : bins_(kColorBinCount) {}

void ColorHistogram::AddToHistogram(const Image& picture) {
  Bin* const bins = bins_.data();
  for (const Color c : picture.Pixels()) Count(bins[ColorBin(c)], c);
}

void ColorHistogram::AddColor(Color c, std::uint64_t pixels) {
  Bin& bin = bins_[ColorBin(c)];
  bin.red += (c & 7) * pixels;
  bin.green += ((c >> 8) & 3) * pixels;
  bin.blue += ((c >> 16) & 7) * pixels;
  bin.count += pixels;
}

Palette ColorHistogram::BuildPalette(int depth) const {
  if (depth < 0 || depth > 8) {
    throw Error::Internal("palette depth must be 0 to 8, not " + std::to_string(depth));
  }
  // Mean colour of each occupied bin, the low-bit means truncated; ascending bin order.
  std::vector<BoxEntry> entries;
  for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount); ++b) {
    const Bin& bin = bins_[b];
    if (bin.count == 0) continue;
    entries.push_back(BoxEntry{
        {int(bin.red / bin.count + 8 * (b >> 11)), int(bin.green / bin.count + 4 * ((b >> 5) & 63)),
         int(bin.blue / bin.count + 8 * (b & 31))},
        bin.count,
        b});
  }
  Palette palette;
  std::vector<std::uint8_t> indexOf(entries.size(), 0);
  PaletteCutter(entries, indexOf, palette, depth).Split(0, entries.size(), 0);
  for (std::size_t i = 0; i < entries.size(); ++i) palette.BinToIndex[entries[i].bin] = indexOf[i];
  if (palette.PaletteColorCount == 0) palette.PaletteColorCount = 1;
  palette.GifColorBits = GifColorBitsFor(palette.PaletteColorCount);
  return palette;
}

SeriesCounter::SeriesCounter(ColorHistogram& target)
    : target_(target), latest_(kColorBinCount), since_(kColorBinCount, 0) {}

void SeriesCounter::Settle(std::uint32_t bin) {
  const std::uint64_t times = pictures_ - since_[bin];
  if (times != 0) {
    const ColorHistogram::Bin& now = latest_[bin];
    ColorHistogram::Bin& total = target_.bins_[bin];
    total.red += now.red * times;
    total.green += now.green * times;
    total.blue += now.blue * times;
    total.count += now.count * times;
  }
  since_[bin] = pictures_;
}

void SeriesCounter::Add(const Image& picture) {
  if (pictures_ == 0 || picture.Width() != previous_.Width() ||
      picture.Height() != previous_.Height()) {
    Finish();
    for (const Color c : picture.Pixels()) Count(latest_[ColorBin(c)], c);
    previous_ = picture;
    pictures_ = 1;
    return;
  }
  const std::size_t rowBytes = std::size_t(picture.Width()) * sizeof(Color);
  for (int y = 0; y < picture.Height(); ++y) {
    const Color* now = picture.Row(y);
    Color* before = previous_.Row(y);
    if (std::memcmp(now, before, rowBytes) == 0) continue;
    for (int x = 0; x < picture.Width(); ++x) {
      if (now[x] == before[x]) continue;
      const std::uint32_t oldBin = ColorBin(before[x]);
      const std::uint32_t newBin = ColorBin(now[x]);
      Settle(oldBin);
      Settle(newBin);
      Uncount(latest_[oldBin], before[x]);
      Count(latest_[newBin], now[x]);
      before[x] = now[x];
    }
  }
  ++pictures_;
}

void SeriesCounter::Finish() {
  if (pictures_ != 0) {
    for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount); ++b) Settle(b);
  }
  latest_.assign(latest_.size(), ColorHistogram::Bin{});
  since_.assign(since_.size(), 0);
  pictures_ = 0;
}

void MapRowToPalette(const Color* source, int count, const Palette& palette, std::uint8_t* out) {
  const std::uint8_t* const map = palette.BinToIndex.data();
  for (int x = 0; x < count; ++x) out[x] = map[ColorBin(source[x])];
}

IndexedImage MapToPalette(const Image& picture, const Palette& palette) {
  IndexedImage out(picture.Width(), picture.Height());
  for (int i = 0; i < palette.PaletteColorCount; ++i) {
    out.SetPaletteColor(i, palette.Colors[std::size_t(i)]);
  }
  out.SetPaletteSize(palette.PaletteColorCount);
  for (int y = 0; y < picture.Height(); ++y) {
    MapRowToPalette(picture.Row(y), picture.Width(), palette, out.Row(y));
  }
  return out;
}

}  // namespace pirukado
