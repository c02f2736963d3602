/*
 * Counts how many pixels each exact colour covers over a series of pictures, then turns those
 * counts into a GIF palette. The counter is an open-addressing hash table whose entries hold a
 * colour's count in the current picture and a total that is brought up to date only when the
 * colour changes. Calls run StartSeries, then BeginPicture, AddRun or Change, and EndPicture for
 * each picture, with pictures_ as the shared clock. BuildExactPalette ranks the counted colours,
 * keeps the leading ones as entries of their own and cuts what remains of the bin histogram into
 * the other entries.
 */
#include "core/gif/exact_colors.h"

#include <algorithm>
#include <unordered_set>

#include "core/gif/gif_writer.h"

namespace pirukado {

namespace {

// Together with the 2^7 entries of the rest this makes at most 256, so an index still fits one
// byte.
constexpr std::size_t kKeptWhenMore = 128;  // colours kept exactly when there are too many
constexpr int kRestDepth = 7;               // the rest is cut into at most 2^7 entries

// Masking replaces a modulo, so the table size must stay a power of two: it starts at 1024 and
// only doubles.
std::size_t SlotOf(Color c, std::size_t mask) {
  return std::size_t((c * 0x9E3779B1u) >> 8) & mask;
}

}  // namespace

ExactColorCounter::ExactColorCounter(std::size_t maxColors)
    : maxColors_(std::max<std::size_t>(maxColors, 1)) {
  table_.assign(1024, Entry{kEmpty, 0, 0, 0, 0});
}

ExactColorCounter::Entry* ExactColorCounter::Find(Color c) {
  const std::uint32_t key = c & 0xFFFFFFu;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
    Entry& e = table_[i];
    if (e.key == key) return &e;
    if (e.key == kEmpty) return nullptr;
  }
}

// The returned pointer holds only until the next call that may grow the table. Because used_ never
// goes down, a colour refused once at the limit is refused from then on, so no colour ends up with
// a partial count.
ExactColorCounter::Entry* ExactColorCounter::FindOrAdd(Color c) {
  const std::uint32_t key = c & 0xFFFFFFu;
  for (;;) {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
      Entry& e = table_[i];
      if (e.key == key) return &e;
      if (e.key != kEmpty) continue;
      if (used_ >= maxColors_) {
        overflowed_ = true;
        return nullptr;
      }
      // At most half the slots are filled, so a probe always meets an empty one and ends. In a
      // table of 1024 the 513th colour triggers the growth.
      if (2 * (used_ + 1) > table_.size()) break;  // grow first, then look again
      e = Entry{key, pictures_, 0, 0, 0};
      ++used_;
      return &e;
    }
    Grow();
  }
}

void ExactColorCounter::Grow() {
  std::vector<Entry> old(table_.size() * 2, Entry{kEmpty, 0, 0, 0, 0});
  old.swap(table_);
  const std::size_t mask = table_.size() - 1;
  // The slot depends on the mask, so entries are placed anew; keys are unique, so only an empty
  // slot is sought.
  for (const Entry& e : old) {
    if (e.key == kEmpty) continue;
    std::size_t i = SlotOf(e.key, mask);
    while (table_[i].key != kEmpty) i = (i + 1) & mask;
    table_[i] = e;
  }
}

// Must run before `latest` changes. A colour with 10 pixels since picture 0 that changes in
// picture 3 adds 10 * 3 = 30, for pictures 0 to 2.
void ExactColorCounter::Settle(Entry& e) {
  e.total += e.latest * (pictures_ - e.since);
  e.since = pictures_;
}

void ExactColorCounter::Bring(Entry& e) {
  // The plus 1 leaves 0 free to mean never brought in, even during picture 0.
  if (e.broughtIn != pictures_ + 1) {
    e.broughtIn = pictures_ + 1;
    brought_.push_back(e.key);
  }
}

void ExactColorCounter::StartSeries() {
  // Settles against the old picture number before it returns to 0; the totals stay, so several
  // series add up.
  Finish();
  for (Entry& e : table_) {
    if (e.key == kEmpty) continue;
    e.latest = 0;
    e.since = 0;
    e.broughtIn = 0;
  }
  pictures_ = 0;
}

void ExactColorCounter::AddRun(Color c, std::uint64_t n) {
  if (Entry* e = FindOrAdd(c)) {
    Settle(*e);
    e->latest += n;
    Bring(*e);
  }
}

void ExactColorCounter::Change(Color before, Color now) {
  // A colour that was refused at the limit has no entry, so there is nothing to take back.
  if (Entry* e = Find(before)) {
    Settle(*e);
    e->latest -= 1;
  }
  if (Entry* e = FindOrAdd(now)) {
    Settle(*e);
    e->latest += 1;
    Bring(*e);
  }
}

void ExactColorCounter::BeginPicture() {
  brought_.clear();
}

void ExactColorCounter::EndPicture() {
  ++pictures_;
}

void ExactColorCounter::AddPixels(Color c, std::uint64_t n) {
  if (Entry* e = FindOrAdd(c)) e->total += n;
}

void ExactColorCounter::Finish() {
  for (Entry& e : table_) {
    if (e.key != kEmpty) Settle(e);
  }
}

