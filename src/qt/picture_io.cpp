#include "qt/picture_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <array>
#include <atomic>
#include <filesystem>
#include <string_view>

#include "core/common/error.h"
#include "core/common/picture_limits.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

enum class PictureKind { Bmp, Jpeg };

struct Header {
  int width = 0;
  int height = 0;
  // BMP pixels packed into 16 or 32 bits: the red, green and blue masks; all 0 otherwise.
  std::array<std::uint32_t, 3> masks{};
};

[[noreturn]] void Damaged(const std::string& name, FileFormat format, PictureDamage damage,
                          std::int64_t value = 0, const std::string& detail = {}) {
  throw Error::Damaged(name, format, damage, value, detail);
}

void CheckSide(const std::string& name, long long width, long long height) {
  CheckPictureSize(PictureSource::File, name, width, height);
}

std::uint32_t U16LE(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8);
}
std::uint32_t U32LE(std::span<const std::uint8_t> b, std::size_t at) {
  return U16LE(b, at) | (U16LE(b, at + 2) << 16);
}
std::uint32_t U16BE(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t(b[at]) << 8) | std::uint32_t(b[at + 1]);
}

// The fields of the BMP headers (Windows BMP documentation: a 14-byte file header, then a
// 12-byte OS/2 core header or a 16..124-byte info header).
struct BmpFields {
  std::uint32_t offBits = 0;
  long long width = 0;
  long long height = 0;  // made positive; a negative height marks rows stored top-down
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
};

BmpFields ReadBmpFields(std::span<const std::uint8_t> b, const std::string& name) {
  constexpr FileFormat kKind = FileFormat::Bmp;
  if (b.size() < 18) Damaged(name, kKind, PictureDamage::CutShort);
  BmpFields f;
  f.offBits = U32LE(b, 10);
  const std::uint32_t infoSize = U32LE(b, 14);
  if (infoSize == 12) {
    if (b.size() < 14 + 12) Damaged(name, kKind, PictureDamage::CutShort);
    f.width = U16LE(b, 18);
    f.height = U16LE(b, 20);
    f.bits = U16LE(b, 24);
  } else if (infoSize >= 16 && infoSize <= 124) {
    if (b.size() < 14 + std::size_t(infoSize)) Damaged(name, kKind, PictureDamage::CutShort);
    f.width = std::int32_t(U32LE(b, 18));
    f.height = std::int32_t(U32LE(b, 22));
    f.bits = U16LE(b, 28);
    if (infoSize >= 20) f.compression = U32LE(b, 30);
  } else {
    Damaged(name, kKind, PictureDamage::UnknownHeader);
  }
  if (f.height < 0) f.height = -f.height;
  return f;
}

bool IsUncompressed(std::uint32_t compression) {
  // BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS
  return compression == 0 || compression == 3 || compression == 6;
}
bool IsRunLength(const BmpFields& f) {
  return (f.compression == 1 && f.bits == 8) || (f.compression == 2 && f.bits == 4);
}

// How many bytes of the file a reader of this BMP can use: the headers and every pixel
// row, or for run-length data the most that runs of one pixel each, with every row ended,
// can take. More of a file is never read.
std::uint64_t BmpBytesNeeded(const BmpFields& f) {
  const std::uint64_t w = std::uint64_t(std::max(f.width, 1LL));
  const std::uint64_t h = std::uint64_t(std::max(f.height, 1LL));
  const std::uint64_t masks = 54 + 16;
  if (IsUncompressed(f.compression)) {
    const std::uint64_t stride = (w * f.bits + 31) / 32 * 4;
    return std::max<std::uint64_t>(masks, std::uint64_t(f.offBits) + stride * h);
  }
  if (IsRunLength(f)) return std::uint64_t(f.offBits) + 2 * w * h + 2 * h + 2;
  return std::uint64_t(f.offBits) + 1;
}

// Walks RLE8 or RLE4 runs (Windows BMP documentation: pairs of count and value; a count of
// 0 escapes to end of line, end of picture, a move, or a run of literal pixels padded to a
// 16-bit boundary) and refuses data that ends before the picture is full or its end is
// marked. The decoder would otherwise leave the rest blank and call it a picture.
void CheckRunsFillPicture(std::span<const std::uint8_t> runs, const BmpFields& f,
                          const std::string& name) {
  const bool four = f.bits == 4;
  long long x = 0;
  long long y = 0;
  std::size_t pos = 0;
  auto full = [&] { return y >= f.height || (y == f.height - 1 && x >= f.width); };
  while (!full()) {
    if (pos + 2 > runs.size()) Damaged(name, FileFormat::Bmp, PictureDamage::RunsEndEarly);
    const std::uint8_t count = runs[pos];
    const std::uint8_t value = runs[pos + 1];
    pos += 2;
    if (count > 0) {
      x += count;
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture: the rest is left blank on purpose
      return;
    } else if (value == 2) {  // move right and down
      if (pos + 2 > runs.size()) Damaged(name, FileFormat::Bmp, PictureDamage::RunsEndEarly);
      x += runs[pos];
      y += runs[pos + 1];
      pos += 2;
    } else {  // literal pixels
      std::size_t bytes = four ? (std::size_t(value) + 1) / 2 : std::size_t(value);
      bytes = (bytes + 1) & ~std::size_t(1);
      if (pos + bytes > runs.size()) Damaged(name, FileFormat::Bmp, PictureDamage::RunsEndEarly);
      pos += bytes;
      x += value;
    }
  }
}

