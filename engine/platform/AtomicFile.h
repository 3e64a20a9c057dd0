#pragma once
// Files are replaced whole and atomically: a reader sees the old contents or the new ones,
// never a mix, whatever happens to the process or the machine.
#include "engine/core/FileRead.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder. Throws std::system_error naming the file when any step fails; the
// old file is then untouched and no temporary file is left. beforeReplace, when given, runs
// once the new contents are safely on disk, just before the rename (the save store keeps its
// backup there, so that a write that fails never touches the backup); if it throws, the
// temporary file is removed and the target is left as it was.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     const std::function<void()>& beforeReplace = {});

// Called after every file this module writes, replaces or moves aside is on disk: the page
// writes its file system through to the browser's storage there. None by default.
void SetFolderChangeObserver(std::function<void()> observer);

// Anything but a clear "not there" counts as there: a file we cannot even look at must not be
// taken for a free name or a first run, and written over. A dangling link is there too.
bool Exists(const std::filesystem::path& file);

// The first "<name><infix><UTC time>[-n]" that does not exist yet (n from 2 up), or nothing
// when every one is taken.
std::optional<std::filesystem::path> FreeStampedName(const std::filesystem::path& name, std::string_view infix);

// A file that cannot be read is never overwritten: it is renamed to
// "<file>.damaged-<UTC time>" (with "-2", "-3"… when that name is taken) and the new name is
// returned. Nothing is returned, and `error` says why, when the rename fails; the file then
// stays where it is. Every file kept aside is noted (see KeptAsideFiles), with `why`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view why,
                                               std::string* error = nullptr);
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error = nullptr);
// The same for damaged bytes that did not come from a file of their own (a preference entry):
// they are written atomically to a new "<name>.damaged-<UTC time>" file.
std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes, std::string_view why,
                                                std::string* error = nullptr);
std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& name, std::string_view bytes,
                                                std::string* error = nullptr);

// The files kept aside in this run (since the document folder was set), oldest first, so that
// the game can tell the player and the headless state can show them.
struct KeptAside {
  std::filesystem::path file;    // where it was
  std::filesystem::path keptAs;  // where it is now
  std::string why;
};
std::vector<KeptAside> KeptAsideFiles();
// Hands every file kept aside that nobody has been told of yet to `tell`, once each.
void TellKeptAside(const std::function<void(const KeptAside&)>& tell);
void ForgetKeptAside();

// A process killed while writing leaves its temporary file behind: "<file>.tmp<pid>", and
// the same for the names made from the file ("<file>.bak.tmp<pid>",
// "<file>.damaged-<time>.tmp<pid>"). Removes those whose writer is gone, and this process's
// own (none of its writes is under way when a store loads); a live writer's file is left
// alone. Returns how many were removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& file);
}  // namespace engine
