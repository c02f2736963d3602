#include "core/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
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
    // The name as messages show it, made here: the handler may not allocate.
    if (!Copy(slot.temporary, temporary) || !Copy(slot.target, QuotedName(target))) {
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
      Say(": interrupted; ");
      Say(slot.target);
      Say(" was not written.\n");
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
// does not exist yet. A chain of links that does not end within the system's 40 hops (a
// loop) is refused with ELOOP, as the system's own calls and GNU tools refuse it, rather
// than replaced by a file.
std::string FinalTarget(const std::string& path, ErrorKind refusal) {
  fs::path current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current.string();
    std::array<char, 4096> link{};
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size() - 1);
    if (n < 0) return current.string();
    const fs::path to(std::string(link.data(), std::size_t(n)));
    current = to.is_absolute() ? to : current.parent_path() / to;
  }
  throw Error::File(refusal, path, ELOOP);
}

// The longest file name the folder allows; 255 bytes where the system cannot say.
std::size_t LongestName(const std::string& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? std::size_t(n) : 255;
}

// `name` cut so that name + `room` more bytes fit a file name in `folder`, at a character
// boundary of UTF-8 text: every name that fits has a temporary name that fits too.
std::string ShortenedFor(const std::string& folder, const std::string& name, std::size_t room) {
  const std::size_t longest = LongestName(folder);
  if (name.size() + room <= longest) return name;
  std::size_t keep = longest > room ? longest - room : 0;
  while (keep > 0 && (std::uint8_t(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep);
}

// The path of a temporary beside `target`: its name shortened to leave `room` bytes.
std::string BesideTarget(const std::string& target, const std::string& suffix) {
  const fs::path t(target);
  const std::string folder = t.parent_path().empty() ? std::string(".") : t.parent_path().string();
  std::string name = ShortenedFor(folder, t.filename().string(), suffix.size());
  name += suffix;
  return t.parent_path().empty() ? name : (t.parent_path() / name).string();
}

// The files read so far, once RefuseWritingOverInputs is called.
struct ReadFile {
  dev_t device;
  ino_t inode;
  std::string path;
};
std::mutex gReadFilesLock;
std::vector<ReadFile> gReadFiles;
std::atomic<bool> gRefuseWritingOverInputs{false};

void RememberRead(const struct stat& st, const std::string& path) {
  if (!gRefuseWritingOverInputs.load()) return;
  std::lock_guard<std::mutex> lock(gReadFilesLock);
  for (const ReadFile& r : gReadFiles) {
    if (r.device == st.st_dev && r.inode == st.st_ino) return;
  }
  gReadFiles.push_back({st.st_dev, st.st_ino, path});
}

// Throws SameFileAsInput, naming `path`, when `target` is a file read before.
void CheckNotAnInput(const std::string& target, const std::string& path) {
  if (!gRefuseWritingOverInputs.load()) return;
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return;
  std::lock_guard<std::mutex> lock(gReadFilesLock);
  for (const ReadFile& r : gReadFiles) {
    if (r.device == st.st_dev && r.inode == st.st_ino) {
      ErrorInfo info;
      info.kind = ErrorKind::SameFileAsInput;
      info.path = path;
      info.detail = r.path;
      throw Error(std::move(info));
    }
  }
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
  target_ = FinalTarget(path, ErrorKind::CannotWrite);
  CheckNotAnInput(target_, path);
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
  fd_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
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
  std::string temporary = BesideTarget(target_, ".XXXXXX");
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

void AtomicFileWriter::Seek(std::uint64_t offset) {
  if (fd_ < 0) CannotWrite(path_, EBADF);
  if (offset > std::uint64_t(std::numeric_limits<off_t>::max()) ||
      ::lseek(fd_, off_t(offset), SEEK_SET) < 0) {
    Fail(errno != 0 ? errno : EINVAL);
  }
}

std::size_t AtomicFileWriter::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (fd_ < 0) CannotWrite(path_, EBADF);
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = ::pread(fd_, into.data() + done, into.size() - done, off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    done += std::size_t(n);
  }
  return done;
}

std::uint64_t AtomicFileWriter::Size() {
  if (fd_ < 0) CannotWrite(path_, EBADF);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(errno);
  return std::uint64_t(st.st_size);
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
      std::string suffix = ".";
      suffix += RandomSuffix();
      const std::string temporary = BesideTarget(target_, suffix);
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
  CheckNotAnInput(target_, path_);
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
  RememberRead(st, path);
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

void RefuseWritingOverInputs() {
  gRefuseWritingOverInputs.store(true);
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

// The temporary folder's name, ".NAME.partial-XXXXXX" with NAME shortened so that the name
// fits and so does the ".old" a replaced folder may take for a moment.
constexpr std::size_t kPartialRoom = 1 + 15 + 4;

TemporaryFolder::TemporaryFolder(const std::string& path,
                                 bool (*replaceable)(const std::string& fileName))
    : replaceable_(replaceable), path_(path) {
  if (path.empty()) throw Error::File(ErrorKind::NoFileName, path);
  // "out/" names the folder out: the temporary goes beside it, not into it.
  fs::path named(path);
  while (!named.has_filename() && named.has_parent_path() && named != named.parent_path()) {
    named = named.parent_path();
  }
  target_ = FinalTarget(named.string(), ErrorKind::CannotCreateFolder);
  CheckNotAnInput(target_, path);
  const fs::path target(target_);
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // const char* + std::string&&.
  std::string prefix = ".";
  prefix += ShortenedFor(parent.string(), target.filename().string(), kPartialRoom);
  prefix += ".partial-";
  RemoveLeftoversOfKilledRuns(parent.string(), prefix);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string leaf = prefix;
    leaf += "XXXXXX";
    const std::string name = (parent / leaf).string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
      throw Error::File(ErrorKind::CannotCreateFolder, path, errno);
    }
    // Held locked while it is filled: a later run knows it from a killed run's leftover.
    const int lock = ::open(buffer.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) throw Error::File(ErrorKind::CannotCreateFolder, path, errno);
    struct stat st {};
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock, &st) == 0 && st.st_nlink > 0) {
      lock_ = lock;
      temporary_.assign(buffer.data());
      slot_ = Register(temporary_, path_, true);
      return;
    }
    // Another run took it for a leftover between its making and its locking: try again.
    ::close(lock);
    ::rmdir(buffer.data());
  }
  throw Error::File(ErrorKind::CannotCreateFolder, path, EAGAIN);
}

