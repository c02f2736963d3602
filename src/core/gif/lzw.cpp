#include "core/gif/lzw.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

constexpr int kMaxCodes = 4096;
constexpr std::uint32_t kCodeLimit = 4095;  // code 4095 is never assigned

}  // namespace

LzwEncoder::LzwEncoder() : table_(std::size_t(kMaxCodes) * 256, 0), slotOf_(kMaxCodes, 0) {}

void LzwEncoder::Encode(ByteSink& out, int gifColorBits, const std::uint8_t* pixels,
                        std::ptrdiff_t stride, int width, int height) {
  if (gifColorBits < 3 || gifColorBits > 8) {
    throw Error::Internal("GIF colour bits must be 3 to 8, not " + std::to_string(gifColorBits));
  }
  if (width <= 0 || height <= 0)
    throw Error::Internal("LZW: the rectangle to encode holds no pixel");
  unsigned seen = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + y * stride;
    for (int x = 0; x < width; ++x) seen |= row[x];
  }
  if (seen >> gifColorBits) {
    throw Error::Internal("LZW: a pixel value does not fit in " + std::to_string(gifColorBits) +
                          " bits");
  }

  const unsigned shift = unsigned(gifColorBits);
  const std::uint32_t clearCode = 1u << shift;
  // Entry (P, v) sits at v * 4096 + P: the entries for one pixel value share a row, so a
  // run of one colour keeps reading within 8 KB.
  const std::uint32_t endCode = clearCode + 1;
  std::uint16_t* const table = table_.data();
  std::uint32_t* const slotOf = slotOf_.data();

  std::uint32_t next = clearCode + 2;  // N
  unsigned codeBits = shift + 1;       // W
  std::uint64_t acc = 0;               // pending bits, least significant first
  unsigned accBits = 0;

  // 12 bits per pixel at most, plus the clear, end and padding codes.
  const std::size_t bound = std::size_t(width) * std::size_t(height) * 2 + 64;
  if (data_.size() < bound) data_.resize(bound);
  std::uint8_t* dst = data_.data();

  auto emit = [&](std::uint32_t code) {
    if ((1u << codeBits) < next) ++codeBits;
    acc |= std::uint64_t(code) << accBits;
    accBits += codeBits;
    if (accBits >= 32) {
      const std::uint32_t low = std::uint32_t(acc);
      dst[0] = std::uint8_t(low);
      dst[1] = std::uint8_t(low >> 8);
      dst[2] = std::uint8_t(low >> 16);
      dst[3] = std::uint8_t(low >> 24);
      dst += 4;
      acc >>= 32;
      accBits -= 32;
    }
  };
  auto reset = [&] {
    for (std::uint32_t code = clearCode + 2; code < next; ++code) table[slotOf[code]] = 0;
    next = clearCode + 2;
    codeBits = shift + 1;
  };

  emit(clearCode);
  std::uint32_t prefix = pixels[0];  // P; it also names the string's row
  int x = 1;
  for (int y = 0; y < height; ++y, x = 0) {
    const std::uint8_t* row = pixels + y * stride;
    for (; x < width; ++x) {
      const std::uint32_t v = row[x];
      const std::uint32_t slot = (v << 12) | prefix;
      const std::uint16_t found = table[slot];
      if (found != 0) {
        prefix = found;
        continue;
      }
      emit(prefix);
      if (next < kCodeLimit) {
        table[slot] = std::uint16_t(next);
        slotOf[next] = slot;
        ++next;
      } else {
        emit(clearCode);
        reset();
      }
      prefix = v;
    }
  }
  emit(prefix);
  emit(endCode);
  while (accBits >= 8) {
    *dst++ = std::uint8_t(acc);
    acc >>= 8;
    accBits -= 8;
  }
  // The final code 0 pads the last byte: whole bytes it completes go out, bits left over are
  // dropped; when it completes none, the pending bits still go out as one byte.
  if (accBits > 0) {
    unsigned total = accBits + codeBits;
    if (total < 8) total = 8;
    for (; total >= 8; total -= 8) {
      *dst++ = std::uint8_t(acc);
      acc >>= 8;
    }
  }
  reset();

  const std::size_t size = std::size_t(dst - data_.data());
  for (std::size_t at = 0; at < size; at += 255) {
    const std::size_t n = std::min<std::size_t>(255, size - at);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), data_.begin() + std::ptrdiff_t(at),
               data_.begin() + std::ptrdiff_t(at + n));
  }
  out.push_back(0);
}

void EncodeLzw(const IndexedImage& picture, int gifColorBits, ByteSink& out, int left, int top,
               int right, int bottom, LzwEncoder* encoder) {
  if (left < 0 || top < 0 || right >= picture.Width() || bottom >= picture.Height() ||
      left > right || top > bottom) {
    throw Error::Internal("LZW: rectangle (" + std::to_string(left) + ", " + std::to_string(top) +
                          ") - (" + std::to_string(right) + ", " + std::to_string(bottom) +
                          ") does not lie inside the " + std::to_string(picture.Width()) + " x " +
                          std::to_string(picture.Height()) + " picture");
  }
  std::optional<LzwEncoder> local;
  LzwEncoder& enc = encoder ? *encoder : local.emplace();
  const std::ptrdiff_t stride = picture.Width();
  enc.Encode(out, gifColorBits, picture.Row(top) + left, stride, right - left + 1,
             bottom - top + 1);
}

}  // namespace pirukado
