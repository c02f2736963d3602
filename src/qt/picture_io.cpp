#include "qt/picture_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <array>
#include <filesystem>
#include <string_view>

#include "core/common/error.h"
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

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

[[noreturn]] void Damaged(const std::string& name, const char* kind, const std::string& why) {
  throw Error(Quoted(name) + " is a damaged " + kind + " picture: " + why);
}

void CheckSide(const std::string& name, long long width, long long height) {
  if (width > kMaxPictureFileSide || height > kMaxPictureFileSide) {
    throw Error(Quoted(name) + " is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; pictures may be at most " + std::to_string(kMaxPictureFileSide) +
                " pixels on a side");
  }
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

// Reads the size from the BMP headers (Windows BMP documentation: a 14-byte file header,
// then a 12-byte OS/2 core header or a 16..124-byte info header) and checks that the file
// holds every pixel row it promises, so that nothing is decoded from a cut or huge file.
Header CheckBmp(std::span<const std::uint8_t> b, const std::string& name) {
  constexpr const char* kKind = "BMP";
  if (b.size() < 18) Damaged(name, kKind, "the file is cut short");
  const std::uint32_t offBits = U32LE(b, 10);
  const std::uint32_t infoSize = U32LE(b, 14);
  long long width = 0;
  long long height = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  if (infoSize == 12) {
    if (b.size() < 14 + 12) Damaged(name, kKind, "the file is cut short");
    width = U16LE(b, 18);
    height = U16LE(b, 20);
    bits = U16LE(b, 24);
  } else if (infoSize >= 16 && infoSize <= 124) {
    if (b.size() < 14 + std::size_t(infoSize)) Damaged(name, kKind, "the file is cut short");
    width = std::int32_t(U32LE(b, 18));
    height = std::int32_t(U32LE(b, 22));
    bits = U16LE(b, 28);
    if (infoSize >= 20) compression = U32LE(b, 30);
  } else {
    Damaged(name, kKind, "its header is of an unknown kind");
  }
  // A negative height marks rows stored top-down.
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0) Damaged(name, kKind, "it has no pixels");
  CheckSide(name, width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Damaged(name, kKind, std::to_string(bits) + " bits per pixel is not a BMP pixel size");
  }
  // Uncompressed rows (BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS) are padded to 4 bytes.
  if (compression == 0 || compression == 3 || compression == 6) {
    const unsigned long long stride = ((unsigned long long)width * bits + 31) / 32 * 4;
    if ((unsigned long long)offBits + stride * (unsigned long long)height > b.size()) {
      Damaged(name, kKind, "the file is cut short");
    }
  } else if (offBits >= b.size()) {
    Damaged(name, kKind, "the file is cut short");
  }
  Header header{int(width), int(height), {}};
  if (bits == 16 && compression == 0) header.masks = {0x7C00, 0x03E0, 0x001F};
  if ((bits == 16 || bits == 32) && (compression == 3 || compression == 6)) {
    // The masks follow a 40-byte header and sit at the same place inside longer ones.
    if (b.size() < 54 + 12) Damaged(name, kKind, "the file is cut short");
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
// decoder would otherwise pad silently with grey.
Header CheckJpeg(std::span<const std::uint8_t> b, const std::string& name) {
  constexpr const char* kKind = "JPEG";
  const std::size_t n = b.size();
  std::size_t pos = 2;
  std::optional<Header> size;
  while (true) {
    // Stray bytes before a marker are skipped, as the decoder does.
    while (pos < n && b[pos] != 0xFF) ++pos;
    while (pos < n && b[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= n) Damaged(name, kKind, "the file is cut short");
    const std::uint8_t marker = b[pos++];
    if (marker == 0xD9) break;                                           // EOI
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (pos + 2 > n) Damaged(name, kKind, "the file is cut short");
    const std::size_t length = U16BE(b, pos);
    if (length < 2) Damaged(name, kKind, "a segment has an impossible length");
    if (pos + length > n) Damaged(name, kKind, "the file is cut short");
    if (IsStartOfFrame(marker)) {
      if (length < 8) Damaged(name, kKind, "the frame header is too short");
      const int height = int(U16BE(b, pos + 3));
      const int width = int(U16BE(b, pos + 5));
      if (width == 0 || height == 0) Damaged(name, kKind, "it has no pixels");
      CheckSide(name, width, height);
      size = Header{width, height};
    }
    pos += length;
    if (marker == 0xDA) {
      if (!size) Damaged(name, kKind, "image data comes before the frame header");
      // Entropy-coded data: a 0xFF byte in it is followed by 0x00 (a stuffed byte) or a
      // restart marker; anything else is the next marker.
      while (true) {
        if (pos + 1 >= n) Damaged(name, kKind, "the file is cut short");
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
  if (!size) Damaged(name, kKind, "it has no frame header");
  return *size;
}

// Qt's picture plug-ins report decoder complaints through its message log, which would
// print them to the terminal. While a picture is decoded they are kept here instead, and
// the last one explains a failed read.
class DecoderMessages {
 public:
  DecoderMessages() : previous_(qInstallMessageHandler(&Handle)) {
    outer_ = current_;
    current_ = this;
  }
  ~DecoderMessages() {
    current_ = outer_;
    qInstallMessageHandler(previous_);
  }
  DecoderMessages(const DecoderMessages&) = delete;
  DecoderMessages& operator=(const DecoderMessages&) = delete;

  const std::string& Last() const { return last_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool fromDecoder = context.category != nullptr &&
                             std::string_view(context.category).starts_with("qt.gui.imageio");
    if (current_ != nullptr && fromDecoder) {
      current_->last_ = text.toStdString();
      return;
    }
    if (current_ != nullptr && current_->previous_ != nullptr) {
      current_->previous_(type, context, text);
    }
  }

  static thread_local DecoderMessages* current_;
  QtMessageHandler previous_;
  DecoderMessages* outer_ = nullptr;
  std::string last_;
};
thread_local DecoderMessages* DecoderMessages::current_ = nullptr;

Image Decode(std::span<const std::uint8_t> bytes, const std::string& name, PictureKind kind,
             Header header) {
  const char* kindName = kind == PictureKind::Bmp ? "BMP" : "JPEG";
  const char* format = kind == PictureKind::Bmp ? "bmp" : "jpeg";
  if (!QImageReader::supportedImageFormats().contains(format)) {
    throw Error("Cannot read " + Quoted(name) + ": this build has no " + kindName + " reader");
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
    Damaged(name, kindName,
            messages.Last().empty() ? reader.errorString().toStdString() : messages.Last());
  }
  if (image.width() != header.width || image.height() != header.height) {
    Damaged(name, kindName, "its pixels do not match its header");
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
  if (out.isNull()) throw Error("Not enough memory for a picture of this size");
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
    return Decode(bytes, name, PictureKind::Jpeg, CheckJpeg(bytes, name));
  }
  throw Error(Quoted(name) + " is neither a BMP nor a JPEG picture");
}

Image ReadPictureFile(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw Error("Cannot open " + Quoted(path) + ": it is a folder, not a picture file");
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const Error&) {
    throw;
  } catch (const std::exception&) {
    // The stream library reports some read failures with its own exceptions.
    throw Error("Cannot read " + Quoted(path));
  }
  return DecodePicture(bytes, path);
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  if (image.Empty()) throw Error("An empty picture cannot be written as a JPEG file");
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(false);
  writer.setOptimizedWrite(false);
  if (!writer.write(ToQImage(image))) {
    throw Error("Cannot make the JPEG picture: " + writer.errorString().toStdString());
  }
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

void WriteJpegFile(const std::string& path, const Image& image, int quality) {
  const std::vector<std::uint8_t> bytes = EncodeJpeg(image, quality);
  WriteFileAtomically(path, bytes);
}

std::optional<Image> ReadClipboardPicture() {
  if (qGuiApp == nullptr) throw Error("The clipboard needs the program's window system");
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  if (image.width() > kMaxPictureFileSide || image.height() > kMaxPictureFileSide) {
    throw Error("The picture on the clipboard is " + std::to_string(image.width()) + " x " +
                std::to_string(image.height()) + " pixels; pictures may be at most " +
                std::to_string(kMaxPictureFileSide) + " pixels on a side");
  }
  return ImageFromQImage(image);
}

void WriteClipboardPicture(const Image& image) {
  if (qGuiApp == nullptr) throw Error("The clipboard needs the program's window system");
  QGuiApplication::clipboard()->setImage(ToQImage(image));
}

}  // namespace pirukado
