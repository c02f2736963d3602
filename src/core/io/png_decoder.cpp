/*
 * Turns PNG bytes held in memory into an Image in one pass over the chunks. The loop checks a
 * chunk's CRC, takes the size and pixel layout from IHDR, and feeds IDAT data to a zlib inflater
 * whose output buffer was sized from that header. After IEND the finished rows are taken out,
 * unfiltered in place and copied into the picture as RGB. IHDR has to come first, because the
 * inflater exists only from then on. Damage leaves as an exception, so a half-read picture is
 * never returned.
 */
#include "core/io/png_decoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/common/picture_limits.h"

namespace pirukado {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

// The zlib stream of the IDAT chunks, inflated into exactly the bytes the header promises.
class PixelInflater {
 public:
  PixelInflater(std::size_t size, const std::string& path) : out_(size), path_(path) {
    // inflateInit reads the allocator fields and next_in before it sets up its state; zeros select
    // zlib's own allocators.
    std::memset(&stream_, 0, sizeof stream_);
    if (inflateInit(&stream_) != Z_OK) Fail(PictureDamage::DecoderFailed, "zlib did not start");
    stream_.next_out = out_.data();
    stream_.avail_out = uInt(out_.size());
  }
  ~PixelInflater() { inflateEnd(&stream_); }
  // A copy would share zlib's internal state, end it twice, and keep next_out pointing into the
  // other object's buffer.
  PixelInflater(const PixelInflater&) = delete;
  PixelInflater& operator=(const PixelInflater&) = delete;

  // IDAT boundaries may fall anywhere in the zlib stream, so stream_ carries the state from one
  // call to the next and only the input pointer is renewed.
  void Feed(const std::uint8_t* data, std::size_t size) {
    if (finished_) {
      // Empty chunks after the end of the stream are accepted; further data is not.
      if (size > 0) Fail(PictureDamage::SizeMismatch);
      return;
    }
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = uInt(size);
    while (stream_.avail_in > 0) {
      const int status = inflate(&stream_, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        finished_ = true;
        if (stream_.avail_in > 0) Fail(PictureDamage::SizeMismatch);
        return;
      }
      // With the output full, inflate can still consume the end of the stream. Z_BUF_ERROR in that
      // state means there are more pixels than the header promised.
      if (status == Z_BUF_ERROR && stream_.avail_out == 0) Fail(PictureDamage::SizeMismatch);
      if (status != Z_OK) Fail(PictureDamage::DecoderFailed, "its compressed pixels are damaged");
    }
  }

