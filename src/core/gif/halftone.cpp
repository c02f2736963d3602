#include "core/gif/halftone.h"

#include <algorithm>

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

// Per corrected value: the level's index contribution, the error left (level minus the
// corrected value) and twelve times that error, which the next pixel adds in.
struct LevelTable {
  std::uint8_t index[kSpan];
  std::int16_t error[kSpan];
  std::int16_t error12[kSpan];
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
    t.error[i] = std::int16_t(levels[level] - v);
    t.error12[i] = std::int16_t(12 * (levels[level] - v));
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

// Redoes the pixels of one row from `first` along the direction kStep, past `last`, until
// a pixel's error comes out as it was before: from there on nothing differs from the
// stored result. Widens [changedLo, changedHi] over the columns whose error changed.
template <int kStep>
void DiffuseRowPart(const Color* src, const std::int8_t* before, std::int8_t* errors,
                    std::uint8_t* dst, int width, int first, int last, int& changedLo,
                    int& changedHi) {
  const Tables& t = LevelTables();
  // Error rows carry one zero pixel on each side: the pixel "before" the row's first one
  // and the one "back" from either end read as 0.
  const std::int8_t* e1 = errors + 3 * (first + 1 - kStep);
  // The running sums carry 12 e1; only they lie on the chain from pixel to pixel.
  int s1r = 12 * e1[0], s1g = 12 * e1[1], s1b = 12 * e1[2];
  for (int x = first; x >= 0 && x < width; x += kStep) {
    const std::int8_t* e2 = before + 3 * (x + 1);
    const std::int8_t* e3 = e2 - 3 * kStep;
    const int kr = 12 * e2[0] + 5 * e3[0];
    const int kg = 12 * e2[1] + 5 * e3[1];
    const int kb = 12 * e2[2] + 5 * e3[2];
    const Color c = src[x];
    const int r = int(c & 0xFF) - (s1r + kr) / 32 + kOffset;
    const int g = int((c >> 8) & 0xFF) - (s1g + kg) / 32 + kOffset;
    const int b = int((c >> 16) & 0xFF) - (s1b + kb) / 32 + kOffset;
    s1r = t.red.error12[r];
    s1g = t.green.error12[g];
    s1b = t.blue.error12[b];
    const int e1r = t.red.error[r], e1g = t.green.error[g], e1b = t.blue.error[b];
    dst[x] = std::uint8_t(t.red.index[r] + t.green.index[g] + t.blue.index[b]);
    std::int8_t* e = errors + 3 * (x + 1);
    // Branch-free bookkeeping: in dithered areas "changed" is a coin toss.
    const bool changed = ((e[0] ^ e1r) | (e[1] ^ e1g) | (e[2] ^ e1b)) != 0;
    e[0] = std::int8_t(e1r);
    e[1] = std::int8_t(e1g);
    e[2] = std::int8_t(e1b);
    changedLo = changed && x < changedLo ? x : changedLo;
    changedHi = changed && x > changedHi ? x : changedHi;
    if (!changed && (kStep > 0 ? x >= last : x <= last)) break;
  }
}

}  // namespace

const std::array<Color, 256>& HalftonePalette() {
  static const std::array<Color, 256> palette = MakePalette();
  return palette;
}

void HalftoneConverter::ConvertRow(const Color* pixels, int y) {
  const std::size_t rowErrors = std::size_t(width_ + 2) * 3;
  std::int8_t* errors = errors_.data() + rowErrors * std::size_t(y);
  const std::int8_t* before = errors + rowErrors;  // the row below, processed just before
  const int lo = dirtyLo_[std::size_t(y)];
  const int hi = dirtyHi_[std::size_t(y)];
  int changedLo = width_, changedHi = -1;
  if (((height_ - 1 - y) & 1) == 0) {
    DiffuseRowPart<1>(pixels, before, errors, result_.Row(y), width_, lo, hi, changedLo, changedHi);
  } else {
    DiffuseRowPart<-1>(pixels, before, errors, result_.Row(y), width_, hi, lo, changedLo,
                       changedHi);
  }
  dirtyLo_[std::size_t(y)] = width_;
  dirtyHi_[std::size_t(y)] = -1;
  // A pixel of the row above reads the errors of its own column and of one neighbour.
  if (y > 0 && changedLo <= changedHi) MarkChanged(y - 1, changedLo - 1, changedHi + 1);
}

void HalftoneConverter::MarkChanged(int y, int lo, int hi) {
  if (!started_) return;  // the first picture is converted whole
  int& dirtyLo = dirtyLo_[std::size_t(y)];
  int& dirtyHi = dirtyHi_[std::size_t(y)];
  dirtyLo = std::max(0, std::min(dirtyLo, lo));
  dirtyHi = std::min(width_ - 1, std::max(dirtyHi, hi));
}

void HalftoneConverter::MarkAllChanged() {
  std::fill(dirtyLo_.begin(), dirtyLo_.end(), 0);
  std::fill(dirtyHi_.begin(), dirtyHi_.end(), width_ - 1);
}

const IndexedImage& HalftoneConverter::Convert(const Image& picture, int firstRow) {
  return Convert(
      picture.Width(), picture.Height(), [&](int y) { return picture.Row(y); }, firstRow);
}

const IndexedImage& HalftoneConverter::Convert(int w, int h, const RowSource& rows, int firstRow) {
  if (!started_ || w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    result_ = IndexedImage(w, h);
    const auto& palette = HalftonePalette();
    for (int i = 0; i < 256; ++i) result_.SetPaletteColor(i, palette[std::size_t(i)]);
    result_.SetPaletteSize(kHalftonePaletteSize);
    // Rows 0..h-1 and the zero row below them; no error is stored yet, so every pixel of
    // every row is to be done.
    errors_.assign(std::size_t(w + 2) * 3 * std::size_t(h + 1), 0);
    dirtyLo_.assign(std::size_t(h), 0);
    dirtyHi_.assign(std::size_t(h), w - 1);
    started_ = true;
  }
  for (int y = h - 1; y >= firstRow && y >= 0; --y) {
    if (dirtyLo_[std::size_t(y)] <= dirtyHi_[std::size_t(y)]) ConvertRow(rows(y), y);
  }
  return result_;
}

IndexedImage HalftoneConvert(const Image& picture) {
  HalftoneConverter converter;
  return converter.Convert(picture);
}

}  // namespace pirukado
