/*
 * Holds the process-wide asset folder and finds it from the environment or by walking up from the
 * executable; Locate only returns it, and SetDir stores it.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <system_error>

namespace engine::assets {
namespace {
std::filesystem::path g_dir = "assets";
}

const std::filesystem::path& Dir() { return g_dir; }
void SetDir(const std::filesystem::path& dir) { g_dir = dir; }

std::filesystem::path Locate(const char* argv0) {
  if (const char* env = std::getenv("DRILLSTONE_ASSETS"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "assets" / "settings.json", ec)) return dir / "assets";
    // The root's parent is the root itself, so the walk would never end without this.
    if (dir == dir.root_path()) break;
  }
  return "assets";
}

}  // namespace engine::assets
