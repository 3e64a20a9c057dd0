#pragma once
// Keeps a second game process away from the same document folder: both would write the same
// "data.bin", and the later save would silently undo the other's progress. The executable
// takes the lock at start and keeps it for the whole run; the system drops it when the process
// ends, however it ends.
//
// The lock sits on the folder itself (flock on an open descriptor of it), which another process
// cannot delete or replace while we hold it open. "drillstone.lock" is locked too: it carries
// the holder's process number for the message, and older builds look only at it. A file system
// that cannot lock folders (NFS) falls back to the lock file alone, with a warning in the log.
#include <filesystem>
#include <string>
#include <string_view>

class DocumentLock {
 public:
  static constexpr std::string_view kFileName = "drillstone.lock";

  DocumentLock() = default;
  ~DocumentLock() { Unlock(); }
  DocumentLock(DocumentLock&& other) noexcept;
  DocumentLock& operator=(DocumentLock&& other) noexcept;
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

  // Takes the lock of the folder (creating the folder and the lock file when needed). False
  // when another process holds it or the folder or lock file cannot be used; message() then
  // says why in words fit for the player.
  bool TryLock(const std::filesystem::path& folder);
  // The same for a tool that only visits a folder: creates neither the folder nor the lock
  // file, and locks the lock file only when there is one.
  bool TryLockExisting(const std::filesystem::path& folder);
  void Unlock();
  bool locked() const { return folderFd_ >= 0 || fileFd_ >= 0; }
  const std::string& message() const { return message_; }

 private:
  bool Acquire(const std::filesystem::path& folder, bool create);

  int folderFd_ = -1;
  int fileFd_ = -1;
  std::string message_;
};
