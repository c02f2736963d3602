#include "core/export/apng_writer.h"

#include <algorithm>

#include "core/common/error.h"
#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

// fcTL's dispose and blend operations (the APNG format, "fcTL").
constexpr std::uint8_t kDisposeNone = 0;
constexpr std::uint8_t kBlendSource = 0;
constexpr std::uint8_t kBlendOver = 1;
constexpr std::size_t kControlSize = 26;
constexpr std::size_t kDelayAt = 20;  // delay_num and delay_den in the fcTL data

std::size_t SlotOf(std::uint32_t key, std::size_t mask) {
  return std::size_t((key * 0x9E3779B1u) >> 12) & mask;
}

// The colours the frames of the animation hold, or nothing when there are more than 256.
// Every step is drawn once, and only where it can differ from the step before is looked at.
std::optional<std::vector<Color>> FrameColors(const Document& doc) {
  struct TooMany {};
  std::vector<std::uint64_t> seen(std::size_t(1) << 18, 0);  // a bit for each 24-bit colour
  std::vector<Color> colors;
  auto note = [&](Color c) {
    c &= 0xFFFFFFu;
    std::uint64_t& word = seen[c >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (c & 63);
    if ((word & bit) != 0) return;
    word |= bit;
    colors.push_back(c);
    if (colors.size() > 256) throw TooMany{};
  };
  // The box of the first picture says where it differs from the background.
  const Image& bg = doc.background;
  try {
    for (int y = 0; y < bg.Height(); ++y) {
      const Color* row = bg.Row(y);
      for (int x = 0; x < bg.Width(); ++x) {
        if (x == 0 || row[x] != row[x - 1]) note(row[x]);
      }
    }
  } catch (const TooMany&) {
    return std::nullopt;
  }
  StepVisitor visitor;
  visitor.changedPicture = [&](int, const Image& picture, const Rect& changed) {
    const int x0 = std::max(changed.left, 0), x1 = std::min(changed.right, picture.Width() - 1);
    const int y0 = std::max(changed.top, 0), y1 = std::min(changed.bottom, picture.Height() - 1);
    for (int y = y0; y <= y1; ++y) {
      const Color* row = picture.Row(y);
      Color last = ~row[x0];
      for (int x = x0; x <= x1; ++x) {
        if (row[x] != last) note(row[x]);
        last = row[x];
      }
    }
  };
  try {
    ForEachStep(doc, false, visitor);
  } catch (const TooMany&) {
    return std::nullopt;
  }
  return colors;
}

}  // namespace

ApngColors ChooseApngColors(std::vector<Color> colors) {
  ApngColors choice;
  if (colors.empty() || colors.size() > 256) return choice;
  std::sort(colors.begin(), colors.end());
  choice.type = ApngColors::Type::Indexed;
  // Index 0 is transparent when there is room for it, so that a later frame lays over the
  // one before with its unchanged pixels as zeros.
  if (colors.size() < 256) {
    choice.transparent = 0;
    choice.colors.push_back(kBlack);
  }
  choice.colors.insert(choice.colors.end(), colors.begin(), colors.end());
  return choice;
}