std::vector<ExactColorCounter::Counted> ExactColorCounter::Colors() const {
  std::vector<Counted> out;
  out.reserve(used_);
  for (const Entry& e : table_) {
    // Adds the pictures not yet settled without touching the entry.
    const std::uint64_t pixels = e.total + e.latest * (pictures_ - e.since);
    if (e.key != kEmpty && pixels != 0) out.push_back({e.key, pixels});
  }
  return out;
}

Palette BuildExactPalette(const ColorHistogram& histogram, const ExactColorCounter& counter,
                          std::span<const Color> drawn) {
  std::vector<ExactColorCounter::Counted> colors = counter.Colors();
  const std::unordered_set<Color> drawnSet(drawn.begin(), drawn.end());
  // The drawn colours first, then the most pixels; ties in colour order, so that the same
  // animation always gets the same palette.
  std::sort(colors.begin(), colors.end(), [&](const auto& a, const auto& b) {
    const bool da = drawnSet.count(a.color) != 0, db = drawnSet.count(b.color) != 0;
    if (da != db) return da;
    if (a.pixels != b.pixels) return a.pixels > b.pixels;
    return a.color < b.color;
  });
  const bool all = !counter.Overflowed() && colors.size() <= 256;
  if (all) {
    // Every colour kept: most pixels first, the drawn ones no longer ahead.
    std::sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) {
      if (a.pixels != b.pixels) return a.pixels > b.pixels;
      return a.color < b.color;
    });
  }
  const std::size_t keptCount = all ? colors.size() : std::min(colors.size(), kKeptWhenMore);

  // What the kept colours leave of the histogram is cut as the cut palette is.
  ColorHistogram rest = histogram;
  // The histogram must hold the same pixels as the counter; then nothing is left once all colours
  // are kept.
  for (std::size_t i = 0; i < keptCount; ++i) rest.RemoveColor(colors[i].color, colors[i].pixels);
  Palette restPalette;
  bool restCounted = false;
  for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount) && !restCounted; ++b) {
    restCounted = rest.BinAt(b).count != 0;
  }
  // Skipped for an empty rest, which would otherwise spend an entry on black.
  if (restCounted) restPalette = rest.BuildPalette(kRestDepth);

  Palette palette;
  const int restCount = restCounted ? restPalette.colorCount : 0;
  palette.colorCount = std::max<int>(1, int(keptCount) + restCount);
  for (std::size_t i = 0; i < keptCount; ++i) palette.colors[i] = colors[i].color;
  for (int i = 0; i < restCount; ++i) {
    palette.colors[keptCount + std::size_t(i)] = restPalette.colors[std::size_t(i)];
  }
  palette.colorBits = GifColorBitsFor(palette.colorCount);

  // A bin takes the entry of the rest there; a bin of one kept colour alone, that colour's.
  // A bin where a kept colour meets another colour is looked up colour by colour.
  std::vector<int> keptInBin(kColorBinCount, -1);
  auto lookup = std::make_shared<ExactLookup>();
  bool anyShared = false;
  for (std::uint32_t b = 0; b < std::uint32_t(kColorBinCount); ++b) {
    if (restCounted && rest.BinAt(b).count != 0) {
      palette.binToIndex[b] = std::uint8_t(keptCount + restPalette.binToIndex[b]);
    }
  }
  for (std::size_t i = 0; i < keptCount; ++i) {
    const std::uint32_t bin = ColorBin(colors[i].color);
    const bool restThere = restCounted && rest.BinAt(bin).count != 0;
    // Black and 0x010101 both fall into bin 0: the first claims the bin, the second marks it
    // shared. Where the rest has pixels, binToIndex keeps the rest's entry as the fallback for
    // colours not kept.
    if (keptInBin[bin] >= 0 || restThere) {
      lookup->sharedBin[bin] = 1;
      anyShared = true;
    }
    if (keptInBin[bin] < 0 && !restThere) palette.binToIndex[bin] = std::uint8_t(i);
    if (keptInBin[bin] < 0) keptInBin[bin] = int(i);
  }
  if (anyShared) {
    std::size_t size = 16;
    while (size < 4 * keptCount) size *= 2;
    lookup->keys.assign(size, ExactLookup::kNoKey);
    lookup->indices.assign(size, 0);
    // A second pass, since a bin may become shared only after its first kept colour was handled.
    // Slots must be probed just as ExactLookup::IndexOf does, and a table at most a quarter full
    // (512 slots for 128 colours) leaves the empty slots that end its search.
    for (std::size_t i = 0; i < keptCount; ++i) {
      const Color c = colors[i].color;
      if (lookup->sharedBin[ColorBin(c)] == 0) continue;
      std::size_t slot = (ExactLookup::Slot(c) >> 16) & (size - 1);
      while (lookup->keys[slot] != ExactLookup::kNoKey) slot = (slot + 1) & (size - 1);
      lookup->keys[slot] = c;
      lookup->indices[slot] = std::uint8_t(i);
    }
    palette.exact = std::move(lookup);
  }
  return palette;
}

}  // namespace pirukado
