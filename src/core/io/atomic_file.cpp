#include "core/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/common/error.h"

namespace pirukado {

namespace {

std::string Reason(int err) {
  return std::strerror(err);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) throw Error("No file name was given.");
  std::string tmp = path + ".XXXXXX";
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    throw Error("Cannot create \"" + path + "\": " + Reason(errno));
  }
  tmp.assign(tmpl.data());
  auto fail = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw Error(what + " \"" + path + "\": " + Reason(err));
  };
  // mkstemp creates the file 0600; give it the usual permissions a new file gets.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write", errno);
    }
    done += std::size_t(n);
  }
  if (::fsync(fd) != 0) fail("Cannot write", errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw Error("Cannot write \"" + path + "\": " + Reason(err));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw Error("Cannot replace \"" + path + "\": " + Reason(err));
  }
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
  if (path.empty()) throw Error("No file name was given.");
  std::string tmp = path + ".XXXXXX";
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  fd_ = ::mkstemp(tmpl.data());
  if (fd_ < 0) throw Error("Cannot create \"" + path + "\": " + Reason(errno));
  temporary_.assign(tmpl.data());
  // mkstemp creates the file 0600; give it the usual permissions a new file gets.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFileWriter::Fail(const std::string& what, int err) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  temporary_.clear();
  throw Error(what + " \"" + path_ + "\": " + Reason(err));
}

void AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) throw Error("Cannot write \"" + path_ + "\": the file is closed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", errno);
    }
    done += std::size_t(n);
  }
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) throw Error("Cannot write \"" + path_ + "\": the file is closed");
  if (::fsync(fd_) != 0) Fail("Cannot write", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("Cannot write", errno);
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("Cannot replace", errno);
  temporary_.clear();
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw Error("\"" + path + "\" is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot open \"" + path + "\": " + Reason(errno));
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  if (in.bad()) throw Error("Cannot read \"" + path + "\"");
  return data;
}

}  // namespace pirukado
