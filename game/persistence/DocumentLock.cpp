#include "persistence/DocumentLock.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

void Close(int& fd) {
  if (fd < 0) return;
  ::close(fd);
  fd = -1;
}

// The holder's process number from its lock file, as " (process N)", or nothing. Only digits
// are taken: the text ends up in front of the player.
std::string Holder(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  char text[16] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  if (n <= 0 || std::strspn(text, "0123456789") != static_cast<size_t>(n)) return {};
  return fmt::format(" (process {0})", std::string(text, static_cast<size_t>(n)));
}

std::string Busy(const std::filesystem::path& folder) {
  return fmt::format("Drillstone is already running{0} with the data folder {1}. Close it before starting another.",
                     Holder(folder / DocumentLock::kFileName), folder.string());
}

}  // namespace

DocumentLock::DocumentLock(DocumentLock&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)), fileFd_(std::exchange(other.fileFd_, -1)), message_(std::move(other.message_)) {}

DocumentLock& DocumentLock::operator=(DocumentLock&& other) noexcept {
  if (this != &other) {
    Unlock();
    folderFd_ = std::exchange(other.folderFd_, -1);
    fileFd_ = std::exchange(other.fileFd_, -1);
    message_ = std::move(other.message_);
  }
  return *this;
}

bool DocumentLock::TryLock(const std::filesystem::path& folder) { return Acquire(folder, true); }

bool DocumentLock::TryLockExisting(const std::filesystem::path& folder) { return Acquire(folder, false); }

bool DocumentLock::Acquire(const std::filesystem::path& folder, bool create) {
  if (locked()) return true;
  if (create) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) {
    message_ = fmt::format("Cannot use the data folder {0}: {1}", folder.string(), std::strerror(errno));
    return false;
  }
  // The folder's own lock: deleting or replacing the lock file cannot take it away.
  if (::flock(folderFd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    Close(folderFd_);
    if (err == EWOULDBLOCK) {
      message_ = Busy(folder);
      return false;
    }
    engine::log::Warning("cannot lock the data folder {0} itself ({1}); relying on {2} alone", folder.string(),
                         std::strerror(err), kFileName);
  }
  const auto file = folder / kFileName;
  // Never follow a link: the process number is written into this file.
  fileFd_ = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  if (fileFd_ < 0) {
    int err = errno;
    if (!create && err == ENOENT) {  // no game has used this folder, or only with the folder lock
      message_.clear();
      return true;
    }
    Unlock();
    message_ = fmt::format("Cannot use the data folder {0}: {1}", folder.string(), std::strerror(err));
    return false;
  }
  if (::flock(fileFd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    Unlock();
    message_ = err == EWOULDBLOCK ? Busy(folder) : fmt::format("Cannot lock the data folder {0}: {1}", folder.string(), std::strerror(err));
    return false;
  }
  if (create) {
    std::string pid = std::to_string(::getpid());
    if (::ftruncate(fileFd_, 0) == 0) {
      [[maybe_unused]] ssize_t n = ::pwrite(fileFd_, pid.data(), pid.size(), 0);
    }
  }
  message_.clear();
  return true;
}

void DocumentLock::Unlock() {
  // Closing the last descriptor drops its lock.
  Close(fileFd_);
  Close(folderFd_);
}
