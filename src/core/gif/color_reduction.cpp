/*
 * Reduces true-colour pictures to GIF palettes of at most 256 colours. Pixels are gathered in
 * 16-bit colour bins, each with a count and the sums of the bits its number drops; BuildPalette
 * makes an entry of each occupied bin, cuts the entries recursively into boxes and gives each box
 * one colour. SeriesCounter fills the same histogram for a run of similar pictures by following
 * the pixels that change, and must be finished before the palette is built. The mapping functions
 * then turn pixels into palette indices.
 */
#include "core/gif/color_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/common/error.h"
#include "core/gif/exact_colors.h"
#include "core/gif/gif_writer.h"

namespace pirukado {

namespace {

// Sums only the low bits that the bin number drops. A red of 205 is 8 * 25 + 5: it falls in red
// step 25 and adds 5 here, and BuildPalette joins the two parts again.
void Count(ColorHistogram::Bin& bin, Color c) {
  bin.red += c & 7;
  bin.green += (c >> 8) & 3;
  bin.blue += (c >> 16) & 7;
  bin.count += 1;
}

void CountRun(ColorHistogram::Bin& bin, Color c, std::uint64_t n) {
  bin.red += (c & 7) * n;
  bin.green += ((c >> 8) & 3) * n;
  bin.blue += ((c >> 16) & 7) * n;
  bin.count += n;
}

void Uncount(ColorHistogram::Bin& bin, Color c) {
  bin.red -= c & 7;
  bin.green -= (c >> 8) & 3;
  bin.blue -= (c >> 16) & 7;
  bin.count -= 1;
}

// Halves go to the even neighbour, whatever rounding mode the FPU is left in.
int RoundHalfEven(long double x) {
  // 2.5 becomes 2 and 3.5 becomes 4; the result is held to 0..255.
  long double whole = std::floor(x);
  const long double fraction = x - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  if (whole < 0) return 0;
  if (whole > 255) return 255;
  return int(whole);
}

// The bin number travels with the entry because Split reorders entries, and BuildPalette must
// still know which bin each came from.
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

