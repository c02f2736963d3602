#include "qt/picture_io.h"

#include <unistd.h>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "core/common/error.h"
#include "core/common/picture_limits.h"
#include "core/io/atomic_file.h"
#include "core/io/picture_check.h"

namespace pirukado {

namespace {

enum class PictureKind { Bmp, Jpeg };

// What a decoder may allocate at most: a picture of the limits at 8 bytes a pixel.
constexpr int kDecoderAllocationLimitMb = int(kMaxPicturePixels * 8 / (1024 * 1024));

FileFormat FormatOfReader(const QByteArray& name) {
  return name == "png"                     ? FileFormat::Png
         : name == "gif"                   ? FileFormat::Gif
         : name == "webp"                  ? FileFormat::Webp
         : name == "tiff" || name == "tif" ? FileFormat::Tiff
                                           : FileFormat::None;
}

[[noreturn]] void Damaged(const std::string& name, FileFormat format, PictureDamage damage,
                          std::int64_t value = 0, const std::string& detail = {}) {
  throw Error::Damaged(name, format, damage, value, detail);
}

void CheckSide(const std::string& name, long long width, long long height) {
  CheckPictureSize(PictureSource::File, name, width, height);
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

// The libraries under Qt's plug-ins print some complaints to stderr themselves (libpng's
// errors, libtiff's warnings). While any picture is decoded, stderr goes into a file in
// memory; when the last decode ends it is restored, and what was written is handed to the
// decode that ended, as Qt's messages are.
class StderrCapture {
 public:
  StderrCapture() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_++ > 0) return;
    std::fflush(stderr);
    capture_ = ::memfd_create("pirukado-decoder-messages", MFD_CLOEXEC);
    saved_ = capture_ >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
    if (saved_ < 0 || ::dup2(capture_, STDERR_FILENO) < 0) {
      if (capture_ >= 0) ::close(capture_);
      if (saved_ >= 0) ::close(saved_);
      capture_ = saved_ = -1;
    }
  }
  ~StderrCapture() { Finish(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Ends this capture; the lines written to stderr, when it was the last one open.
  std::vector<std::string> Finish() {
    if (finished_) return {};
    finished_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (--depth_ > 0 || capture_ < 0) return {};
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(capture_, buffer, sizeof buffer, at);
      if (n <= 0 || text.size() > (1 << 16)) break;
      text.append(buffer, std::size_t(n));
      at += n;
    }
    ::close(capture_);
    capture_ = saved_ = -1;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

 private:
  static std::mutex mutex_;
  static int depth_;
  static int capture_;
  static int saved_;
  bool finished_ = false;
};
std::mutex StderrCapture::mutex_;
int StderrCapture::depth_ = 0;
int StderrCapture::capture_ = -1;
int StderrCapture::saved_ = -1;

// Qt's picture plug-ins and QImage report complaints through its message log, which would
// print them to the terminal. While a picture is decoded on this thread they are kept here
// instead, with what the libraries print to stderr: the last explains a failed read, and
// some mean the picture is damaged although the decoder returned one.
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

  // Ends the capture of stderr and adds what the libraries wrote there. Called once the
  // decoder is done, before the messages are read.
  void Collect() {
    for (std::string& line : stderr_.Finish()) messages_.push_back(std::move(line));
  }
  DecoderMessages(const DecoderMessages&) = delete;
  DecoderMessages& operator=(const DecoderMessages&) = delete;

  std::string Last() const { return messages_.empty() ? std::string() : messages_.back(); }

  // Qt refused to allocate the picture: its size is over the allocation limit.
  bool HitAllocationLimit() const {
    for (const std::string& m : messages_) {
      if (m.find("allocation limit") != std::string::npos) return true;
    }
    return false;
  }

  // The first complaint that means the data is damaged, as one sentence without the
  // library's prefix; empty when there is none. Notes about unknown tags or colour
  // profiles are not damage.
  std::string Damage() const {
    static const char* const kDamage[] = {
        "libpng error: ",
        "CRC error",
        "Corrupt",
        "Premature end",
        "truncated",
        "Truncated",
        "TIFFReadDirectory: ",
        "TIFFFillStrip",
        "TIFFFillTile",
        "ReadStrip",
        "ReadTile",
        "Read error",
        "Not enough data",
        "Unexpected end",
        "Decoding failed",
        "invalid",
    };
    for (const std::string& m : messages_) {
      if (m.find("allocation limit") != std::string::npos) continue;
      if (m.find("Unknown field") != std::string::npos) continue;
      if (m.find("iCCP") != std::string::npos || m.find("sRGB") != std::string::npos) continue;
      for (const char* mark : kDamage) {
        if (m.find(mark) == std::string::npos) continue;
        std::string text = m;
        for (const char* prefix : {"libpng error: ", "libpng warning: "}) {
          if (text.starts_with(prefix)) text.erase(0, std::strlen(prefix));
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '.')) text.pop_back();
        return text;
      }
    }
    return {};
  }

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
  StderrCapture stderr_;
};
thread_local DecoderMessages* DecoderMessages::current_ = nullptr;
std::atomic<QtMessageHandler> DecoderMessages::forward_{nullptr};

Image Decode(std::span<const std::uint8_t> bytes, const std::string& name, PictureKind kind,
             PictureHeader header) {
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
  // ordinary large photos, and no decoder gets more than a picture of the limits needs.
  reader.setAllocationLimit(kDecoderAllocationLimitMb);
  QImage image;
  DecoderMessages messages;
  const bool read = reader.read(&image);
  messages.Collect();
  if (!read) {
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
    // Read on until the end marker, never past what a picture of the frame header's size
    // can need: the walk refuses a longer file (and a huge size or too many scans) early.
    for (JpegWalk walk = WalkJpeg(bytes, path, false); walk.needMore;
         walk = WalkJpeg(bytes, path, false)) {
      const std::uint64_t room = JpegBytesAllowed(walk) + 1 - bytes.size();
      const std::size_t step =
          std::size_t(std::min<std::uint64_t>(room, std::max<std::size_t>(bytes.size(), 1 << 20)));
      if (!file.ReadMore(bytes, step)) break;
    }
  }
  return DecodePicture(bytes, path);
}

Image ReadAnyPictureFile(const std::string& path) {
  // Opened once, here: a folder, a pipe or a device is refused before Qt sees it, and the
  // batch tool remembers the file as an input it must not write over.
  InputFile input(path);
  std::vector<std::uint8_t> start;
  input.ReadUpTo(start, 64);
  const bool bmp = start.size() >= 2 && start[0] == 'B' && start[1] == 'M';
  const bool jpeg = start.size() >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
  if (bmp || jpeg) return ReadPictureFile(path);
  // The canvas the decoder will allocate, checked before Qt reads more than the header:
  // a GIF's screen may be far larger than the image Qt's size() reports.
  if (const auto declared = DeclaredCanvasSize(start)) {
    if (declared->width <= 0 || declared->height <= 0) {
      Damaged(path, declared->format, PictureDamage::NoPixels);
    }
    CheckSide(path, declared->width, declared->height);
  }
  if (::lseek(input.Descriptor(), 0, SEEK_SET) != 0) {
    throw Error::File(ErrorKind::CannotRead, path, errno);
  }
  QFile file;
  if (!file.open(input.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
    throw Error::File(ErrorKind::CannotRead, path);
  }
  // Every complaint of Qt and the libraries under it, from the first look at the file.
  DecoderMessages messages;
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  // No decoder allocates more than a picture of the limits in the widest pixel format
  // (16 bits a channel), whatever its header said.
  reader.setAllocationLimit(kDecoderAllocationLimitMb);
  if (!reader.canRead()) throw Error::File(ErrorKind::UnknownPicture, path);
  const FileFormat format = FormatOfReader(reader.format());
  const QSize size = reader.size();
  if (size.isValid()) CheckSide(path, size.width(), size.height());
  QImage image;
  const bool read = reader.read(&image);
  messages.Collect();
  if (!read || image.isNull()) {
    if (messages.HitAllocationLimit() && size.isValid()) {
      throw Error::TooLarge(PictureSource::File, path, size.width(), size.height());
    }
    if (messages.HitAllocationLimit()) {
      throw Error::TooLarge(PictureSource::File, path, kMaxPictureSide + 1LL,
                            kMaxPictureSide + 1LL);
    }
    Damaged(path, format, PictureDamage::DecoderFailed, 0,
            messages.Damage().empty() ? reader.errorString().toStdString() : messages.Damage());
  }
  CheckSide(path, image.width(), image.height());
  // A decoder that gave a picture but said its data was damaged (a bad checksum, data
  // ending early) gave a wrong one.
  if (!messages.Damage().empty()) {
    Damaged(path, format, PictureDamage::DecoderFailed, 0, messages.Damage());
  }
  return ImageFromQImage(image);
}

namespace {

QtMessageHandler gBeforeQuiet = nullptr;

void DropPictureNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const bool pictureNote = (context.category != nullptr &&
                            std::string_view(context.category).starts_with("qt.gui.imageio")) ||
                           text.startsWith(QLatin1String("libpng")) ||
                           text.startsWith(QLatin1String("TIFF"));
  if (pictureNote && type != QtFatalMsg) return;
  if (gBeforeQuiet != nullptr) {
    gBeforeQuiet(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
}

}  // namespace

void QuietPictureMessages() {
  QtMessageHandler before = qInstallMessageHandler(&DropPictureNotes);
  if (before != &DropPictureNotes) gBeforeQuiet = before;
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
