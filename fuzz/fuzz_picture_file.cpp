// The batch tool's picture reading on any bytes, as a file: the input is written to a file
// and read through the path every picture option takes (the header checks, the bounded
// reading, the size budget, Qt's decoders under their allocation limit). It refuses with an
// Error or gives a picture within the limits. Run with -rss_limit_mb so that a picture
// costing more than its size says is a finding, and with -timeout for a slow one.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "core/common/picture_limits.h"
#include "core/io/atomic_file.h"
#include "fuzz/fuzz_common.h"
#include "qt/picture_io.h"

namespace {

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

std::string gPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The picture plug-ins load through the application object; it lives as long as the run.
  qInstallMessageHandler(&DropMessages);
  static QCoreApplication app(*argc, *argv);
  const char* folder = std::getenv("TMPDIR");
  gPath = std::string(folder != nullptr ? folder : "/tmp") + "/pirukado-fuzz-picture-" +
          std::to_string(QCoreApplication::applicationPid());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pirukado;
  WriteFileAtomically(gPath, std::span<const std::uint8_t>(data, size));
  Image picture;
  try {
    picture = ReadAnyPictureFile(gPath);
  } catch (const Error&) {
    return 0;
  }
  PIRUKADO_FUZZ_CHECK(PictureSizeAllowed(picture.Width(), picture.Height()));
  return 0;
}
