#pragma once

// Runs the built pirukado-cli (its path comes from the PIRUKADO_CLI macro) and reads what it
// wrote, for the tests of the batch tool's commands.

#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/atomic_file.h"
#include "qt/picture_io.h"
#include "support/cli_process.h"
#include "support/picture_rows.h"

namespace pirukado::testing {

inline std::string FileText(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

inline CliResult RunCli(const TempDir& dir, const std::vector<std::string>& args) {
  return RunCliArgs(args, dir.File(""));
}

// Reads a picture with Qt's own reader, independent of our loader.
inline Image ReadWithQt(const std::string& path, const char* expectedFormat = "bmp") {
  QImageReader reader(QString::fromStdString(path));
  EXPECT_EQ(reader.format().toStdString(), expectedFormat);
  const QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
  return ImageFromQImage(image);
}

// Bits per pixel stored in a BMP file's info header.
inline int BmpBitsPerPixel(const std::string& path) {
  const auto b = ReadWholeFile(path);
  return b.size() < 30 ? -1 : int(b[28] | b[29] << 8);
}

}  // namespace pirukado::testing
