#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pirukado {

// Writes the bytes as the whole content of the file at path: they go to a temporary file
// beside it, every write is checked, the data is flushed to disk, and only then is the
// temporary renamed over the target. On failure the target is untouched (an existing file
// keeps its old content, a new one does not appear), the temporary is removed, and Error is
// thrown with the reason.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The same rule for a file written as it is produced: the bytes go to a temporary file
// beside the target as they come, and Commit() flushes them to disk and renames the
// temporary over the target. A writer destroyed without a commit (a failure on the way)
// removes the temporary and leaves the target untouched. Failures throw Error.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::span<const std::uint8_t> bytes);
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& what, int err);

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
};

// Reads a whole file; throws Error naming the file when it cannot be opened or read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace pirukado
