#include "core/gif/lzw.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "core/common/error.h"

namespace pirukado {

namespace {

constexpr int kMaxCodes = 4096;
constexpr std::uint32_t kCodeLimit = 4095;  // code 4095 is never assigned
// Packed codes are cut into sub-blocks once this many bytes have collected; the slack
// takes the bytes written past it before the check comes round.
constexpr std::size_t kChunk = 255 * 256;
constexpr std::size_t kSlack = 64;

// The first index in [x, end) whose pixel is not v, or end; eight pixels a step.
int RunEnd(const std::uint8_t* row, int x, int end, std::uint8_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * v;
    while (x + 8 <= end) {
      std::uint64_t word;
      std::memcpy(&word, row + x, 8);
      const std::uint64_t diff = word ^ pattern;
      if (diff != 0) return x + std::countr_zero(diff) / 8;
      x += 8;
    }
  }
  while (x < end && row[x] == v) ++x;
  return x;
}

}  // namespace

LzwEncoder::LzwEncoder()
    : table_(std::size_t(kMaxCodes) * 256, 0),
      slotOf_(kMaxCodes, 0),
      runCodes_(std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(kMaxCodes) * 256)),
      chunk_(kChunk + kSlack) {}

void LzwEncoder::SetDrain(const ByteSink& sink, std::function<void(ByteSink&)> drain,
                          std::size_t drainAt) {
  drained_ = &sink;
  drain_ = std::move(drain);
  drainAt_ = drainAt;
}

// Moves the whole sub-blocks collected (all of them when `last`) to the output.
void LzwEncoder::Flush(ByteSink& out, std::uint8_t*& dst, bool last) {
  const std::size_t size = std::size_t(dst - chunk_.data());
  const std::size_t whole = last ? size : size / 255 * 255;
  for (std::size_t at = 0; at < whole; at += 255) {
    const std::size_t n = std::min<std::size_t>(255, whole - at);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), chunk_.begin() + std::ptrdiff_t(at),
               chunk_.begin() + std::ptrdiff_t(at + n));
  }
  std::memmove(chunk_.data(), chunk_.data() + whole, size - whole);
  dst = chunk_.data() + (size - whole);
  if (drain_ && &out == drained_ && out.size() >= drainAt_) drain_(out);
}

void LzwEncoder::Encode(ByteSink& out, int gifColorBits, const std::uint8_t* pixels,
                        std::ptrdiff_t stride, int width, int height) {
  EncodeRows(
      out, gifColorBits, [&](int y) { return pixels + y * stride; }, width, height);
}

void LzwEncoder::Encode(ByteSink& out, int gifColorBits,
                        const std::function<void(int y, std::uint8_t* row)>& fillRow, int width,
                        int height) {
  if (width > 0) row_.resize(std::size_t(width));
  EncodeRows(
      out, gifColorBits,
      [&](int y) {
        fillRow(y, row_.data());
        return static_cast<const std::uint8_t*>(row_.data());
      },
      width, height);
}

template <typename RowAt>
void LzwEncoder::EncodeRows(ByteSink& out, int gifColorBits, RowAt rowAt, int width, int height) {
  // The file's colour bits are 3 to 8; an image may start its codes at 2 bits.
  if (gifColorBits < 2 || gifColorBits > 8) {
    throw Error::Internal("GIF colour bits must be 2 to 8, not " + std::to_string(gifColorBits));
  }
  if (width <= 0 || height <= 0)
    throw Error::Internal("LZW: the rectangle to encode holds no pixel");
  // Each row is checked as it is reached; the caller drops what a failure leaves behind.
  auto checked = [&](const std::uint8_t* row) {
    unsigned seen = 0;
    for (int x = 0; x < width; ++x) seen |= row[x];
    if (seen >> gifColorBits) {
      throw Error::Internal("LZW: a pixel value does not fit in " + std::to_string(gifColorBits) +
                            " bits");
    }
    return row;
  };

  const unsigned shift = unsigned(gifColorBits);
  const std::uint32_t clearCode = 1u << shift;
  // Entry (P, v) sits at v * 4096 + P: the entries for one pixel value share a row, so a
  // run of one colour keeps reading within 8 KB.
  const std::uint32_t endCode = clearCode + 1;
  std::uint16_t* const table = table_.data();
  std::uint32_t* const slotOf = slotOf_.data();
  std::uint16_t* const runCodes = runCodes_.get();
  std::uint16_t* const runMax = runMax_.data();

  std::uint32_t next = clearCode + 2;  // N
  unsigned codeBits = shift + 1;       // W
  std::uint64_t acc = 0;               // pending bits, least significant first
  unsigned accBits = 0;

  std::uint8_t* dst = chunk_.data();
  std::uint8_t* const limit = chunk_.data() + kChunk;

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
      if (dst >= limit) Flush(out, dst, false);
    }
  };
  auto reset = [&] {
    for (std::uint32_t code = clearCode + 2; code < next; ++code) table[slotOf[code]] = 0;
    next = clearCode + 2;
    codeBits = shift + 1;
    std::fill_n(runMax, clearCode, std::uint16_t(1));
  };
  std::fill_n(runMax, clearCode, std::uint16_t(1));

  // A failure half way (a bad pixel, a full disk behind the drain) leaves the table clean for
  // the next image.
  try {
    const std::uint8_t* row = checked(rowAt(0));
    emit(clearCode);
    std::uint32_t prefix = row[0];  // P; it also names the string's row
    // While the string is a run, its value and length; a length of 0 means a mixed string.
    std::uint32_t runValue = row[0];
    std::uint32_t runLength = 1;
    int x = 1;
    for (int y = 0; y < height; ++y, x = 0) {
      if (y > 0) row = checked(rowAt(y));
      while (x < width) {
        const std::uint32_t v = row[x];
        if (runLength != 0 && v == runValue) {
          // The run goes on for `left` more pixels: take the longest known run that fits,
          // write it out, and start again from the pixel that did not fit, as the pixel by
          // pixel lookups would.
          const int end = RunEnd(row, x + 1, width, std::uint8_t(v));
          std::uint32_t left = std::uint32_t(end - x);
          x = end;
          std::uint16_t* const codes = runCodes + (v << 12);
          for (;;) {
            const std::uint32_t known = runMax[v];
            if (runLength + left <= known) {
              runLength += left;
              break;
            }
            left -= known - runLength;
            runLength = known;
            prefix = runLength == 1 ? v : codes[runLength];
            emit(prefix);
            if (next < kCodeLimit) {
              const std::uint32_t slot = (v << 12) | prefix;
              table[slot] = std::uint16_t(next);
              slotOf[next] = slot;
              codes[runLength + 1] = std::uint16_t(next);
              runMax[v] = std::uint16_t(runLength + 1);
              ++next;
            } else {
              emit(clearCode);
              reset();
            }
            runLength = 1;
            if (--left == 0) break;
          }
          prefix = runLength == 1 ? v : codes[runLength];
          continue;
        }
        ++x;
        const std::uint32_t slot = (v << 12) | prefix;
        const std::uint16_t found = table[slot];
        if (found != 0) {
          prefix = found;
          runLength = 0;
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
        runValue = v;
        runLength = 1;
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
      unsigned total = tightEnd_ ? 8 : accBits + codeBits;
      if (total < 8) total = 8;
      for (; total >= 8; total -= 8) {
        *dst++ = std::uint8_t(acc);
        acc >>= 8;
      }
    }
  } catch (...) {
    reset();
    throw;
  }
  reset();
  Flush(out, dst, true);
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