// Reads the size from the BMP headers and checks that the file holds every pixel row it
// promises, so that nothing is decoded from a cut or huge file.
Header CheckBmp(std::span<const std::uint8_t> b, const std::string& name) {
  constexpr FileFormat kKind = FileFormat::Bmp;
  const BmpFields f = ReadBmpFields(b, name);
  const std::uint32_t offBits = f.offBits;
  const long long width = f.width;
  const long long height = f.height;
  const std::uint32_t bits = f.bits;
  const std::uint32_t compression = f.compression;
  if (width <= 0 || height <= 0) Damaged(name, kKind, PictureDamage::NoPixels);
  CheckSide(name, width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Damaged(name, kKind, PictureDamage::BadBitsPerPixel, bits);
  }
  // Uncompressed rows are padded to 4 bytes.
  if (IsUncompressed(compression)) {
    const unsigned long long stride = ((unsigned long long)width * bits + 31) / 32 * 4;
    if ((unsigned long long)offBits + stride * (unsigned long long)height > b.size()) {
      Damaged(name, kKind, PictureDamage::CutShort);
    }
  } else if (offBits >= b.size()) {
    Damaged(name, kKind, PictureDamage::CutShort);
  } else if (IsRunLength(f)) {
    CheckRunsFillPicture(b.subspan(offBits), f, name);
  }
  Header header{int(width), int(height), {}};
  if (bits == 16 && compression == 0) header.masks = {0x7C00, 0x03E0, 0x001F};
  if ((bits == 16 || bits == 32) && (compression == 3 || compression == 6)) {
    // The masks follow a 40-byte header and sit at the same place inside longer ones.
    if (b.size() < 54 + 12) Damaged(name, kKind, PictureDamage::CutShort);
    header.masks = {U32LE(b, 54), U32LE(b, 58), U32LE(b, 62)};
  }
  return header;
}

int CountBits(std::uint32_t mask) {
  int n = 0;
  for (; mask != 0; mask &= mask - 1) ++n;
  return n;
}

// n-bit channel values spread over 0..255 by repeating their bits, so that the largest
// value is 255 (5-bit 31 gives 255, not 248). The decoder gives the n bits at the top of
// the byte, whether it fills the low bits or not.
void WidenPackedChannels(QImage& image, const std::array<std::uint32_t, 3>& masks) {
  std::array<std::array<std::uint8_t, 256>, 3> table{};
  bool needed = false;
  for (int c = 0; c < 3; ++c) {
    const int n = CountBits(masks[std::size_t(c)]);
    for (int v = 0; v < 256; ++v) {
      int out = v;
      if (n >= 1 && n < 8) {
        const int top = v >> (8 - n);
        out = 0;
        for (int shift = 8 - n; shift > -n; shift -= n) {
          out |= shift >= 0 ? top << shift : top >> -shift;
        }
        needed = true;
      }
      table[std::size_t(c)][std::size_t(v)] = std::uint8_t(out);
    }
  }
  if (!needed) return;
  image = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      row[x] = qRgb(table[0][std::size_t(qRed(p))], table[1][std::size_t(qGreen(p))],
                    table[2][std::size_t(qBlue(p))]);
    }
  }
}

bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the JPEG markers (ITU-T T.81, annex B) from SOI to EOI: takes the size from the
// start-of-frame segment and refuses a file that ends before its EOI marker, which the
// decoder would otherwise pad silently with grey. Bytes still being read (complete false)
// that end early ask for more instead.
struct JpegWalk {
  bool needMore = false;  // the bytes end before EOI and more of the file may follow
  Header header;
  std::size_t end = 0;  // just past EOI
};

