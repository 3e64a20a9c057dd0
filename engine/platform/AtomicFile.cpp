#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

void FlushFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // some file systems cannot open folders; the rename itself is done
  ::fsync(fd);
  ::close(fd);
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// The first "<name>.damaged-<stamp>[-n]" that does not exist yet.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& name) {
  const std::string stamp = UtcStamp();
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path aside = name;
    aside += ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    std::error_code ec;
    if (std::filesystem::symlink_status(aside, ec).type() == std::filesystem::file_type::not_found) return aside;
  }
  return std::nullopt;
}

}  // namespace

void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", tmp);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      Fail("cannot write", tmp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    Fail("cannot flush", tmp);
  }
  ::close(fd);
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    Fail("cannot replace", file);
  }
  FlushFolder(file.parent_path());
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error) {
  auto aside = FreeAsideName(file);
  if (!aside) {
    if (error) *error = "every name for the damaged copy is taken";
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::rename(file, *aside, ec);
  if (ec) {
    if (error) *error = ec.message();
    return std::nullopt;
  }
  FlushFolder(file.parent_path());
  return aside;
}

std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes, std::string* error) {
  auto aside = FreeAsideName(name);
  if (!aside) {
    if (error) *error = "every name for the damaged copy is taken";
    return std::nullopt;
  }
  try {
    WriteFileAtomic(*aside, bytes);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  return aside;
}

}  // namespace engine
