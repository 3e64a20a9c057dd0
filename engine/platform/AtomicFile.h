#pragma once
// Files are replaced whole and atomically: a reader sees the old contents or the new ones,
// never a mix, whatever happens to the process or the machine.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder. Throws std::system_error naming the file when any step fails; the
// old file is then untouched and no temporary file is left. beforeReplace, when given, runs
// once the new contents are safely on disk, just before the rename (the save store keeps its
// backup there, so that a write that fails never touches the backup); if it throws, the
// temporary file is removed and the target is left as it was.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     const std::function<void()>& beforeReplace = {});

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// The first "<name><infix><UTC time>[-n]" that does not exist yet (n from 2 up), or nothing
// when every one is taken.
std::optional<std::filesystem::path> FreeStampedName(const std::filesystem::path& name, std::string_view infix);

// A file that cannot be read is never overwritten: it is renamed to
// "<file>.damaged-<UTC time>" (with "-2", "-3"… when that name is taken) and the new name is
// returned. Nothing is returned, and `error` says why, when the rename fails; the file then
// stays where it is.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error = nullptr);
// The same for damaged bytes that did not come from a file of their own (a preference entry):
// they are written atomically to a new "<name>.damaged-<UTC time>" file.
std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes,
                                                std::string* error = nullptr);
// A file from outside the program (a preference or settings file) read with a size cap, so
// that a huge file, a device or a pipe in its place cannot stall or exhaust the game.
struct LimitedRead {
  enum class Status { Read, Missing, NotAFile, TooLarge, Failed };
  Status status = Status::Missing;
  std::string text;    // the contents, when Read
  std::string detail;  // why not, for messages
  bool ok() const { return status == Status::Read; }
};
LimitedRead ReadFileLimited(const std::filesystem::path& file, size_t maxBytes);

}  // namespace engine
