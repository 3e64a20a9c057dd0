#pragma once
// Builds the game's table resources from their plain sources: every balance table checked
// and enciphered to "JSON_<name>.txt", every string table checked and copied to
// "Strings_<name>.txt". Everything is checked before anything is written, so a bad source
// leaves the old resources in place.
#include <filesystem>
#include <string_view>

class TableGen {
 public:
  // Sources: <tables>/<name>.json and <strings>/Strings_<name>.json. Throws TableError.
  static void Build(const std::filesystem::path& tables, const std::filesystem::path& strings,
                    const std::filesystem::path& out, std::string_view key);
};
