#pragma once
// Tables tried without a rebuild: a copy of the built asset folder (pictures and sounds
// linked, resources copied) with every table source found in a folder checked, as the build
// checks it, and enciphered over the built one. A missing source keeps the built table.
#include <filesystem>
#include <stdexcept>

class SimTables {
 public:
  // Throws std::runtime_error naming the file, row and field of a bad table.
  static void MakeAssets(const std::filesystem::path& builtAssets, const std::filesystem::path& tables,
                         const std::filesystem::path& out);
};
