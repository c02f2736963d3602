#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace pirukado {

// Writes the bytes as the whole content of the file at path. Where the file system allows,
// the data goes into an unnamed file in the target's folder that gets a name only when it
// is complete and on disk, so that even a killed process leaves nothing behind; elsewhere
// a named temporary beside the target is used. Either way the target is replaced in one
// rename: an existing file keeps its old content on failure and its permission bits on
// success, a symbolic link is followed and the file it points to is written, and a failed
// write leaves no temporary. Throws Error (NoFileName, IsFolder, NotRegularFile,
// CannotWrite) naming the file.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The same rule for a file written as its bytes are produced: they go to the file as they
// come, and the target is replaced only in Commit. A writer destroyed without a commit (a
// failure on the way) leaves the target as it was and nothing beside it. Throws the errors
// of WriteFileAtomically naming the file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::span<const std::uint8_t> bytes);
  // For containers that go back to fill in a header once the data after it is known: moves
  // the position the next Write goes to, reads back bytes already written (fewer than asked
  // only at the end of the data), and gives the size written so far.
  void Seek(std::uint64_t offset);
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into);
  std::uint64_t Size();
  void Commit();

 private:
  void OpenNamedTemporary();
  [[noreturn]] void Fail(int err);

  std::string path_;
  std::string target_;
  std::string temporary_;  // the name the data has before the rename, if any yet
  unsigned mode_ = 0;
  int fd_ = -1;
  int slot_ = -1;
};

// A regular file opened for reading, for readers that take only what their format needs.
// A folder, a pipe or a device is refused (Error IsFolder / NotRegularFile) before
// anything is read, so that neither /dev/zero nor a FIFO can hold the program.
class InputFile {
 public:
  // Throws NoFileName, CannotOpen, IsFolder or NotRegularFile naming path.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Appends up to n more bytes to data; false when nothing was left. Throws CannotRead.
  bool ReadMore(std::vector<std::uint8_t>& data, std::size_t n);
  // Reads on until data holds `size` bytes or the file ends.
  void ReadUpTo(std::vector<std::uint8_t>& data, std::size_t size);
  // The open file, for a reader that takes the file from here; it stays this object's.
  int Descriptor() const { return fd_; }
  // How long the file was when it was opened.
  std::uint64_t Size() const { return size_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Reads at most `limit` bytes from the start of a regular file. A folder, a pipe or a
// device is refused (Error IsFolder / NotRegularFile) before anything is read, so that
// neither /dev/zero nor a FIFO can hold the program; other failures throw CannotOpen or
// CannotRead naming the file.
std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t limit);
// The same for the whole file.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Throws Error (SameFileAsInput) when output names the same file as input (the same device
// and inode, however the names are spelt or linked). A missing file matches nothing.
void CheckNotSameFile(const std::string& output, const std::string& input);

// From this call on, every file the process opens through InputFile is remembered, and a
// write whose target is one of them (AtomicFileWriter, WriteFileAtomically, TemporaryFolder)
// is refused with SameFileAsInput before anything is written and again before the rename.
// For programs that never mean to replace what they read, such as the batch tool: no
// command can forget the check, whichever options name its inputs.
void RefuseWritingOverInputs();

// A folder of output that must appear whole, such as the frames of an animation: it is
// filled under a temporary name beside its final one (".NAME.partial-XXXXXX", NAME
// shortened when the whole would not fit a file name) and takes the final name only in
// Commit. Until then a failure, SIGINT or SIGTERM removes it. A run killed outright
// (SIGKILL, a power cut) leaves its temporary folder; the next run for the same output
// removes it, when no running process holds it and it holds nothing but files that
// `replaceable` accepts.
class TemporaryFolder {
 public:
  // `replaceable` says which files are this kind of output (earlier output of the same
  // kind may be replaced). Throws CannotCreateFolder naming path.
  TemporaryFolder(const std::string& path, bool (*replaceable)(const std::string& fileName));
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // Where the files go until Commit.
  const std::string& Path() const { return temporary_; }
  // Gives the folder its final name. An existing folder there is replaced only when it
  // holds nothing but files that `replaceable` accepts (earlier output of the same kind);
  // anything else is refused with CannotCreateFolder rather than lost.
  void Commit();

 private:
  void RemoveLeftoversOfKilledRuns(const std::string& parent, const std::string& prefix);

  bool (*replaceable_)(const std::string& fileName);
  int lock_ = -1;  // the temporary folder, locked while this process fills it
  std::string path_;
  std::string target_;
  std::string temporary_;
  int slot_ = -1;
  bool committed_ = false;
};

// Installs SIGINT and SIGTERM handlers that remove the temporaries of writes in progress,
// print "<program>: interrupted; <the output> was not written." to stderr and end the
// process by the same signal. For programs without a window system of their own.
void RemoveTemporariesOnInterrupt(const char* programName);

}  // namespace pirukado
