#include "giftest/halftone.h"

#include <cstring>

namespace pirukado {

namespace {

constexpr int kRedLevels[] = {0, 51, 102, 153, 204, 255};
constexpr int kGreenLevels[] = {0, 43, 85, 128, 171, 214, 255};
constexpr int kBlueLevels[] = {0, 64, 128, 192, 255};
// Where each level starts; below the first entry the level is 0.
constexpr int kRedFrom[] = {26, 77, 128, 179, 231};
constexpr int kGreenFrom[] = {22, 64, 107, 150, 193, 234};
constexpr int kBlueFrom[] = {32, 96, 160, 224};

// Corrected values stay within a few dozen of 0..255 because the error weights add up to
// less than one; the tables cover a generous margin and clamp beyond it.
constexpr int kOffset = 512;
constexpr int kSpan = 1536;

struct LevelTable {
  std::uint8_t level[kSpan];
  std::int16_t value[kSpan];
};

template <std::size_t N, std::size_t M>
LevelTable MakeTable(const int (&levels)[N], const int (&from)[M]) {
  static_assert(N == M + 1);
  LevelTable t{};
  for (int i = 0; i < kSpan; ++i) {
    const int v = i - kOffset;
    int level = 0;
    while (level < int(M) && v >= from[level]) ++level;
    t.level[i] = std::uint8_t(level);
    t.value[i] = std::int16_t(levels[level]);
  }
  return t;
}

struct Tables {
  LevelTable red = MakeTable(kRedLevels, kRedFrom);
  LevelTable green = MakeTable(kGreenLevels, kGreenFrom);
  LevelTable blue = MakeTable(kBlueLevels, kBlueFrom);
};

const Tables& LevelTables() {
  static const Tables tables;
  return tables;
}

inline int Slot(int adjusted) {
  const int i = adjusted + kOffset;
  return i < 0 ? 0 : (i >= kSpan ? kSpan - 1 : i);
}

std::array<Color, 256> MakePalette() {
  std::array<Color, 256> p{};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 7; ++j) {
      for (int k = 0; k < 5; ++k) {
        p[std::size_t(35 * i + 5 * j + k)] =
            RGB(std::uint8_t(kRedLevels[i]), std::uint8_t(kGreenLevels[j]),
                std::uint8_t(kBlueLevels[k]));
      }
    }
  }
  p[210] = RGB(128, 0, 0);
  p[211] = RGB(128, 128, 0);
  p[212] = RGB(128, 0, 128);
  p[213] = RGB(192, 192, 192);
  p[214] = RGB(128, 128, 128);
  return p;
}

}  // namespace

const std::array<Color, 256>& HalftonePalette() {
  static const std::array<Color, 256> palette = MakePalette();
  return palette;
}

void HalftoneConverter::ConvertRow(int y, std::int16_t* out) {
  const Tables& t = LevelTables();
  const int w = input_.Width();
  const int h = input_.Height();
  const Color* src = input_.Row(y);
  std::uint8_t* dst = result_.Row(y);
  // The row processed before this one is the row below it.
  const std::int16_t* before =
      y + 1 < h ? errors_.data() + std::size_t(y + 1) * std::size_t(w) * 3 : nullptr;
  const bool leftToRight = ((h - 1 - y) & 1) == 0;
  const int step = leftToRight ? 1 : -1;
  int x = leftToRight ? 0 : w - 1;
  int e1r = 0, e1g = 0, e1b = 0;
  for (int n = 0; n < w; ++n, x += step) {
    int e2r = 0, e2g = 0, e2b = 0, e3r = 0, e3g = 0, e3b = 0;
    if (before) {
      const std::int16_t* e2 = before + 3 * x;
      e2r = e2[0];
      e2g = e2[1];
      e2b = e2[2];
      const int back = x - step;
      if (back >= 0 && back < w) {
        const std::int16_t* e3 = before + 3 * back;
        e3r = e3[0];
        e3g = e3[1];
        e3b = e3[2];
      }
    }
    const Color c = src[x];
    const int r = int(c & 0xFF) - (12 * e1r + 12 * e2r + 5 * e3r) / 32;
    const int g = int((c >> 8) & 0xFF) - (12 * e1g + 12 * e2g + 5 * e3g) / 32;
    const int b = int((c >> 16) & 0xFF) - (12 * e1b + 12 * e2b + 5 * e3b) / 32;
    const int sr = Slot(r), sg = Slot(g), sb = Slot(b);
    e1r = t.red.value[sr] - r;
    e1g = t.green.value[sg] - g;
    e1b = t.blue.value[sb] - b;
    std::int16_t* e = out + 3 * x;
    e[0] = std::int16_t(e1r);
    e[1] = std::int16_t(e1g);
    e[2] = std::int16_t(e1b);
    dst[x] = std::uint8_t(35 * t.red.level[sr] + 5 * t.green.level[sg] + t.blue.level[sb]);
  }
}

const IndexedImage& HalftoneConverter::Convert(const Image& picture) {
  const int w = picture.Width();
  const int h = picture.Height();
  const std::size_t rowErrors = std::size_t(w) * 3;
  if (!valid_ || w != input_.Width() || h != input_.Height()) {
    valid_ = false;
    input_ = picture;
    result_ = IndexedImage(w, h);
    const auto& palette = HalftonePalette();
    for (int i = 0; i < 256; ++i) result_.SetPaletteColor(i, palette[std::size_t(i)]);
    result_.SetPaletteSize(kHalftonePaletteSize);
    errors_.assign(rowErrors * std::size_t(h), 0);
    scratch_.assign(rowErrors, 0);
    for (int y = h - 1; y >= 0; --y) ConvertRow(y, errors_.data() + rowErrors * std::size_t(y));
    valid_ = true;
    return result_;
  }
  const std::size_t rowBytes = std::size_t(w) * sizeof(Color);
  int lowest = h - 1;
  while (lowest >= 0 && std::memcmp(picture.Row(lowest), input_.Row(lowest), rowBytes) == 0) {
    --lowest;
  }
  if (lowest < 0) return result_;
  int highest = 0;
  while (std::memcmp(picture.Row(highest), input_.Row(highest), rowBytes) == 0) ++highest;
  for (int y = highest; y <= lowest; ++y) {
    std::memcpy(input_.Row(y), picture.Row(y), rowBytes);
  }
  for (int y = lowest; y >= 0; --y) {
    std::int16_t* stored = errors_.data() + rowErrors * std::size_t(y);
    ConvertRow(y, scratch_.data());
    const bool same = std::memcmp(scratch_.data(), stored, rowErrors * sizeof(std::int16_t)) == 0;
    if (same && y <= highest) break;  // everything above converts as it did before
    std::memcpy(stored, scratch_.data(), rowErrors * sizeof(std::int16_t));
  }
  return result_;
}

IndexedImage HalftoneConvert(const Image& picture) {
  HalftoneConverter converter;
  return converter.Convert(picture);
}

}  // namespace pirukado
