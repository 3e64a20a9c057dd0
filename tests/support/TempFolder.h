#pragma once
// A folder of one's own for a test, removed with everything in it when the object goes.
//
// mkdtemp picks a name that nothing else holds, so two test suites on one machine (two
// checkouts, or a run beside a benchmark), the processes of one suite and two objects in one
// test never share a folder, and none removes what another is using.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

class TempFolder {
 public:
  // "drillstone-LABEL-XXXXXX" in `base` (the system's temporary folder unless given).
  explicit TempFolder(std::string_view label, const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / ("drillstone-" + std::string(label) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "cannot make a folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
