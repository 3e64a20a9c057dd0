#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

std::string TooLarge(uint64_t size, size_t maxBytes) {
  return std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
}

// Opens the file for reading and checks what it is. Returns the descriptor (-1 when refused,
// with `r` saying why).
int OpenChecked(LimitedRead& r, size_t maxBytes, struct stat& st) {
  // Non-blocking: the open of a pipe returns at once instead of waiting for a writer.
  int fd = ::open(r.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    r.status = err == ENOENT ? LimitedRead::Status::Missing : err == ENXIO ? LimitedRead::Status::NotAFile : LimitedRead::Status::Failed;
    r.detail = err == ENXIO ? "a socket or device, not a regular file" : std::strerror(err);
    return -1;
  }
  // The descriptor, not the name: the name may be changed between the two.
  if (::fstat(fd, &st) != 0) {
    r.status = LimitedRead::Status::Failed;
    r.detail = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = LimitedRead::Status::NotAFile;
    r.detail = std::string(KindOf(st.st_mode)) + ", not a regular file";
    ::close(fd);
    return -1;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    r.status = LimitedRead::Status::TooLarge;
    r.detail = TooLarge(static_cast<uint64_t>(st.st_size), maxBytes);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string LimitedRead::Refusal() const { return file.string() + ": " + detail; }

LimitedRead CheckFileLimited(const std::filesystem::path& file, size_t maxBytes) {
  LimitedRead r;
  r.file = file;
  struct stat st {};
  int fd = OpenChecked(r, maxBytes, st);
  if (fd < 0) return r;
  ::close(fd);
  r.status = LimitedRead::Status::Read;
  return r;
}

LimitedRead ReadFileLimited(const std::filesystem::path& file, size_t maxBytes) {
  LimitedRead r;
  r.file = file;
  struct stat st {};
  int fd = OpenChecked(r, maxBytes, st);
  if (fd < 0) return r;
  // One byte past the size: the file may have grown since fstat, and must stay within the cap.
  r.text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == r.text.size()) {
      if (r.text.size() > maxBytes) break;
      r.text.resize(std::min(maxBytes + 1, r.text.size() * 2));
    }
    ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      r.status = LimitedRead::Status::Failed;
      r.detail = std::strerror(err);
      r.text.clear();
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    r.status = LimitedRead::Status::TooLarge;
    r.detail = "more than the " + std::to_string(maxBytes) + " bytes allowed";
    r.text.clear();
    return r;
  }
  r.text.resize(got);
  r.status = LimitedRead::Status::Read;
  return r;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  LimitedRead r = ReadFileLimited(file, kMaxAssetBytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.text);
}

}  // namespace engine
