#pragma once
// Where the game's read-only assets live: the build's asset folder (bin/../assets),
// or the folder given with --assets / DRILLSTONE_ASSETS.
#include <filesystem>

namespace engine::assets {

const std::filesystem::path& Dir();
void SetDir(const std::filesystem::path& dir);
// Finds the folder from the executable's location and the environment.
std::filesystem::path Locate(const char* argv0);
inline std::filesystem::path Path(const std::filesystem::path& relative) { return Dir() / relative; }

}  // namespace engine::assets
