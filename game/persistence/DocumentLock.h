#pragma once
// Keeps a second game process away from the same document folder: both would write the same
// "data.bin", and the later save would silently undo the other's progress. The executable
// takes the lock at start and keeps it for the whole run; the system drops it when the process
// ends, however it ends.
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
  // when another process holds it or the lock file cannot be made; message() then says why
  // in words fit for the player.
  bool TryLock(const std::filesystem::path& folder);
  void Unlock();
  bool locked() const { return fd_ >= 0; }
  const std::string& message() const { return message_; }

 private:
  int fd_ = -1;
  std::string message_;
};
