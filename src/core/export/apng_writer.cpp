#include "core/export/apng_writer.h"

#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

// fcTL's dispose and blend operations (the APNG format, "fcTL").
constexpr std::uint8_t kDisposeNone = 0;
constexpr std::uint8_t kBlendSource = 0;
constexpr std::uint8_t kBlendOver = 1;

}  // namespace

ApngWriter::ApngWriter(int width, int height) : width_(width), height_(height) {
  AppendPngSignature(out_);
  AppendPngChunk(out_, "IHDR", PngHeaderData(width, height, true));
  // acTL: the frame count, patched in Finish, and 0 plays: loop forever as the GIF does.
  PngBytes control;
  AppendU32(control, 0);
  AppendU32(control, 0);
  controlAt_ = out_.size();
  AppendPngChunk(out_, "acTL", control);
}

void ApngWriter::AddFrame(const Image& picture, const Rect& area, int delay,
                          const Image* previous) {
  const int w = area.right - area.left + 1, h = area.bottom - area.top + 1;
  if (frames_ == 0 && (area.left != 0 || area.top != 0 || w != width_ || h != height_)) {
    throw Error::Internal("the first frame of an animated PNG must cover the whole picture");
  }
  if (area.left < 0 || area.top < 0 || w <= 0 || h <= 0 || area.right >= width_ ||
      area.bottom >= height_) {
    throw Error::Internal("a frame of an animated PNG must lie inside the picture");
  }
  PngBytes control;
  AppendU32(control, sequence_++);
  AppendU32(control, std::uint32_t(w));
  AppendU32(control, std::uint32_t(h));
  AppendU32(control, std::uint32_t(area.left));
  AppendU32(control, std::uint32_t(area.top));
  // delay_num / delay_den seconds: the GIF's hundredths over 100.
  AppendU16(control, std::uint16_t(delay));
  AppendU16(control, 100);
  control.push_back(kDisposeNone);
  // The first frame has nothing under it; it is opaque all the same.
  control.push_back(previous != nullptr ? kBlendOver : kBlendSource);
  AppendPngChunk(out_, "fcTL", control);

  PngTransparency unchanged;
  unchanged.alpha = true;  // as the header says, even the first frame, which is opaque
  unchanged.unchangedFrom = previous;
  // Hundreds of frames: speed counts more than the last fifth of the size.
  PngBytes pixels =
      CompressPngPixels(picture, area.left, area.top, w, h, unchanged, PngDeflate::Runs);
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

PngBytes ApngWriter::Finish() {
  if (frames_ == 0) throw Error::Internal("an animated PNG needs at least one frame");
  PngBytes control;
  AppendU32(control, frames_);
  AppendU32(control, 0);
  RewritePngChunkData(out_, controlAt_, control);
  AppendPngChunk(out_, "IEND", nullptr, 0);
  return std::move(out_);
}

PngBytes BuildApngBytes(const Document& doc, const ExportProgress& progress) {
  const Image& bg = doc.background;
  if (bg.Empty()) throw Error::EmptyPicture(FileFormat::Png);
  ApngWriter writer(bg.Width(), bg.Height());
  ForEachShownFrame(
      doc,
      [&](const ShownFrame& frame) {
        writer.AddFrame(*frame.picture, frame.changed, frame.delay, frame.previous);
      },
      progress);
  return writer.Finish();
}

void BuildApng(const std::string& fileName, const Document& doc, const ExportProgress& progress) {
  const PngBytes bytes = BuildApngBytes(doc, progress);
  WriteFileAtomically(fileName, bytes);
}

}  // namespace pirukado
