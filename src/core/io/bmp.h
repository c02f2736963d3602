#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/picture/image.h"

namespace pirukado {

// A standard Windows BMP file of the picture: BITMAPFILEHEADER, BITMAPINFOHEADER, 24 bits per
// pixel, rows bottom-up and padded to 4 bytes. Throws Error for an empty picture, which no
// reader would take back.
std::vector<std::uint8_t> EncodeBmp24(const Image& image);

// Writes EncodeBmp24(image) to the file, whole or not at all.
void WriteBmpFile(const std::string& path, const Image& image);

}  // namespace pirukado
