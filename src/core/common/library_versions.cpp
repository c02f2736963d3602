/*
 * Collects library names with the versions they report when called, unpacking libwebp's packed
 * integers into dotted text and taking zlib's string as it is.
 */
#include "core/common/library_versions.h"

#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

namespace pirukado {

namespace {

// libwebp packs its version as 0xMMmmpp.
std::string WebpVersion(int packed) {
  // For example, 0x010302 gives "1.3.2".
  return std::to_string((packed >> 16) & 0xFF) + "." + std::to_string((packed >> 8) & 0xFF) + "." +
         std::to_string(packed & 0xFF);
}

}  // namespace

std::vector<LibraryVersion> CoreLibraryVersions() {
  return {
      {"libwebp", WebpVersion(WebPGetEncoderVersion())},
      {"libwebpmux", WebpVersion(WebPGetMuxVersion())},
      {"zlib", zlibVersion()},
  };
}

}  // namespace pirukado
