// Blocks for pictures: a freed block small enough is kept and handed out again for the next
// block of its size, while a large one goes back to the system at once, so that memory at
// the picture size limit is not held idle.
#include "core/common/large_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace pirukado {
namespace {

// The resident memory of this process, in bytes.
std::size_t Resident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::size_t(std::stoull(line.substr(6))) * 1024;
  }
  return 0;
}

TEST(LargeBlocks, SmallBlocksAreReusedAndLargeOnesGoBack) {
  ReleaseKeptLargeBlocks();
  // A block of a few megabytes comes back for the next of its size.
  constexpr std::size_t kSmall = std::size_t(6) << 20;
  void* first = AllocateLargeBlock(kSmall);
  std::memset(first, 1, kSmall);
  FreeLargeBlock(first, kSmall);
  void* again = AllocateLargeBlock(kSmall);
  EXPECT_EQ(again, first);
  FreeLargeBlock(again, kSmall);

  // A picture-sized block is no longer resident once freed.
  constexpr std::size_t kLarge = std::size_t(192) << 20;
  void* large = AllocateLargeBlock(kLarge);
  std::memset(large, 1, kLarge);
  const std::size_t used = Resident();
  FreeLargeBlock(large, kLarge);
  const std::size_t after = Resident();
  EXPECT_GE(used, after + (kLarge / 4) * 3) << "used " << used << ", after " << after;
  ReleaseKeptLargeBlocks();
}

}  // namespace
}  // namespace pirukado
