/*
 * Stands in for write and rename at link time, so that tests can make disk errors happen on
 * demand. The disk_fault functions set shared state, and the wrappers look at it on each call
 * before they pass the call on or fail it.
 */
#include "tests/persistence/DiskFault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {
std::atomic<bool> full{false};
std::atomic<size_t> left{0};
std::mutex pinLock;
std::string pinned;  // empty: nothing pinned

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}
}  // namespace

extern "C" ssize_t __real_write(int fd, const void* buf, size_t n);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_rename(const char* from, const char* to) {
  {
    std::lock_guard<std::mutex> hold(pinLock);
    // Only the last path component of the source counts, so the name is pinned in whatever folder
    // it lies.
    if (!pinned.empty() && pinned == BaseName(from)) {
      errno = EPERM;
      return -1;
    }
  }
  return __real_rename(from, to);
}

extern "C" ssize_t __wrap_write(int fd, const void* buf, size_t n) {
  struct stat st {};
  if (!full || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return __real_write(fd, buf, n);
  size_t room = left.load();
  if (room == 0 && n > 0) {
    errno = ENOSPC;
    return -1;
  }
  // The write that crosses the limit is cut short: with 10 bytes left, a write of 25 stores 10 and
  // returns 10, and the next one fails.
  ssize_t written = __real_write(fd, buf, std::min(n, room));
  if (written > 0) left -= static_cast<size_t>(written);
  return written;
}

namespace disk_fault {

void Fill(size_t bytesLeft) {
  // Set before the flag, so a writer that sees the disk as full finds the new budget.
  left = bytesLeft;
  full = true;
}

void Free() { full = false; }

void PinName(const std::string& fileName) {
  std::lock_guard<std::mutex> hold(pinLock);
  pinned = fileName;
}

void Unpin() {
  std::lock_guard<std::mutex> hold(pinLock);
  pinned.clear();
}

}  // namespace disk_fault
