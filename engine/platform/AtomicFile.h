#pragma once
// Files are replaced whole and atomically: a reader sees the old contents or the new ones,
// never a mix, whatever happens to the process or the machine.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder. Throws std::system_error naming the file when any step fails; the
// old file is then untouched.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
