#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/gif/color_reduction.h"
#include "core/picture/image.h"

namespace pirukado {

// The exact colours of a series of pictures and how many pixels each covers, summed over
// the pictures, counted the way SeriesCounter counts bins: the first picture run by run,
// every later one by its changed pixels. Beyond `maxColors` distinct colours new ones are
// no longer told apart (the bins still count them): a photograph can hold millions, and
// which of them a palette keeps is decided by those that cover many pixels.
class ExactColorCounter {
 public:
  static constexpr std::size_t kDefaultMaxColors = std::size_t(1) << 18;
  explicit ExactColorCounter(std::size_t maxColors = kDefaultMaxColors);

  // The first picture of a series: counts start afresh.
  void StartSeries();
  // A picture is being added.
  void BeginPicture();
  // Counts n more pixels of the colour in the picture being added.
  void AddRun(Color c, std::uint64_t n);
  // A pixel of the picture being added changed from `before` to `now`.
  void Change(Color before, Color now);
  // The picture being added is complete; the next one starts.
  void EndPicture();
  // Counts pixels of a colour outside the pictures (a picture filled with it).
  void AddPixels(Color c, std::uint64_t n);
  // Brings every total up to date.
  void Finish();

  struct Counted {
    Color color;
    std::uint64_t pixels;  // over all pictures
  };
  // Every colour told apart with its total, in no particular order (after Finish).
  std::vector<Counted> Colors() const;
  // Whether some colours could not be told apart (more than maxColors).
  bool Overflowed() const { return overflowed_; }
  // The colours the last picture brought in: those its changed pixels took (for the first
  // picture, all its colours), each once; colours not told apart are left out.
  const std::vector<Color>& Brought() const { return brought_; }

 private:
  struct Entry {
    std::uint32_t key;    // the colour, or kEmpty
    std::uint32_t since;  // picture from which `latest` holds
    std::uint32_t broughtIn;
    std::uint64_t latest;  // pixels in the picture being added
    std::uint64_t total;   // pixels in the pictures before `since`
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  Entry* Find(Color c);
  Entry* FindOrAdd(Color c);
  void Settle(Entry& e);
  void Grow();
  void Bring(Entry& e);

  std::size_t maxColors_;
  std::vector<Entry> table_;
  std::size_t used_ = 0;
  std::uint32_t pictures_ = 0;
  bool overflowed_ = false;
  std::vector<Color> brought_;
};

// The palette of the exact colours. When the counted colours (with `extra`, colours that
// must be told apart too) are 256 or fewer, every one gets its own entry, most pixels
// first, and the palette maps each exactly. Otherwise it keeps the colours that matter
// exactly, the drawn ones (`drawn`) first and then those covering the most pixels, 128 in
// all, and cuts the rest of the histogram into at most 128 entries as the cut palette does.
// `histogram` holds the same pictures counted by bin.
Palette BuildExactPalette(const ColorHistogram& histogram, const ExactColorCounter& counter,
                          std::span<const Color> drawn);

}  // namespace pirukado
