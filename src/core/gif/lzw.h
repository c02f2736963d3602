#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/common/large_blocks.h"
#include "core/gif/gif_writer.h"
#include "core/picture/image.h"

namespace pirukado {

// GIF's variable-width LZW (GIF89a appendix F) with a directly indexed dictionary: the
// code of the string P extended by pixel v (P a code, or a pixel value for a one-pixel
// string) is stored at [v][P], so every lookup is one array read. The 2 MB table is allocated once
// per encoder and reused for every image; instead of wiping it at each reset, the encoder clears
// just the entries it assigned.
//
// Runs of one value take a short cut with the same result: while the string is a run of
// value v, the codes of the runs of v the dictionary holds are kept in order, so a run of
// pixels is matched in one step instead of one lookup per pixel.
class LzwEncoder {
 public:
  LzwEncoder();

  // Appends the image data of width x height pixels (rows `stride` bytes apart, every value
  // below 2^gifColorBits): data sub-blocks of at most 255 bytes and the 0x00 terminator.
  // gifColorBits is the image's code size, 2 to 8.
  // With a drain for the sink `out`, `out` is handed to it whenever it has grown past
  // `drainAt` bytes, so that the data can go on to a file while the image is encoded; the
  // drain empties it. Other sinks are never drained.
  void Encode(ByteSink& out, int gifColorBits, const std::uint8_t* pixels, std::ptrdiff_t stride,
              int width, int height);
  // The same with each row written by fillRow(y, row) as it is reached, for pictures whose
  // indices are worked out on the way.
  void Encode(ByteSink& out, int gifColorBits,
              const std::function<void(int y, std::uint8_t* row)>& fillRow, int width, int height);
  void SetDrain(const ByteSink& sink, std::function<void(ByteSink&)> drain, std::size_t drainAt);
  // With a tight end the data closes with the end code's last bits in one byte; without it
  // (the fixed format), a zero code pads them and whole bytes it fills go out too.
  void SetTightEnd(bool tight) { tightEnd_ = tight; }

 private:
  template <typename RowAt>
  void EncodeRows(ByteSink& out, int gifColorBits, RowAt rowAt, int width, int height);
  void Flush(ByteSink& out, std::uint8_t*& dst, bool last);

  std::vector<std::uint16_t, LargeBlockAllocator<std::uint16_t>> table_;  // 256 x 4096, zero
                                                                          // outside Encode
  std::vector<std::uint32_t> slotOf_;  // table position each assigned code was stored at
  // Codes of the runs v^2 .. v^runMax_[v] at [v][length]; read only up to runMax_[v].
  std::unique_ptr<std::uint16_t[]> runCodes_;
  std::array<std::uint16_t, 256> runMax_{};
  std::vector<std::uint8_t> chunk_;  // packed codes not yet cut into sub-blocks
  std::vector<std::uint8_t> row_;    // a row written by fillRow
  const ByteSink* drained_ = nullptr;
  std::function<void(ByteSink&)> drain_;
  std::size_t drainAt_ = 0;
  bool tightEnd_ = false;
};

// Encodes the inclusive rectangle left..right, top..bottom of the picture. Throws Error when
// the rectangle is empty or leaves the picture, or a pixel does not fit gifColorBits.
void EncodeLzw(const IndexedImage& picture, int gifColorBits, ByteSink& out, int left, int top,
               int right, int bottom, LzwEncoder* encoder = nullptr);

}  // namespace pirukado
