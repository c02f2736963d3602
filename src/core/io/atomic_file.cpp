#include "core/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/common/error.h"

namespace pirukado {

namespace {

namespace fs = std::filesystem;

// Temporaries of writes in progress, kept where a signal handler can reach them without
// allocating: fixed slots of plain characters, published through an atomic flag.
struct TemporarySlot {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 a file, 3 a folder
  char temporary[4096];
  char target[4096];
};
std::array<TemporarySlot, 8> gSlots;
const char* gProgramName = nullptr;

bool Copy(char (&to)[4096], const std::string& from) {
  if (from.size() >= sizeof to) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

// Puts a temporary in a free slot; -1 when none is free or the names are too long, in
// which case an interrupt leaves this one temporary behind.
int Register(const std::string& temporary, const std::string& target, bool folder) {
  for (std::size_t i = 0; i < gSlots.size(); ++i) {
    TemporarySlot& slot = gSlots[i];
    int expected = 0;
    if (!slot.state.compare_exchange_strong(expected, 1)) continue;
    if (!Copy(slot.temporary, temporary) || !Copy(slot.target, target)) {
      slot.state.store(0);
      return -1;
    }
    slot.state.store(folder ? 3 : 2);
    return int(i);
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) gSlots[std::size_t(slot)].state.store(0);
}

void Say(const char* text) {
  const std::size_t n = std::strlen(text);
  [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, text, n);
}

// Only async-signal-safe calls: no allocation, no stdio, no directory streams.
void RemoveFolderFromHandler(const char* folder) {
  const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char buffer[4096];
    // Removing entries while reading may make the listing skip some: read it again from
    // the start until a pass removes nothing.
    for (bool removed = true; removed;) {
      removed = false;
      ::lseek(dir, 0, SEEK_SET);
      while (true) {
        const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
          // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
          unsigned short length = 0;
          std::memcpy(&length, buffer + at + 16, sizeof length);
          const char* name = buffer + at + 19;
          if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
              ::unlinkat(dir, name, 0) == 0) {
            removed = true;
          }
          at += length;
        }
      }
    }
    ::close(dir);
  }
  ::rmdir(folder);
}

extern "C" void OnInterrupt(int signal) {
  bool named = false;
  for (TemporarySlot& slot : gSlots) {
    const int state = slot.state.load();
    if (state != 2 && state != 3) continue;
    if (state == 2) {
      ::unlink(slot.temporary);
    } else {
      RemoveFolderFromHandler(slot.temporary);
    }
    if (gProgramName != nullptr) {
      Say(gProgramName);
      Say(": interrupted; \"");
      Say(slot.target);
      Say("\" was not written.\n");
    }
    named = true;
  }
  if (!named && gProgramName != nullptr) {
    Say(gProgramName);
    Say(": interrupted; nothing was written.\n");
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The file a write to `path` lands in: symbolic links are followed, also to a file that
// does not exist yet.
std::string FinalTarget(const std::string& path) {
  fs::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::array<char, 4096> link{};
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size() - 1);
    if (n < 0) break;
    const fs::path to(std::string(link.data(), std::size_t(n)));
    current = to.is_absolute() ? to : current.parent_path() / to;
  }
  return current.string();
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string RandomSuffix() {
  static std::mt19937_64 random{std::random_device{}() ^ std::uint64_t(::getpid())};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string out(6, 'x');
  for (char& c : out) c = kLetters[random() % (sizeof kLetters - 1)];
  return out;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

[[noreturn]] void CannotWrite(const std::string& path, int err) {
  throw Error::File(ErrorKind::CannotWrite, path, err);
}

bool CopyAll(int from, int to) {
  if (::lseek(from, 0, SEEK_SET) != 0) return false;
  std::array<std::uint8_t, 1 << 16> buffer{};
  while (true) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, std::span<const std::uint8_t>(buffer.data(), std::size_t(n)))) return false;
  }
}

}  // namespace

// Where the file system allows, the bytes go to an unnamed file in the target's folder
// (nothing to leave behind if the process dies); elsewhere to a named temporary beside the
// target, registered for removal on SIGINT/SIGTERM.
AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
  if (path.empty()) throw Error::File(ErrorKind::NoFileName, path);
  target_ = FinalTarget(path);
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw Error::File(ErrorKind::IsFolder, path);
    if (!S_ISREG(st.st_mode)) throw Error::File(ErrorKind::NotRegularFile, path);
    mode_ = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  fd_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) CannotWrite(path_, errno);
    OpenNamedTemporary();
  }
  if (::fchmod(fd_, mode_) != 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  Unregister(slot_);
}

void AtomicFileWriter::OpenNamedTemporary() {
  std::string temporary = target_ + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) CannotWrite(path_, errno);
  temporary_.assign(name.data());
  slot_ = Register(temporary_, path_, false);
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

void AtomicFileWriter::Fail(int err) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  Unregister(slot_);
  slot_ = -1;
  CannotWrite(path_, err);
}

void AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) CannotWrite(path_, EBADF);
  if (!WriteAll(fd_, bytes)) Fail(errno);
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) CannotWrite(path_, EBADF);
  if (::fsync(fd_) != 0) Fail(errno);
  if (temporary_.empty()) {
    // A name in the same folder first, then one rename over the target: linkat cannot
    // replace a file.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
    bool named = false;
    for (int attempt = 0; attempt < 16 && !named; ++attempt) {
      const std::string temporary = target_ + "." + RandomSuffix();
      slot_ = Register(temporary, path_, false);
      if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) ==
          0) {
        temporary_ = temporary;
        named = true;
        break;
      }
      const int err = errno;
      Unregister(slot_);
      slot_ = -1;
      if (err == EEXIST) continue;
      if (err != ENOENT && err != EPERM && err != EXDEV && err != EOPNOTSUPP) Fail(err);
      // No way to name an unnamed file here: copy what was written to a named temporary.
      const int unnamed = fd_;
      fd_ = -1;
      try {
        OpenNamedTemporary();
      } catch (...) {
        ::close(unnamed);
        throw;
      }
      if (::fchmod(fd_, mode_) != 0 || !CopyAll(unnamed, fd_) || ::fsync(fd_) != 0) {
        const int copyErr = errno;
        ::close(unnamed);
        Fail(copyErr);
      }
      ::close(unnamed);
      named = true;
    }
    if (!named) Fail(EEXIST);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  temporary_.clear();
  Unregister(slot_);
  slot_ = -1;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

