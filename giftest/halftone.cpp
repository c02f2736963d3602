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

// No error ever exceeds 32 in size (by induction: with errors of at most 32 the correction
// is at most 29, so the corrected value lies in -29..284, and each level's span keeps its
// error within 32), so corrected values index the tables directly.
constexpr int kOffset = 64;
constexpr int kSpan = 384;

// Per corrected value: the level's index contribution and the level's value.
struct LevelTable {
  std::uint8_t index[kSpan];
  std::int16_t value[kSpan];
};

template <std::size_t N, std::size_t M>
LevelTable MakeTable(const int (&levels)[N], const int (&from)[M], int weight) {
  static_assert(N == M + 1);
  LevelTable t{};
  for (int i = 0; i < kSpan; ++i) {
    const int v = i - kOffset;
    int level = 0;
    while (level < int(M) && v >= from[level]) ++level;
    t.index[i] = std::uint8_t(level * weight);
    t.value[i] = std::int16_t(levels[level]);
  }
  return t;
}

struct Tables {
  LevelTable red = MakeTable(kRedLevels, kRedFrom, 35);
  LevelTable green = MakeTable(kGreenLevels, kGreenFrom, 5);
  LevelTable blue = MakeTable(kBlueLevels, kBlueFrom, 1);
};

const Tables& LevelTables() {
  static const Tables tables;
  return tables;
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

template <int kStep>
void DiffuseRow(const Color* src, const std::int16_t* before, std::int16_t* out, std::uint8_t* dst,
                int width) {
  const Tables& t = LevelTables();
  int x = kStep > 0 ? 0 : width - 1;
  int e1r = 0, e1g = 0, e1b = 0;
  for (int n = 0; n < width; ++n, x += kStep) {
    // Error rows carry one zero pixel on each side, so x - kStep is always readable.
    const std::int16_t* e2 = before + 3 * (x + 1);
    const std::int16_t* e3 = e2 - 3 * kStep;
    const Color c = src[x];
    const int r = int(c & 0xFF) - (12 * e1r + 12 * e2[0] + 5 * e3[0]) / 32 + kOffset;
    const int g = int((c >> 8) & 0xFF) - (12 * e1g + 12 * e2[1] + 5 * e3[1]) / 32 + kOffset;
    const int b = int((c >> 16) & 0xFF) - (12 * e1b + 12 * e2[2] + 5 * e3[2]) / 32 + kOffset;
    e1r = t.red.value[r] - (r - kOffset);
    e1g = t.green.value[g] - (g - kOffset);
    e1b = t.blue.value[b] - (b - kOffset);
    std::int16_t* e = out + 3 * (x + 1);
    e[0] = std::int16_t(e1r);
    e[1] = std::int16_t(e1g);
    e[2] = std::int16_t(e1b);
    dst[x] = std::uint8_t(t.red.index[r] + t.green.index[g] + t.blue.index[b]);
  }
}

}  // namespace

const std::array<Color, 256>& HalftonePalette() {
  static const std::array<Color, 256> palette = MakePalette();
  return palette;
}

void HalftoneConverter::ConvertRow(int y) {
  const std::size_t rowErrors = std::size_t(width_ + 2) * 3;
  std::int16_t* out = errors_.data() + rowErrors * std::size_t(y);
  const std::int16_t* before = out + rowErrors;  // the row below, processed just before
  // Compare with what the row held, to know whether the row above must be redone.
  std::int16_t* scratch = errors_.data() + rowErrors * std::size_t(height_ + 1);
  std::memcpy(scratch, out, rowErrors * sizeof(std::int16_t));
  if (((height_ - 1 - y) & 1) == 0) {
    DiffuseRow<1>(input_.Row(y), before, out, result_.Row(y), width_);
  } else {
    DiffuseRow<-1>(input_.Row(y), before, out, result_.Row(y), width_);
  }
  stale_[std::size_t(y)] = 0;
  if (y > 0 && std::memcmp(scratch, out, rowErrors * sizeof(std::int16_t)) != 0) {
    stale_[std::size_t(y - 1)] = 1;
  }
}

const IndexedImage& HalftoneConverter::Convert(const Image& picture, int firstRow) {
  const int w = picture.Width();
  const int h = picture.Height();
  const std::size_t rowBytes = std::size_t(w) * sizeof(Color);
  if (!started_ || w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    input_ = picture;
    result_ = IndexedImage(w, h);
    const auto& palette = HalftonePalette();
    for (int i = 0; i < 256; ++i) result_.SetPaletteColor(i, palette[std::size_t(i)]);
    result_.SetPaletteSize(kHalftonePaletteSize);
    // Rows 0..h-1, the zero row below them and a scratch row.
    errors_.assign(std::size_t(w + 2) * 3 * std::size_t(h + 2), 0);
    stale_.assign(std::size_t(h), 1);
    started_ = true;
  } else {
    for (int y = 0; y < h; ++y) {
      if (std::memcmp(picture.Row(y), input_.Row(y), rowBytes) != 0) {
        std::memcpy(input_.Row(y), picture.Row(y), rowBytes);
        stale_[std::size_t(y)] = 1;
      }
    }
  }
  for (int y = h - 1; y >= firstRow && y >= 0; --y) {
    if (stale_[std::size_t(y)]) ConvertRow(y);
  }
  return result_;
}

IndexedImage HalftoneConvert(const Image& picture) {
  HalftoneConverter converter;
  return converter.Convert(picture);
}

}  // namespace pirukado
