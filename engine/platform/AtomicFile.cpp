#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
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

}  // namespace

std::optional<std::filesystem::path> FreeStampedName(const std::filesystem::path& name, std::string_view infix) {
  const std::string stamp = UtcStamp();
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path candidate = name;
    candidate += std::string(infix) + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    std::error_code ec;
    if (std::filesystem::symlink_status(candidate, ec).type() == std::filesystem::file_type::not_found) return candidate;
  }
  return std::nullopt;
}

void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, const std::function<void()>& beforeReplace) {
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
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    Fail("cannot write", tmp);
  }
  if (beforeReplace) {
    try {
      beforeReplace();
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
  }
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
  // Into one string of the file's size: no stream buffer growing beside it.
  std::string out;
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (!ec) {
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    out.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (in.peek() == std::char_traits<char>::eof()) return out;
    in.clear();
  }
  // A file that grew while read, or one without a size: the rest as it comes.
  std::ostringstream rest;
  rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  out += rest.str();
  return out;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error) {
  auto aside = FreeStampedName(file, ".damaged-");
  if (!aside) {
    if (error) *error = "every name for the damaged copy is taken";
    return std::nullopt;
  }
  // rename(2) itself, like the atomic write: one call that tests can refuse.
  if (::rename(file.c_str(), aside->c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  FlushFolder(file.parent_path());
  return aside;
}

std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes, std::string* error) {
  auto aside = FreeStampedName(name, ".damaged-");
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

LimitedRead ReadFileLimited(const std::filesystem::path& file, size_t maxBytes) {
  LimitedRead r;
  // Non-blocking, so that a pipe put in the file's place cannot hang the open.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.status = errno == ENOENT ? LimitedRead::Status::Missing : LimitedRead::Status::Failed;
    r.detail = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.status = LimitedRead::Status::NotAFile;
    r.detail = "not a regular file";
    return r;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    r.status = LimitedRead::Status::TooLarge;
    r.detail = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    return r;
  }
  // Read one byte past the cap: the file may have grown since fstat.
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
      int err = errno;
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

}  // namespace engine
