#include "core/common/large_blocks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pirukado {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t Rounded(std::size_t bytes) {
  return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

#if defined(__linux__)

// Freed blocks kept for reuse, at most this many and this many bytes together; the oldest
// goes first. Kept memory stays resident, so a block larger than the bytes allowed is given
// back at once: a picture at the size limit would otherwise cost its whole size again.
constexpr std::size_t kKeptBlocks = 3;
constexpr std::size_t kKeptBytes = std::size_t(32) << 20;

struct KeptBlock {
  void* block;
  std::size_t size;  // rounded
};

std::mutex& KeptMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<KeptBlock>& Kept() {
  static std::vector<KeptBlock> kept;
  return kept;
}

void* TakeKept(std::size_t size) {
  std::lock_guard lock(KeptMutex());
  auto& kept = Kept();
  const auto it =
      std::find_if(kept.begin(), kept.end(), [&](const KeptBlock& k) { return k.size == size; });
  if (it == kept.end()) return nullptr;
  void* block = it->block;
  kept.erase(it);
  return block;
}

// The blocks to give back after one was freed: the block itself, or the oldest kept.
struct Dropped {
  std::array<KeptBlock, kKeptBlocks + 1> blocks{};
  std::size_t count = 0;
};

Dropped Keep(KeptBlock block) noexcept {
  Dropped drop;
  if (block.size > kKeptBytes) {
    drop.blocks[drop.count++] = block;
    return drop;
  }
  try {
    std::lock_guard lock(KeptMutex());
    auto& kept = Kept();
    kept.push_back(block);
    std::size_t bytes = 0;
    for (const KeptBlock& k : kept) bytes += k.size;
    while (kept.size() > kKeptBlocks || bytes > kKeptBytes) {
      drop.blocks[drop.count++] = kept.front();
      bytes -= kept.front().size;
      kept.erase(kept.begin());
    }
  } catch (...) {
    // Nothing was kept: the block goes back at once.
    drop.blocks[drop.count++] = block;
  }
  return drop;
}

#endif

}  // namespace

#if defined(__linux__)

void* AllocateLargeBlock(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes == 0 ? 1 : bytes);
  if (bytes > std::size_t(-1) - 2 * kHugePage) throw std::bad_alloc();
  const std::size_t size = Rounded(bytes);
  if (void* kept = TakeKept(size)) return kept;
  // Map one huge page more than needed and give back what lies outside the aligned block.
  void* mapped =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  void* block = reinterpret_cast<void*>(aligned);
  ::madvise(block, size, MADV_HUGEPAGE);  // a hint only: without it the block still works
  return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < kHugePage) {
    ::operator delete(block);
    return;
  }
  const Dropped drop = Keep({block, Rounded(bytes)});
  for (std::size_t i = 0; i < drop.count; ++i) {
    ::munmap(drop.blocks[i].block, drop.blocks[i].size);
  }
}

void ReleaseKeptLargeBlocks() noexcept {
  std::vector<KeptBlock> kept;
  {
    std::lock_guard lock(KeptMutex());
    kept.swap(Kept());
  }
  for (const KeptBlock& k : kept) ::munmap(k.block, k.size);
}

#else

void* AllocateLargeBlock(std::size_t bytes) {
  return ::operator new(bytes == 0 ? 1 : bytes);
}

void FreeLargeBlock(void* block, std::size_t) noexcept {
  ::operator delete(block);
}

void ReleaseKeptLargeBlocks() noexcept {}

#endif

}  // namespace pirukado
