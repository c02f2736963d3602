#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "score/score.h"

namespace pirukado {

// Little-endian byte building for the metafile writers: [MS-EMF] and [MS-WMF] store every
// integer little-endian.
class MetaBytes {
 public:
  std::vector<std::uint8_t>& Data() { return data_; }
  std::size_t Size() const { return data_.size(); }

  void U16(std::uint32_t v) {
    data_.push_back(std::uint8_t(v));
    data_.push_back(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void I16(std::int32_t v) { U16(std::uint32_t(v) & 0xFFFF); }
  void I32(std::int32_t v) { U32(std::uint32_t(v)); }
  void PutU16(std::size_t at, std::uint32_t v) {
    data_[at] = std::uint8_t(v);
    data_[at + 1] = std::uint8_t(v >> 8);
  }
  void PutU32(std::size_t at, std::uint32_t v) {
    PutU16(at, v & 0xFFFF);
    PutU16(at + 2, v >> 16);
  }

 private:
  std::vector<std::uint8_t> data_;
};

// The pen and brush an operation needs, compared to decide whether a new object is due.
struct PenKey {
  bool null = false;
  Color color = 0;
  int width = 0;
  friend bool operator==(const PenKey&, const PenKey&) = default;
};
struct BrushKey {
  bool null = false;
  Color color = 0;
  friend bool operator==(const BrushKey&, const BrushKey&) = default;
};

// The object table of a metafile player: a new object takes the lowest free index, which
// is how both formats' players fill their tables ([MS-WMF] and [MS-EMF], object table).
class ObjectSlots {
 public:
  explicit ObjectSlots(int first) : first_(first) {}
  int Allocate() {
    auto free = std::find(used_.begin(), used_.end(), false);
    int index = int(free - used_.begin());
    if (free == used_.end())
      used_.push_back(true);
    else
      *free = true;
    highest_ = std::max(highest_, index);
    return first_ + index;
  }
  void Release(int slot) { used_[std::size_t(slot - first_)] = false; }
  // How many table entries the picture needs, counted from index 0.
  int TableSize() const { return first_ + highest_ + 1; }

 private:
  int first_;
  int highest_ = -1;
  std::vector<bool> used_;
};

}  // namespace pirukado
