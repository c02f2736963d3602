// The picture reader on any bytes: it refuses with an Error or gives a picture within the
// limits, which our BMP writer and the reader bring back pixel for pixel.
#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <vector>

#include "core/common/picture_limits.h"
#include "core/io/bmp.h"
#include "fuzz/fuzz_common.h"
#include "qt/picture_io.h"

namespace {

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The JPEG plug-in loads through the application object; it lives as long as the run.
  qInstallMessageHandler(&DropMessages);
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  // A few bytes of run-length data may stand for a large blank picture, which is allowed
  // but takes seconds to decode under the sanitizers; the header is enough to skip those.
  {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&buffer).size();
    if (qint64(declared.width()) * declared.height() > (1 << 20)) return 0;
  }
  Image picture;
  try {
    picture = DecodePicture(std::span<const std::uint8_t>(data, size), "fuzz");
  } catch (const Error&) {
    return 0;
  }
  PIRUKADO_FUZZ_CHECK(PictureSizeAllowed(picture.Width(), picture.Height()));
  const std::vector<std::uint8_t> bmp = EncodeBmp24(picture);
  PIRUKADO_FUZZ_CHECK(DecodePicture(bmp, "again.bmp") == picture);
  return 0;
}