JpegWalk WalkJpeg(std::span<const std::uint8_t> b, const std::string& name, bool complete) {
  constexpr FileFormat kKind = FileFormat::Jpeg;
  const std::size_t n = b.size();
  std::size_t pos = 2;
  std::optional<Header> size;
  auto cut = [&] {
    if (complete) Damaged(name, kKind, PictureDamage::CutShort);
    return JpegWalk{true, {}, 0};
  };
  while (true) {
    // Stray bytes before a marker are skipped, as the decoder does.
    while (pos < n && b[pos] != 0xFF) ++pos;
    while (pos < n && b[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= n) return cut();
    const std::uint8_t marker = b[pos++];
    if (marker == 0xD9) break;                                           // EOI
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (pos + 2 > n) return cut();
    const std::size_t length = U16BE(b, pos);
    if (length < 2) Damaged(name, kKind, PictureDamage::BadSegmentLength);
    if (pos + length > n) return cut();
    if (IsStartOfFrame(marker)) {
      if (length < 8) Damaged(name, kKind, PictureDamage::BadSegmentLength);
      const int height = int(U16BE(b, pos + 3));
      const int width = int(U16BE(b, pos + 5));
      if (width == 0 || height == 0) Damaged(name, kKind, PictureDamage::NoPixels);
      CheckSide(name, width, height);
      size = Header{width, height};
    }
    pos += length;
    if (marker == 0xDA) {
      if (!size) Damaged(name, kKind, PictureDamage::NoFrameHeader);
      // Entropy-coded data: a 0xFF byte in it is followed by 0x00 (a stuffed byte) or a
      // restart marker; anything else is the next marker.
      while (true) {
        if (pos + 1 >= n) return cut();
        if (b[pos] == 0xFF) {
          const std::uint8_t next = b[pos + 1];
          if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
          if (next == 0xFF) {
            ++pos;
            continue;
          }
          pos += 2;
          continue;
        }
        ++pos;
      }
    }
  }
  if (!size) Damaged(name, kKind, PictureDamage::NoFrameHeader);
  return JpegWalk{false, *size, pos};
}

// Qt's picture plug-ins and QImage report complaints through its message log, which would
// print them to the terminal. While a picture is decoded on this thread they are kept here
// instead: the last explains a failed read, and some mean the picture is damaged although
// the decoder returned one.
class DecoderMessages {
 public:
  DecoderMessages() : previous_(qInstallMessageHandler(&Handle)) {
    outer_ = current_;
    current_ = this;
    if (outer_ == nullptr) forward_.store(previous_);
  }
  ~DecoderMessages() {
    current_ = outer_;
    qInstallMessageHandler(previous_);
  }
  DecoderMessages(const DecoderMessages&) = delete;
  DecoderMessages& operator=(const DecoderMessages&) = delete;

  std::string Last() const { return messages_.empty() ? std::string() : messages_.back(); }

  // libjpeg's warnings when the entropy-coded data ends before every block is decoded; the
  // decoder then fills the rest with grey (JWRN_HIT_MARKER, JWRN_JPEG_EOF).
  bool JpegDataRanOut() const {
    for (const std::string& m : messages_) {
      if (m.starts_with("Corrupt JPEG data: premature end of data segment") ||
          m.starts_with("Premature end of JPEG file")) {
        return true;
      }
    }
    return false;
  }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (current_ != nullptr) {
      current_->messages_.push_back(text.toStdString());
      return;
    }
    // Another thread's message while this one decodes: passed on untouched.
    if (QtMessageHandler next = forward_.load()) next(type, context, text);
  }

  static thread_local DecoderMessages* current_;
  static std::atomic<QtMessageHandler> forward_;
  QtMessageHandler previous_;
  DecoderMessages* outer_ = nullptr;
  std::vector<std::string> messages_;
};
thread_local DecoderMessages* DecoderMessages::current_ = nullptr;
std::atomic<QtMessageHandler> DecoderMessages::forward_{nullptr};

Image Decode(std::span<const std::uint8_t> bytes, const std::string& name, PictureKind kind,
             Header header) {
  const FileFormat fileFormat = kind == PictureKind::Bmp ? FileFormat::Bmp : FileFormat::Jpeg;
  const char* format = kind == PictureKind::Bmp ? "bmp" : "jpeg";
  if (!QImageReader::supportedImageFormats().contains(format)) {
    ErrorInfo info;
    info.kind = ErrorKind::NoPictureReader;
    info.path = name;
    info.format = fileFormat;
    throw Error(std::move(info));
  }
  QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(false);
  // The size was checked against our own limit above; Qt's smaller default would refuse
  // ordinary large photos.
  reader.setAllocationLimit(0);
  QImage image;
  DecoderMessages messages;
  if (!reader.read(&image)) {
    Damaged(name, fileFormat, PictureDamage::DecoderFailed, 0,
            messages.Last().empty() ? reader.errorString().toStdString() : messages.Last());
  }
  if (kind == PictureKind::Jpeg && messages.JpegDataRanOut()) {
    Damaged(name, fileFormat, PictureDamage::ScanDataCutShort);
  }
  if (image.width() != header.width || image.height() != header.height) {
    Damaged(name, fileFormat, PictureDamage::SizeMismatch);
  }
  WidenPackedChannels(image, header.masks);
  return ImageFromQImage(image);
}

}  // namespace