ApngWriter::ApngWriter(int width, int height, ApngColors colors, PngDeflate deflate, bool strongest)
    : width_(width),
      height_(height),
      colors_(std::move(colors)),
      deflate_(deflate),
      strongest_(strongest) {
  AppendPngSignature(out_);
  PngBytes header = PngHeaderData(width, height, true);
  if (colors_.type == ApngColors::Type::Indexed) {
    header[9] = 3;  // colour type: palette
  }
  AppendPngChunk(out_, "IHDR", header);
  // acTL: the frame count, patched in Finish, and 0 plays: loop forever as the GIF does.
  PngBytes control;
  AppendU32(control, 0);
  AppendU32(control, 0);
  controlAt_ = out_.size();
  AppendPngChunk(out_, "acTL", control);
  if (colors_.type == ApngColors::Type::Indexed) {
    PngBytes palette;
    for (const Color c : colors_.colors) {
      palette.push_back(RedOf(c));
      palette.push_back(GreenOf(c));
      palette.push_back(BlueOf(c));
    }
    AppendPngChunk(out_, "PLTE", palette);
    if (colors_.transparent >= 0) {
      PngBytes alpha(std::size_t(colors_.transparent) + 1, 255);
      alpha.back() = 0;
      AppendPngChunk(out_, "tRNS", alpha);
    }
  }
  if (colors_.type != ApngColors::Type::Rgba) {
    std::size_t size = 16;
    while (size < 4 * colors_.colors.size()) size *= 2;
    keys_.assign(size, 0xFFFFFFFFu);
    values_.assign(size, 0);
    for (std::size_t i = 0; i < colors_.colors.size(); ++i) {
      if (int(i) == colors_.transparent) continue;
      const Color c = colors_.colors[i] & 0xFFFFFFu;
      std::size_t slot = SlotOf(c, size - 1);
      while (keys_[slot] != 0xFFFFFFFFu) slot = (slot + 1) & (size - 1);
      keys_[slot] = c;
      values_[slot] = std::uint8_t(i);
    }
  }
}

int ApngWriter::IndexOf(Color c) const {
  const std::uint32_t key = c & 0xFFFFFFu;
  const std::size_t mask = keys_.size() - 1;
  for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
    if (keys_[i] == key) return values_[i];
    if (keys_[i] == 0xFFFFFFFFu) {
      throw Error::Internal("a colour of the animation is missing from its palette");
    }
  }
}

PngBytes ApngWriter::Pixels(const Image& picture, const Rect& area, const Image* previous) const {
  const int w = area.right - area.left + 1, h = area.bottom - area.top + 1;
  if (colors_.type == ApngColors::Type::Rgba) {
    PngTransparency unchanged;
    unchanged.alpha = true;  // as the header says, even the first frame, which is opaque
    unchanged.unchangedFrom = previous;
    return CompressPngPixels(picture, area.left, area.top, w, h, unchanged, deflate_);
  }
  const std::size_t rowBytes = std::size_t(w);
  const bool seeThrough = previous != nullptr && colors_.transparent >= 0;
  auto rowAt = [&](int y, std::uint8_t* row) {
    const Color* now = picture.Row(area.top + y) + area.left;
    const Color* before = seeThrough ? previous->Row(area.top + y) + area.left : nullptr;
    Color last = ~now[0];
    std::uint8_t lastValue = 0;
    for (int x = 0; x < w; ++x) {
      if (before != nullptr && now[x] == before[x]) {
        row[x] = std::uint8_t(colors_.transparent);
        continue;
      }
      if (now[x] != last) {
        last = now[x];
        lastValue = std::uint8_t(IndexOf(now[x]));
      }
      row[x] = lastValue;
    }
  };
  // Palette indices are no numbers to predict: rows go unfiltered, as the PNG standard
  // advises (12.8), which on drawings gives a fifth less than any filter chosen per row.
  PngBytes unfiltered = CompressPngRows(rowAt, h, rowBytes, 1, deflate_, true);
  if (!strongest_) return unfiltered;
  PngBytes filtered = CompressPngRows(rowAt, h, rowBytes, 1, deflate_, false);
  return unfiltered.size() <= filtered.size() ? unfiltered : filtered;
}

void ApngWriter::SetDelayOfLast(std::int64_t until) {
  // delay_num / delay_den seconds: hundredths while they fit 16 bits, else coarser.
  std::int64_t delay = std::max<std::int64_t>(until - lastStart_, 0);
  std::uint16_t den = 100;
  if (delay > 65535) {
    delay = (delay + 5) / 10;
    den = 10;
  }
  if (delay > 65535) {
    delay = std::min<std::int64_t>((delay + 5) / 10, 65535);
    den = 1;
  }
  PngBytes control(out_.begin() + std::ptrdiff_t(lastFrameAt_ + 8),
                   out_.begin() + std::ptrdiff_t(lastFrameAt_ + 8 + kControlSize));
  control[kDelayAt] = std::uint8_t(delay >> 8);
  control[kDelayAt + 1] = std::uint8_t(delay);
  control[kDelayAt + 2] = std::uint8_t(den >> 8);
  control[kDelayAt + 3] = std::uint8_t(den);
  RewritePngChunkData(out_, lastFrameAt_, control);
}

