#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pirukado {

// Bytes that never change once made, shared by every copy: a song file can be hundreds of
// megabytes, and the document, its undo steps and a file being saved all hold the same
// one. Reads like a const vector.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Takes the vector's bytes without copying them when it is moved in.
  SharedBytes(std::vector<std::uint8_t> bytes)  // NOLINT: a vector reads as its bytes
      : bytes_(bytes.empty()
                   ? nullptr
                   : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

  const std::uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size(); }
  std::uint8_t operator[](std::size_t i) const { return (*bytes_)[i]; }
  std::span<const std::uint8_t> Span() const { return {data(), size()}; }
  // Whether two values share one copy of their bytes.
  bool SharesWith(const SharedBytes& other) const { return bytes_ == other.bytes_; }

  friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return a.bytes_ == b.bytes_ || std::ranges::equal(a.Span(), b.Span());
  }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

// The sound track of a drawing song: the song file's own bytes, never re-encoded, and where
// and how loudly it plays against the frames.
struct Song {
  // The file as it was opened; empty when the score has no song. Copies of a song share
  // these bytes.
  SharedBytes bytes;
  // The file's name without its folder, shown to the user and used for the song's format.
  std::string name;
  // Where frame 0 starts in the song, in milliseconds; negative when the drawing starts
  // before the song.
  std::int64_t offsetMs = 0;
  // The song's loudness in percent of the file's own, 0 to 200.
  int volumePercent = 100;
  // The beat found by tap tempo or set by the user; 0 beats per minute when none is known.
  double beatsPerMinute = 0.0;
  // Where the first beat falls in the song, in milliseconds.
  std::int64_t beatOffsetMs = 0;

  bool Present() const { return !bytes.empty(); }
  friend bool operator==(const Song&, const Song&) = default;
};

// Limits of a song's settings.
constexpr int kMaxSongVolumePercent = 200;
// Ten hours either way.
constexpr std::int64_t kMaxSongOffsetMs = std::int64_t(10) * 60 * 60 * 1000;

}  // namespace pirukado
