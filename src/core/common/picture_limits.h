#pragma once

#include <cstdint>
#include <string>

#include "core/common/error.h"

namespace pirukado {

// Every picture the program takes in (a picture file, the clipboard, a new background, the
// size stored in a score) is held to these before a pixel is allocated, so that a small
// file cannot ask for gigabytes. 8192 x 8192 fits; so does 16384 x 4096.
constexpr int kMaxPictureSide = 16384;
constexpr std::int64_t kMaxPicturePixels = std::int64_t(64) * 1024 * 1024;

// More scans than this in one JPEG are refused: a usual progressive file has about ten, and
// each scan costs the decoder a pass over the whole picture.
constexpr int kMaxJpegScans = 100;

// True when a picture of this size may be made.
constexpr bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Throws Error (PictureTooLarge, naming the source) unless PictureSizeAllowed; sizes below
// 1 are left to the caller, who knows whether they mean damage.
void CheckPictureSize(PictureSource source, const std::string& path, std::int64_t width,
                      std::int64_t height);

}  // namespace pirukado