void ApngWriter::AddFrame(const Image& picture, const Rect& area, std::int64_t start,
                          const Image* previous) {
  const int w = area.right - area.left + 1, h = area.bottom - area.top + 1;
  if (frames_ == 0 && (area.left != 0 || area.top != 0 || w != width_ || h != height_)) {
    throw Error::Internal("the first frame of an animated PNG must cover the whole picture");
  }
  if (area.left < 0 || area.top < 0 || w <= 0 || h <= 0 || area.right >= width_ ||
      area.bottom >= height_) {
    throw Error::Internal("a frame of an animated PNG must lie inside the picture");
  }
  if (frames_ > 0) SetDelayOfLast(start);
  PngBytes control;
  AppendU32(control, sequence_++);
  AppendU32(control, std::uint32_t(w));
  AppendU32(control, std::uint32_t(h));
  AppendU32(control, std::uint32_t(area.left));
  AppendU32(control, std::uint32_t(area.top));
  AppendU16(control, 0);  // the delay, known when the next frame starts
  AppendU16(control, 100);
  control.push_back(kDisposeNone);
  // The first frame has nothing under it, and without a transparent value a frame covers
  // its rectangle whole.
  const bool over =
      previous != nullptr && (colors_.type == ApngColors::Type::Rgba || colors_.transparent >= 0);
  control.push_back(over ? kBlendOver : kBlendSource);
  lastFrameAt_ = out_.size();
  lastStart_ = start;
  AppendPngChunk(out_, "fcTL", control);

  PngBytes pixels = Pixels(picture, area, previous);
  if (frames_ == 0) {
    AppendPngChunk(out_, "IDAT", pixels);
  } else {
    PngBytes data;
    data.reserve(pixels.size() + 4);
    AppendU32(data, sequence_++);
    data.insert(data.end(), pixels.begin(), pixels.end());
    AppendPngChunk(out_, "fdAT", data);
  }
  ++frames_;
}

PngBytes ApngWriter::Finish(std::int64_t end) {
  if (frames_ == 0) throw Error::Internal("an animated PNG needs at least one frame");
  SetDelayOfLast(end);
  PngBytes control;
  AppendU32(control, frames_);
  AppendU32(control, 0);
  RewritePngChunkData(out_, controlAt_, control);
  AppendPngChunk(out_, "IEND", nullptr, 0);
  return std::move(out_);
}

PngBytes BuildApngBytes(const Document& doc, const ApngOptions& options,
                        const ExportProgress& progress) {
  const Image& bg = doc.background;
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Png);
  const int pace = std::max(options.zeroWaitPace, 0);
  ApngColors colors;
  if (auto found = FrameColors(doc)) colors = ChooseApngColors(std::move(*found));
  // Truecolour frames are four bytes a pixel: by default zlib matches runs only, several
  // times as fast and hardly larger on frames that are mostly transparent. Palette frames
  // are a quarter of that and take zlib's best level.
  const PngDeflate deflate = options.strongDeflate || colors.type != ApngColors::Type::Rgba
                                 ? PngDeflate::Strong
                                 : PngDeflate::Runs;
  ApngWriter writer(bg.Width(), bg.Height(), std::move(colors), deflate, options.strongDeflate);
  ForEachShownFrame(
      doc,
      [&](const ShownFrame& frame) {
        writer.AddFrame(*frame.picture, frame.changed, frame.start, frame.previous);
      },
      progress, pace);
  return writer.Finish(ShownAnimationLength(doc, pace));
}

void BuildApng(const std::string& fileName, const Document& doc, const ApngOptions& options,
               const ExportProgress& progress) {
  const PngBytes bytes = BuildApngBytes(doc, options, progress);
  WriteFileAtomically(fileName, bytes);
}

}  // namespace pirukado
