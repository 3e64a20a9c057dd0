/*
 * Replaces a file by writing the new bytes under a temporary name, flushing them and renaming the
 * result over the target, so a failure before the rename leaves the target alone. Damaged files or
 * bytes go to a stamped free name instead, and each is noted in a list behind a mutex that the
 * kept-aside functions share. A successful write or move passes through FlushFolder, which also
 * calls the observer. RemoveStaleTemporaries recognises the temporary names that WriteFileAtomic
 * builds, so the two must change together.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

// Reads errno as it stands on entry, so callers save it before close and unlink and put it back
// before coming here.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

std::function<void()>& FolderObserver() {
  static std::function<void()> observer;
  return observer;
}

// Syncing a file does not by itself make its new name survive a power loss; the folder needs a
// sync of its own. The observer runs even when the folder could not be opened.
void FlushFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {  // some file systems cannot open folders; the rename itself is done
    ::fsync(fd);
    ::close(fd);
  }
  if (FolderObserver()) FolderObserver()();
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

bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  // On an error such as a denied folder the type is none rather than not_found, so the answer is
  // true.
  return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

std::optional<std::filesystem::path> FreeStampedName(const std::filesystem::path& name, std::string_view infix) {
  const std::string stamp = UtcStamp();
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path candidate = name;
    // The stamp is taken once, before the loop. With n = 1 no number is added; later tries end in
    // "-2" up to "-99".
    candidate += std::string(infix) + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    if (!Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

void SetFolderChangeObserver(std::function<void()> observer) { FolderObserver() = std::move(observer); }

void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, const std::function<void()>& beforeReplace) {
  // The temporary stays in the target's folder because rename cannot cross file systems, and the
  // process id keeps two processes from sharing one.
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", tmp);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than asked: if it takes 4,096 of 10,000, the next round sends the
    // remaining 5,904. An interrupted call is simply repeated.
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
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // empty or partial file.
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

namespace {

std::mutex& KeptAsideMutex() {
  static std::mutex m;
  return m;
}
struct KeptAsideNote {
  KeptAside file;
  bool told = false;
};
std::vector<KeptAsideNote>& KeptAsideNotes() {
  static std::vector<KeptAsideNote> notes;
  return notes;
}
void NoteKeptAside(const std::filesystem::path& file, const std::filesystem::path& keptAs, std::string_view why) {
  std::lock_guard lock(KeptAsideMutex());
  KeptAsideNotes().push_back({{file, keptAs, std::string(why)}, false});
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view why, std::string* error) {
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
  NoteKeptAside(file, *aside, why);
  return aside;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error) { return MoveAside(file, {}, error); }

std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes, std::string_view why,
                                                std::string* error) {
  auto aside = FreeStampedName(name, ".damaged-");
  if (!aside) {
    if (error) *error = "every name for the damaged copy is taken";
    return std::nullopt;
  }
  try {
    // WriteFileAtomic flushes the folder itself, so no FlushFolder call follows here as it does in
    // MoveAside.
    WriteFileAtomic(*aside, bytes);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  NoteKeptAside(name, *aside, why);
  return aside;
}

std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes, std::string* error) {
  return WriteAside(name, bytes, {}, error);
}

std::vector<KeptAside> KeptAsideFiles() {
  std::lock_guard lock(KeptAsideMutex());
  std::vector<KeptAside> out;
  for (const auto& n : KeptAsideNotes()) out.push_back(n.file);
  return out;
}

void TellKeptAside(const std::function<void(const KeptAside&)>& tell) {
  std::vector<KeptAside> untold;
  {
    std::lock_guard lock(KeptAsideMutex());
    for (auto& n : KeptAsideNotes()) {
      if (n.told) continue;
      // Marked under the lock but told after its release, so that tell may call KeptAsideFiles
      // without locking the same mutex twice.
      n.told = true;
      untold.push_back(n.file);
    }
  }
  for (const auto& k : untold) tell(k);
}

void ForgetKeptAside() {
  std::lock_guard lock(KeptAsideMutex());
  KeptAsideNotes().clear();
}

size_t RemoveStaleTemporaries(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string base = file.filename().string();
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos) continue;
    const std::string stem = name.substr(0, at), digits = name.substr(at + 4);
    // For base "save.json", "save.json.bak.tmp123" has the stem "save.json.bak" and passes;
    // "save.json2.tmp123" does not, because the dot is part of the prefix.
    if (stem != base && stem.compare(0, base.size() + 1, base + ".") != 0) continue;
    // Nine digits at most, so that stol cannot overflow and the value fits a pid.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and just probes the process. ESRCH proves the writer gone; EPERM
    // means it lives under another user, so its file stays.
    if (pid != ::getpid() && !(::kill(pid, 0) != 0 && errno == ESRCH)) continue;
    std::error_code rm;
    if (fs::remove(entry.path(), rm)) ++removed;
  }
  return removed;
}

}  // namespace engine
