#include "core/io/bmp.h"

#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

void PutU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
  PutU16(p, v);
  PutU16(p + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const Image& image) {
  if (image.Empty()) throw Error::EmptyPicture(FileFormat::Bmp);
  // Layout from the Windows BMP documentation: a 14-byte file header, a 40-byte info
  // header, then the pixel rows from the bottom up, each B, G, R and padded to 4 bytes.
  constexpr std::uint32_t kHeaderSize = 14 + 40;
  const int width = image.Width();
  const int height = image.Height();
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  const std::size_t pixelBytes = stride * std::size_t(height);
  if (pixelBytes > 0xFFFFFFFFu - kHeaderSize) {
    throw Error::TooLargeFor(FileFormat::Bmp, width, height);
  }
  std::vector<std::uint8_t> out(kHeaderSize + pixelBytes, 0);
  std::uint8_t* h = out.data();
  h[0] = 'B';
  h[1] = 'M';
  PutU32(h + 2, std::uint32_t(out.size()));
  PutU32(h + 10, kHeaderSize);
  PutU32(h + 14, 40);
  PutU32(h + 18, std::uint32_t(width));
  PutU32(h + 22, std::uint32_t(height));  // positive: bottom-up
  PutU16(h + 26, 1);                      // planes
  PutU16(h + 28, 24);                     // bits per pixel
  PutU32(h + 30, 0);                      // BI_RGB
  PutU32(h + 34, std::uint32_t(pixelBytes));
  // Resolution, colours used and important colours stay 0.
  for (int y = 0; y < height; ++y) {
    const Color* src = image.Row(y);
    std::uint8_t* dst = out.data() + kHeaderSize + stride * std::size_t(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const Color c = src[x];
      dst[0] = BlueOf(c);
      dst[1] = GreenOf(c);
      dst[2] = RedOf(c);
      dst += 3;
    }
  }
  return out;
}

void WriteBmpFile(const std::string& path, const Image& image) {
  const std::vector<std::uint8_t> bytes = EncodeBmp24(image);
  WriteFileAtomically(path, bytes);
}

}  // namespace pirukado