  // The pixel rows, once the stream has ended with exactly as many bytes as promised.
  std::vector<std::uint8_t> TakeRows() {
    if (!finished_) Fail(PictureDamage::ScanDataCutShort);
    // The stream ended properly but gave too few bytes, which would leave the last rows as zeros.
    if (stream_.avail_out != 0) Fail(PictureDamage::SizeMismatch);
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(PictureDamage damage, const std::string& detail = {}) {
    throw Error::Damaged(path_, FileFormat::Png, damage, 0, detail);
  }

  z_stream stream_;
  std::vector<std::uint8_t> out_;
  // Held by reference, so the string passed to the constructor must outlive this object.
  const std::string& path_;
  bool finished_ = false;
};

// Picks the neighbour closest to a + b - c. For a = 10, b = 20, c = 12 the estimate is 18, the
// distances are 8, 2 and 6, and b wins. Ties go to a, then b, and that order is part of the
// format.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes each row's filter in place (PNG standard, 9.2).
void Unfilter(std::vector<std::uint8_t>& data, int height, std::size_t rowBytes, int bpp,
              const std::string& path) {
  const std::uint8_t* previous = nullptr;
  for (int y = 0; y < height; ++y) {
    // A line is one filter byte followed by rowBytes of pixels.
    std::uint8_t* line = data.data() + std::size_t(y) * (rowBytes + 1);
    const std::uint8_t filter = line[0];
    std::uint8_t* row = line + 1;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // The byte bpp back is the same channel of the pixel to the left. It is already restored, so
      // the row must be walked from left to right.
      const int left = i >= std::size_t(bpp) ? row[i - bpp] : 0;
      const int up = previous ? previous[i] : 0;
      const int upLeft = previous && i >= std::size_t(bpp) ? previous[i - bpp] : 0;
      int add = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          add = left;
          break;
        case 2:
          add = up;
          break;
        case 3:
          // The sum is made in int: 255 and 254 give 509 and then 254, where an 8-bit sum would
          // wrap.
          add = (left + up) / 2;
          break;
        case 4:
          add = Paeth(left, up, upLeft);
          break;
        default:
          throw Error::Damaged(path, FileFormat::Png, PictureDamage::DecoderFailed, 0,
                               "a row has the unknown filter " + std::to_string(filter));
      }
      // Filters work modulo 256: 200 + 100 is stored as 44.
      row[i] = std::uint8_t(row[i] + add);
    }
    previous = row;
  }
}

}  // namespace

Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& path,
                PictureSource source) {
  auto fail = [&](PictureDamage damage, const std::string& detail = {}) {
    throw Error::Damaged(path, FileFormat::Png, damage, 0, detail);
  };
  if (bytes.size() < kSignature.size() ||
      std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
    fail(PictureDamage::UnknownHeader);
  }
  std::size_t at = kSignature.size();
  int width = 0;
  int height = 0;
  int bpp = 0;
  std::optional<PixelInflater> pixels;
  bool ended = false;
  bool first = true;
  while (!ended) {
    // 12 bytes are the least a chunk takes: length, type and CRC around no data. Data that runs
    // out before IEND also ends here.
    if (bytes.size() - at < 12) fail(PictureDamage::CutShort);
    const std::uint32_t length = BigEndian32(&bytes[at]);
    // The check above keeps the subtraction from wrapping.
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) fail(PictureDamage::CutShort);
    const std::uint8_t* type = &bytes[at + 4];
    const std::uint8_t* data = &bytes[at + 8];
    const std::uint32_t crc = BigEndian32(data + length);
    // The CRC covers the type and the data but not the length field, hence 4 + length bytes from
    // type.
    if (std::uint32_t(crc32(crc32(0, nullptr, 0), type, 4 + length)) != crc) {
      fail(PictureDamage::DecoderFailed, "a chunk fails its CRC check");
    }
    at += 12 + std::size_t(length);
    const std::string name(reinterpret_cast<const char*>(type), 4);
    // Refuses both a first chunk other than IHDR and a second IHDR later on, so the inflater is
    // made once and is there for every IDAT.
    if (first != (name == "IHDR")) fail(PictureDamage::UnknownHeader);
    first = false;
    if (name == "IHDR") {
      if (length != 13) fail(PictureDamage::UnknownHeader);
      const std::uint32_t w = BigEndian32(data);
      const std::uint32_t h = BigEndian32(data + 4);
      const std::uint8_t depth = data[8];
      const std::uint8_t colorType = data[9];
      if (w == 0 || h == 0) fail(PictureDamage::NoPixels);
      if (depth != 8 || (colorType != 2 && colorType != 6) || data[10] != 0 || data[11] != 0 ||
          data[12] != 0) {
        fail(PictureDamage::UnknownHeader);
      }
      // The size is tested while still unsigned, ahead of the casts to int and the allocation
      // below.
      if (!PictureSizeAllowed(w, h)) CheckPictureSize(source, path, w, h);
      width = int(w);
      height = int(h);
      bpp = colorType == 6 ? 4 : 3;
      // The extra byte per row is the filter type: 100 x 50 in RGB needs (300 + 1) * 50 = 15050
      // bytes.
      pixels.emplace((std::size_t(width) * bpp + 1) * std::size_t(height), path);
    } else if (name == "IDAT") {
      pixels->Feed(data, length);
    } else if (name == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0 && name != "PLTE") {
      // A critical chunk this reader does not know: the picture cannot be read safely.
      fail(PictureDamage::UnknownHeader);
    }
  }
  // Also throws when no IDAT came at all, since the stream then never finished.
  std::vector<std::uint8_t> rows = pixels->TakeRows();
  pixels.reset();
  const std::size_t rowBytes = std::size_t(width) * bpp;
  Unfilter(rows, height, rowBytes, bpp, path);
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.data() + std::size_t(y) * (rowBytes + 1) + 1;
    Color* out = picture.Row(y);
    // Stepping by bpp passes over the fourth byte of an RGBA pixel.
    for (int x = 0; x < width; ++x) out[x] = RGB(row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]);
  }
  return picture;
}

}  // namespace pirukado
