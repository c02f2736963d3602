#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/common/error.h"
#include "core/score/score.h"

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

// The pen or the brush a player has selected. An object equal to the selected one is
// reused; otherwise the new one is created in the lowest free slot and selected before the
// old one is deleted, so that no player ever sees a selected object deleted. The writers
// supply the records of their own format.
template <class Key>
class ObjectSelection {
 public:
  template <class Create, class Select, class Delete>
  void Use(const Key& key, ObjectSlots& slots, Create create, Select select, Delete remove) {
    if (current_ && current_->key == key) return;
    const int slot = slots.Allocate();
    create(slot);
    select(slot);
    if (current_) {
      remove(current_->slot);
      slots.Release(current_->slot);
    }
    current_ = Entry{slot, key};
  }
  // The slot of the selected object, if any.
  std::optional<int> Slot() const {
    return current_ ? std::optional<int>(current_->slot) : std::nullopt;
  }

 private:
  struct Entry {
    int slot;
    Key key;
  };
  std::optional<Entry> current_;
};

// Both formats need at least one pixel to describe.
inline void CheckMetaPictureSize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0)
    throw Error::Internal("A metafile needs a picture size of at least 1 x 1.");
}

}  // namespace pirukado
