#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/common/error.h"
#include "core/picture/image.h"

namespace pirukado {

// Reads a PNG picture of 8-bit truecolour (RGB) or truecolour with alpha, not interlaced,
// as this program writes them. Every chunk's CRC is checked, the size is held to the
// picture limits before a pixel is made, and the pixel data must fill the picture exactly.
// Alpha is dropped. Throws Error: DamagedPicture (format PNG) naming `path`, or
// PictureTooLarge naming `source`.
Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& path = {},
                PictureSource source = PictureSource::File);

}  // namespace pirukado
