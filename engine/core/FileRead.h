#pragma once
// The one way a file is read from disk. Anyone can put anything where the game expects a file
// (a folder, a pipe, a link to /dev/zero, something huge), so a read takes a regular file only,
// opens it without blocking and checks the opened descriptor (a pipe cannot hang the game, a
// device cannot flood it), and reads no more than the cap the caller gives for its kind of file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct LimitedRead {
  enum class Status { Read, Missing, NotAFile, TooLarge, Failed };
  Status status = Status::Missing;
  std::filesystem::path file;
  std::string text;    // the contents, when Read
  std::string detail;  // why not ("a pipe, not a regular file"), for messages
  bool ok() const { return status == Status::Read; }
  // "<file>: <detail>", to name the file in a message.
  std::string Refusal() const;
};

LimitedRead ReadFileLimited(const std::filesystem::path& file, size_t maxBytes);
// The same checks without reading the contents, for a file that a library opens itself.
LimitedRead CheckFileLimited(const std::filesystem::path& file, size_t maxBytes);

// The cap for files without one of their own (the game's art, sounds and resources).
inline constexpr size_t kMaxAssetBytes = size_t{64} << 20;
// The whole file within kMaxAssetBytes, or nothing when it is missing or refused.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
