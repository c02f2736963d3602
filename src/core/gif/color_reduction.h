#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/gif/region_copy.h"
#include "core/picture/image.h"

namespace pirukado {

class ExactColorCounter;

// The histogram bin of a colour: its top 5 red, 6 green and 5 blue bits,
// (r >> 3) * 2048 + (g >> 2) * 32 + (b >> 3).
constexpr std::uint32_t ColorBin(Color c) {
  return ((c & 0xF8u) << 8) | ((c >> 5) & 0x7E0u) | ((c >> 19) & 0x1Fu);
}

constexpr int kColorBinCount = 65536;

// Colours a palette tells apart inside one bin: where a bin holds a colour kept exactly
// beside other colours, its colours are looked up one by one.
struct ExactLookup {
  std::vector<std::uint8_t> sharedBin = std::vector<std::uint8_t>(65536, 0);
  std::vector<std::uint32_t> keys;  // open addressing; kNoKey where empty
  std::vector<std::uint8_t> indices;
  static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;

  static std::uint32_t Slot(Color c) { return (c & 0xFFFFFFu) * 0x9E3779B1u; }
  // The entry of a colour of a shared bin: its own when kept, else the bin's.
  std::uint8_t IndexOf(Color c, std::uint8_t binIndex) const {
    const std::uint32_t key = c & 0xFFFFFFu;
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = (Slot(c) >> 16) & mask;; i = (i + 1) & mask) {
      if (keys[i] == key) return indices[i];
      if (keys[i] == kNoKey) return binIndex;
    }
  }
};

// A palette cut out of a histogram, shared by every frame of one GIF.
struct Palette {
  std::array<Color, 256> colors{};  // entries past colorCount stay black
  int colorCount = 0;
  int colorBits = 3;
  std::vector<std::uint8_t> binToIndex = std::vector<std::uint8_t>(kColorBinCount, 0);
  // Set when some bins hold colours of different entries (the exact colours).
  std::shared_ptr<const ExactLookup> exact;

  std::uint8_t IndexOf(Color c) const {
    const std::uint32_t bin = ColorBin(c);
    if (exact && exact->sharedBin[bin] != 0) return exact->IndexOf(c, binToIndex[bin]);
    return binToIndex[bin];
  }
};

// Colour statistics of the pictures of one build: per bin the sums of the low bits the bin
// leaves out (r & 7, g & 3, b & 7) and the pixel count. The sums are 64-bit: a white bin
// collecting a large background over 500 frames passes the 32-bit range.
// Construction allocates and clears the tables; destruction releases them.
class ColorHistogram {
 public:
  ColorHistogram();

  // Counts every pixel of the picture into its bin.
  void AddToHistogram(const Image& picture);
  // Counts `pixels` pixels of one colour, as a picture filled with it would.
  void AddColor(Color c, std::uint64_t pixels);
  // Takes back what AddColor counted.
  void RemoveColor(Color c, std::uint64_t pixels);

  // Cuts a palette of at most 2^depth colours (depth 0..8) by recursive weighted-mean
  // splits, statistics in extended precision, entries rounded half to even. An empty
  // histogram gives the one entry black.
  Palette BuildPalette(int depth) const;

  struct Bin {
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    std::uint64_t count = 0;
  };
  const Bin& BinAt(std::uint32_t bin) const { return bins_[bin]; }

 private:
  friend class SeriesCounter;
  std::vector<Bin> bins_;
};

// Counts a series of pictures of one size that differ little from each picture to the next,
// with the same result as AddToHistogram on each, at the cost of the pixels that changed:
// each bin's count in the latest picture is kept, and its total is brought up to date
// only when the bin changes. Finish() hands the totals to the histogram.
//
// A caller that knows where a picture can differ from the one added before passes that box
// as `changed`, and only the pixels inside it are compared. With a base picture set, the
// box of the first picture says where it differs from the base, and the counter keeps a
// copy of only the part of the pictures that ever changed.
class SeriesCounter {
 public:
  explicit SeriesCounter(ColorHistogram& target, const Image* base = nullptr);
  // Also counts the exact colours of the same pictures, at the same pixels.
  void SetExact(ExactColorCounter* exact) { exact_ = exact; }

  void Add(const Image& picture, const Rect* changed = nullptr);
  void Finish();
  // The bins whose colours the last picture added brought in: colours its changed pixels
  // took (for the first picture, all its colours).
  const std::vector<std::uint32_t>& Brought() const { return brought_; }

 private:
  void Settle(std::uint32_t bin);

  ColorHistogram& target_;
  const Image* base_;
  ExactColorCounter* exact_ = nullptr;
  std::vector<ColorHistogram::Bin> latest_;
  std::vector<std::uint32_t> since_;  // picture number from which latest_[bin] holds
  std::vector<std::uint32_t> brought_;
  std::vector<std::uint32_t> broughtIn_;  // the picture that last brought the bin, plus 1
  std::uint32_t pictures_ = 0;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  RegionCopy<Color> previous_;
};

// An 8-bit picture over the palette: every pixel takes the index of its colour's bin (a
// colour whose bin was never counted takes 0).
IndexedImage MapToPalette(const Image& picture, const Palette& palette);
void MapRowToPalette(const Color* source, int count, const Palette& palette, std::uint8_t* out);

}  // namespace pirukado
