#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "images/image.h"

namespace pirukado {

// Image <-> QImage. QImage comes back as Format_RGB32.
Image ImageFromQImage(const QImage& image);
QImage ToQImage(const Image& image);

// Reads a BMP (1, 4, 8, 16, 24, 32 bits, top-down or bottom-up) or JPEG picture, the
// reader chosen by the file's content, never by its name. Throws Error naming the file
// when it is neither, is damaged, or is larger than 16384 pixels on a side.
Image ReadPictureFile(const std::string& path);

// A baseline JPEG at the given quality, written whole or not at all.
void WriteJpegFile(const std::string& path, const Image& image, int quality = 90);

}  // namespace pirukado