  // Cuts the entries [lo, hi) in two at each level down to depth_, where the rest becomes one
  // colour. An empty half returns without taking an index, so there may be fewer than 2^depth_
  // colours. It also keeps n above zero, as every entry counts at least one pixel.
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
      // The mean of the squares less the square of the mean. Value 10 counted three times and 50
      // once give mean 20 and variance 700 - 400 = 300.
      variance[c] = squares[c] / n - mean[c] * mean[c];
    }
    if (depth == depth_) {
      const int index = palette_.colorCount++;
      palette_.colors[std::size_t(index)] =
          RGB(std::uint8_t(RoundHalfEven(mean[0])), std::uint8_t(RoundHalfEven(mean[1])),
              std::uint8_t(RoundHalfEven(mean[2])));
      // No later cut reorders this range, so position i still means the same entry when
      // BuildPalette reads the indices.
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
    // Partitions in place around the mean: with 10, 10, 10 and 50 the mean 20 sends the tens to
    // the front and 50 to the back. Entries that all equal the mean stay in front and leave the
    // upper half empty.
    const long double m = mean[channel];
    std::size_t i = lo, j = hi;
    do {
      while (i < j && entries_[i].value[channel] <= m) ++i;
      while (i < j && entries_[j - 1].value[channel] > m) --j;
      if (i != j) std::swap(entries_[i], entries_[j - 1]);
    } while (i != j);
    // The upper half goes first, so its colours get the lower palette indices; swapping the two
    // calls would renumber the palette.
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

// Undoes AddColor for the same arguments. The pixels must have been counted before, or the bin's
// sums and count no longer describe real pixels.
void ColorHistogram::RemoveColor(Color c, std::uint64_t pixels) {
  Bin& bin = bins_[ColorBin(c)];
  bin.red -= (c & 7) * pixels;
  bin.green -= ((c >> 8) & 3) * pixels;
  bin.blue -= ((c >> 16) & 7) * pixels;
  bin.count -= pixels;
}

// Depth 0 gives one colour, the mean of everything; depth 8 gives up to 256, as many as a one-byte
// index can tell apart.
Palette ColorHistogram::BuildPalette(int depth) const {
  if (depth < 0 || depth > 8) {
    throw Error::Internal("palette depth must be 0 to 8, not " + std::to_string(depth));
  }
  // Mean colour of each occupied bin, the low-bit means truncated; ascending bin order.
  std::vector<BoxEntry> entries;
  for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount); ++b) {
    const Bin& bin = bins_[b];
    // Skipping empty bins avoids a division by zero; their slots in binToIndex keep their initial
    // value.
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
  for (std::size_t i = 0; i < entries.size(); ++i) palette.binToIndex[entries[i].bin] = indexOf[i];
  // An empty histogram yields no box, but the palette still gets one entry.
  if (palette.colorCount == 0) palette.colorCount = 1;
  palette.colorBits = GifColorBitsFor(palette.colorCount);
  return palette;
}

SeriesCounter::SeriesCounter(ColorHistogram& target, const Image* base)
    : target_(target),
      base_(base),
      latest_(kColorBinCount),
      since_(kColorBinCount, 0),
      broughtIn_(kColorBinCount, 0) {}

// Adds the bin's present contents once for each picture since it was last settled. If since_ is 2
// and pictures_ is 7, a bin of 100 pixels adds 500.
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

// With `changed`, the picture must equal the one before it outside that rectangle, and the first
// of a series must equal a fitting base there; differences outside it go unnoticed.
void SeriesCounter::Add(const Image& picture, const Rect* changed) {
  brought_.clear();
  if (exact_) exact_->BeginPicture();
  const int w = picture.Width();
  const int h = picture.Height();
  const Rect whole{0, 0, w - 1, h - 1};
  auto from = [](const Image& source) {
    return [&source](int y, int x0, int x1, Color* out) {
      std::copy(source.Row(y) + x0, source.Row(y) + x1, out);
    };
  };
  const bool baseFits = base_ != nullptr && base_->Width() == w && base_->Height() == h;
  if (pictures_ == 0 || w != lastWidth_ || h != lastHeight_) {
    // A change of size ends the running series, so its totals reach the target before the counts
    // start again.
    Finish();
    if (exact_) exact_->StartSeries();
    // Runs of one colour are counted at once: a background is mostly runs.
    for (int y = 0; y < h; ++y) {
      const Color* row = picture.Row(y);
      for (int x = 0; x < w;) {
        const Color c = row[x];
        int end = x + 1;
        while (end < w && row[end] == c) ++end;
        const std::uint32_t bin = ColorBin(c);
        CountRun(latest_[bin], c, std::uint64_t(end - x));
        if (exact_) exact_->AddRun(c, std::uint64_t(end - x));
        if (broughtIn_[bin] != 1) {
          broughtIn_[bin] = 1;
          brought_.push_back(bin);
        }
        x = end;
      }
    }
    previous_.Reset(w, h);
    previous_.Cover(baseFits && changed ? *changed : whole, from(picture));
    lastWidth_ = w;
    lastHeight_ = h;
    pictures_ = 1;
    if (exact_) exact_->EndPicture();
    return;
  }
  const Rect box = changed ? *changed : whole;
  // Outside the copy the last picture is the base (without one the copy is whole).
  if (baseFits) previous_.Cover(box, from(*base_));
  const int x0 = std::max(box.left, 0), x1 = std::min(box.right, whole.right);
  const int y0 = std::max(box.top, 0), y1 = std::min(box.bottom, whole.bottom);
  // A rectangle wholly beside the picture gives 0; the subtraction would otherwise wrap to a huge
  // size.
  const std::size_t spanBytes = x0 <= x1 ? std::size_t(x1 - x0 + 1) * sizeof(Color) : 0;
  for (int y = y0; y <= y1 && spanBytes > 0; ++y) {
    const Color* now = picture.Row(y) + x0;
    Color* before = previous_.At(x0, y);
    if (std::memcmp(now, before, spanBytes) == 0) continue;
    for (int x = 0; x <= x1 - x0; ++x) {
      if (now[x] == before[x]) continue;
      const std::uint32_t oldBin = ColorBin(before[x]);
      const std::uint32_t newBin = ColorBin(now[x]);
      // Both bins are settled before their counts change, since the old counts hold for the
      // pictures already added. A second call for the same bin in this picture adds nothing.
      Settle(oldBin);
      Settle(newBin);
      Uncount(latest_[oldBin], before[x]);
      Count(latest_[newBin], now[x]);
      if (exact_) exact_->Change(before[x], now[x]);
      // The copy has to follow, because the next picture is compared with this one.
      before[x] = now[x];
      if (broughtIn_[newBin] != pictures_ + 1) {
        broughtIn_[newBin] = pictures_ + 1;
        brought_.push_back(newBin);
      }
    }
  }
  // Raised only after the loop, so that Settle does not count this picture with the old contents.
  ++pictures_;
  if (exact_) exact_->EndPicture();
}

// Settles the bins that have not changed lately; until then the target lacks their share. A second
// call in a row adds nothing, and the next Add starts a new series.
void SeriesCounter::Finish() {
  if (pictures_ != 0) {
    for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount); ++b) Settle(b);
  }
  latest_.assign(latest_.size(), ColorHistogram::Bin{});
  since_.assign(since_.size(), 0);
  pictures_ = 0;
}

void MapRowToPalette(const Color* source, int count, const Palette& palette, std::uint8_t* out) {
  // An exact palette is asked for the colour itself, since colours sharing a bin, such as reds 200
  // and 205, may have separate entries.
  if (palette.exact) {
    for (int x = 0; x < count;) {
      const Color c = source[x];
      const std::uint8_t index = palette.IndexOf(c);
      out[x++] = index;
      while (x < count && source[x] == c) out[x++] = index;
    }
    return;
  }
  const std::uint8_t* const map = palette.binToIndex.data();
  // Runs of one colour are looked up once.
  for (int x = 0; x < count;) {
    const Color c = source[x];
    const std::uint8_t index = map[ColorBin(c)];
    out[x++] = index;
    while (x < count && source[x] == c) out[x++] = index;
  }
}

IndexedImage MapToPalette(const Image& picture, const Palette& palette) {
  IndexedImage out(picture.Width(), picture.Height());
  for (int i = 0; i < palette.colorCount; ++i) {
    out.SetPaletteColor(i, palette.colors[std::size_t(i)]);
  }
  out.SetPaletteSize(palette.colorCount);
  for (int y = 0; y < picture.Height(); ++y) {
    MapRowToPalette(picture.Row(y), picture.Width(), palette, out.Row(y));
  }
  return out;
}

}  // namespace pirukado