InputFile::InputFile(const std::string& path) : path_(path) {
  if (path.empty()) throw Error::File(ErrorKind::NoFileName, path);
  // Not blocking in open: a FIFO without a writer would otherwise hold us before the check.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw Error::File(ErrorKind::CannotOpen, path, errno);
  struct stat st {};
  int refused = 0;
  ErrorKind kind = ErrorKind::CannotOpen;
  if (::fstat(fd_, &st) != 0) {
    refused = errno;
  } else if (S_ISDIR(st.st_mode)) {
    kind = ErrorKind::IsFolder;
  } else if (!S_ISREG(st.st_mode)) {
    kind = ErrorKind::NotRegularFile;
  }
  if (refused != 0 || kind != ErrorKind::CannotOpen) {
    ::close(fd_);
    throw Error::File(kind, path, refused);
  }
  size_ = std::uint64_t(st.st_size);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

InputFile::~InputFile() {
  ::close(fd_);
}

bool InputFile::ReadMore(std::vector<std::uint8_t>& data, std::size_t n) {
  const std::size_t start = data.size();
  data.resize(start + n);
  while (true) {
    const ssize_t got = ::read(fd_, data.data() + start, n);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      data.resize(start);
      throw Error::File(ErrorKind::CannotRead, path_, err);
    }
    data.resize(start + std::size_t(got));
    return got > 0;
  }
}

void InputFile::ReadUpTo(std::vector<std::uint8_t>& data, std::size_t size) {
  // One allocation of what the file holds, not a doubling series.
  data.reserve(std::max(data.size(), std::size_t(std::min<std::uint64_t>(size, size_))));
  while (data.size() < size) {
    const std::size_t step = std::min<std::size_t>(size - data.size(), std::size_t(1) << 24);
    if (!ReadMore(data, step)) return;
  }
}

std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t limit) {
  InputFile file(path);
  std::vector<std::uint8_t> data;
  file.ReadUpTo(data, limit);
  return data;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  return ReadFileStart(path, std::numeric_limits<std::size_t>::max());
}

void CheckNotSameFile(const std::string& output, const std::string& input) {
  struct stat a {};
  struct stat b {};
  if (::stat(output.c_str(), &a) != 0 || ::stat(input.c_str(), &b) != 0) return;
  if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
    ErrorInfo info;
    info.kind = ErrorKind::SameFileAsInput;
    info.path = output;
    info.detail = input;
    throw Error(std::move(info));
  }
}

namespace {

void RemoveFolderAndFiles(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    fs::remove(entry.path(), ignored);
  }
  fs::remove(folder, ignored);
}

// The process's file mode creation mask. Read from /proc where it is shown, since setting
// it back and forth could race with another thread creating a file.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return mode_t(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& path) : path_(path) {
  if (path.empty()) throw Error::File(ErrorKind::NoFileName, path);
  // "out/" names the folder out: the temporary goes beside it, not into it.
  fs::path named(path);
  while (!named.has_filename() && named.has_parent_path() && named != named.parent_path()) {
    named = named.parent_path();
  }
  target_ = FinalTarget(named.string());
  const fs::path target(target_);
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // const char* + std::string&&.
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".partial-XXXXXX";
  const std::string name = (parent / hidden).string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw Error::File(ErrorKind::CannotCreateFolder, path, errno);
  }
  temporary_.assign(buffer.data());
  slot_ = Register(temporary_, path_, true);
}

TemporaryFolder::~TemporaryFolder() {
  if (!committed_) RemoveFolderAndFiles(temporary_);
  Unregister(slot_);
}

void TemporaryFolder::Commit(bool (*replaceable)(const std::string& fileName)) {
  auto fail = [&](int err) { throw Error::File(ErrorKind::CannotCreateFolder, path_, err); };
  // mkdtemp keeps the folder to its owner while it fills; the finished folder is made as
  // any other new folder would be, as the umask says.
  if (::chmod(temporary_.c_str(), 0777 & ~CurrentUmask()) != 0) fail(errno);
  struct stat st {};
  if (::lstat(target_.c_str(), &st) != 0) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    committed_ = true;
    return;
  }
  if (!S_ISDIR(st.st_mode)) fail(EEXIST);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(target_, error)) {
    if (!entry.is_regular_file() || !replaceable(entry.path().filename().string())) {
      fail(ENOTEMPTY);
    }
  }
  if (error) fail(error.value());
  // The two folders change places in one step; the old output, now under the temporary
  // name, then goes. Where the file system cannot exchange, the old folder is moved aside.
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    return;  // the destructor removes the old output under the temporary name
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail(errno);
  const std::string aside = temporary_ + ".old";
  if (::rename(target_.c_str(), aside.c_str()) != 0) fail(errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    ::rename(aside.c_str(), target_.c_str());
    fail(err);
  }
  committed_ = true;
  RemoveFolderAndFiles(aside);
}

void RemoveTemporariesOnInterrupt(const char* programName) {
  gProgramName = programName;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace pirukado
