#pragma once
// The save inspector's commands (drillstone-save): dump, pack and check a "data.bin".
// Kept apart from main() so tests can run it in-process.
#include <ostream>
#include <string>
#include <vector>

class SaveInspector {
 public:
  // argv0 locates the default settings (the build's assets/settings.json beside bin/).
  // Returns the process exit code: 0 done, 1 the file or the input is bad, 2 usage error.
  static int Run(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err);
};
