#include "persistence/DocumentLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

DocumentLock::DocumentLock(DocumentLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), message_(std::move(other.message_)) {}

DocumentLock& DocumentLock::operator=(DocumentLock&& other) noexcept {
  if (this != &other) {
    Unlock();
    fd_ = std::exchange(other.fd_, -1);
    message_ = std::move(other.message_);
  }
  return *this;
}

bool DocumentLock::TryLock(const std::filesystem::path& folder) {
  if (locked()) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    message_ = fmt::format("Cannot use the data folder {0}: {1}", folder.string(), std::strerror(errno));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    // The holder wrote its process number into the file; it makes the message concrete.
    char pid[32] = {};
    ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    std::string who = n > 0 ? fmt::format(" (process {0})", std::string(pid, static_cast<size_t>(n))) : "";
    if (err == EWOULDBLOCK) {
      message_ = fmt::format("Drillstone is already running{0} with the data folder {1}. Close it before starting another.",
                             who, folder.string());
    } else {
      message_ = fmt::format("Cannot lock the data folder {0}: {1}", folder.string(), std::strerror(err));
    }
    return false;
  }
  std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  message_.clear();
  return true;
}

void DocumentLock::Unlock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