Image ImageFromQImage(const QImage& source) {
  if (source.isNull()) return Image();
  const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
  Image out(rgb.width(), rgb.height(), kBlack);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    Color* dst = out.Row(y);
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = src[x];
      dst[x] = RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
    }
  }
  return out;
}

QImage ToQImage(const Image& image) {
  if (image.Empty()) return QImage();
  QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
  if (out.isNull()) {
    ErrorInfo info;
    info.kind = ErrorKind::OutOfMemory;
    info.width = image.Width();
    info.height = image.Height();
    throw Error(std::move(info));
  }
  for (int y = 0; y < image.Height(); ++y) {
    const Color* src = image.Row(y);
    QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.Width(); ++x) {
      const Color c = src[x];
      dst[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return out;
}

Image DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    return Decode(bytes, name, PictureKind::Bmp, CheckBmp(bytes, name));
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    const JpegWalk walk = WalkJpeg(bytes, name, true);
    // Whatever follows the end marker is no part of the picture.
    return Decode(bytes.first(walk.end), name, PictureKind::Jpeg, walk.header);
  }
  throw Error::File(ErrorKind::NotAPicture, name);
}

Image ReadPictureFile(const std::string& path) {
  InputFile file(path);
  std::vector<std::uint8_t> bytes;
  // Enough for every header that tells the size; the rest is read as the format needs.
  file.ReadUpTo(bytes, 1 << 16);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    const BmpFields fields = ReadBmpFields(bytes, path);
    if (fields.width > 0 && fields.height > 0) CheckSide(path, fields.width, fields.height);
    file.ReadUpTo(bytes, std::size_t(BmpBytesNeeded(fields)));
  } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    // Read on until the end marker; the size check in the walk stops a huge picture early.
    while (WalkJpeg(bytes, path, false).needMore) {
      if (!file.ReadMore(bytes, std::max<std::size_t>(bytes.size(), 1 << 20))) break;
    }
  }
  return DecodePicture(bytes, path);
}

Image ReadAnyPictureFile(const std::string& path) {
  {
    InputFile file(path);
    std::vector<std::uint8_t> start;
    file.ReadUpTo(start, 3);
    const bool bmp = start.size() >= 2 && start[0] == 'B' && start[1] == 'M';
    const bool jpeg = start.size() >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
    if (bmp || jpeg) return ReadPictureFile(path);
  }
  QImageReader reader(QString::fromStdString(path));
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  if (!reader.canRead()) throw Error::File(ErrorKind::UnknownPicture, path);
  const QSize size = reader.size();
  if (size.isValid()) CheckSide(path, size.width(), size.height());
  // Our own limit is checked above; Qt's smaller default would refuse large photos.
  reader.setAllocationLimit(0);
  QImage image;
  DecoderMessages messages;
  if (!reader.read(&image) || image.isNull()) {
    const QByteArray name = reader.format();
    const FileFormat format = name == "png"    ? FileFormat::Png
                              : name == "gif"  ? FileFormat::Gif
                              : name == "webp" ? FileFormat::Webp
                                               : FileFormat::None;
    Damaged(path, format, PictureDamage::DecoderFailed, 0,
            messages.Last().empty() ? reader.errorString().toStdString() : messages.Last());
  }
  CheckSide(path, image.width(), image.height());
  return ImageFromQImage(image);
}

QStringList AnyPicturePatterns() {
  QStringList patterns;
  for (const QByteArray& suffix : QImageReader::supportedImageFormats()) {
    patterns << "*." + QString::fromLatin1(suffix).toLower();
  }
  patterns.removeDuplicates();
  return patterns;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  if (image.Empty()) throw Error::EmptyPicture(FileFormat::Jpeg);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(false);
  writer.setOptimizedWrite(false);
  if (!writer.write(ToQImage(image))) {
    ErrorInfo info;
    info.kind = ErrorKind::CannotEncodePicture;
    info.format = FileFormat::Jpeg;
    info.detail = writer.errorString().toStdString();
    throw Error(std::move(info));
  }
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

void WriteJpegFile(const std::string& path, const Image& image, int quality) {
  const std::vector<std::uint8_t> bytes = EncodeJpeg(image, quality);
  WriteFileAtomically(path, bytes);
}

std::optional<Image> ReadClipboardPicture() {
  if (qGuiApp == nullptr) throw Error::File(ErrorKind::NoClipboard, "");
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  CheckPictureSize(PictureSource::Clipboard, "", image.width(), image.height());
  return ImageFromQImage(image);
}

void WriteClipboardPicture(const Image& image) {
  if (qGuiApp == nullptr) throw Error::File(ErrorKind::NoClipboard, "");
  QGuiApplication::clipboard()->setImage(ToQImage(image));
}

}  // namespace pirukado