TemporaryFolder::~TemporaryFolder() {
  if (!committed_) RemoveFolderAndFiles(temporary_);
  Unregister(slot_);
  if (lock_ >= 0) ::close(lock_);
}

// A leftover is a folder "<prefix>XXXXXX" (or that with ".old") that no process holds
// locked and that holds nothing but regular files of this kind of output. Anything else
// with such a name is left alone.
void TemporaryFolder::RemoveLeftoversOfKilledRuns(const std::string& parent,
                                                  const std::string& prefix) {
  std::error_code error;
  std::vector<std::string> candidates;
  for (const auto& entry : fs::directory_iterator(parent, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::size_t rest = name.size() - prefix.size();
    if (rest != 6 && !(rest == 10 && name.ends_with(".old"))) continue;
    candidates.push_back(entry.path().string());
  }
  for (const std::string& folder : candidates) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);  // a run in progress
      continue;
    }
    bool ours = true;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || entry.is_symlink() || !replaceable_(name)) {
        ours = false;
        break;
      }
      files.push_back(name);
    }
    if (ours && !error) {
      for (const std::string& name : files) ::unlinkat(fd, name.c_str(), 0);
      ::rmdir(folder.c_str());
    }
    ::close(fd);
  }
}

void TemporaryFolder::Commit() {
  auto fail = [&](int err) { throw Error::File(ErrorKind::CannotCreateFolder, path_, err); };
  CheckNotAnInput(target_, path_);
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
    if (!entry.is_regular_file() || !replaceable_(entry.path().filename().string())) {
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
