#pragma once

#include <cstddef>
#include <new>

namespace pirukado {

// Memory for pictures and other large tables. A block of 2 MB or more is mapped on its own,
// 2 MB aligned, and offered to the system as huge pages, so that touching a large picture
// for the first time costs a few hundred page faults rather than tens of thousands (on
// virtual machines each fault is dear). Smaller blocks come from the ordinary heap.
//
// Fresh memory must also be cleared by the system, which for a large picture costs more
// than copying it: a few freed blocks, up to 32 MiB together, are kept and handed out again
// for the next block of the same size, so that work passes that follow each other reuse
// their pictures. Larger blocks go back at once: kept memory stays resident, and a picture
// near the size limit kept idle would cost its whole size again. ReleaseKeptLargeBlocks
// gives the kept ones back when a long piece of work is over.
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;
void ReleaseKeptLargeBlocks() noexcept;

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;

  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }

  template <typename U>
  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) {
    return true;
  }
};

}  // namespace pirukado
