/*
 * Builds a trial asset folder from the built one, then checks and enciphers each table source
 * found over its copied counterpart. The settings are copied and loaded before the key is read,
 * and the first bad table ends the work with an exception.
 */
#include "SimTables.h"

#include "TableChecker.h"
#include "balance/FileName.h"
#include "engine/core/Settings.h"
#include "persistence/AES.h"

#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

void SimTables::MakeAssets(const fs::path& built, const fs::path& tables, const fs::path& out) {
  if (!fs::is_directory(tables)) throw std::runtime_error("no table folder " + tables.string());
  // Everything in `out` goes, so it must not be or contain either input folder. The links made
  // below are removed without touching their targets.
  fs::remove_all(out);
  fs::create_directories(out / "resources");
  fs::copy_file(built / "settings.json", out / "settings.json");
  // The targets are made absolute because a relative one would be resolved from the link's own
  // folder.
  for (const char* dir : {"art", "fonts", "sounds"}) {
    if (fs::exists(built / dir)) fs::create_directory_symlink(fs::absolute(built / dir), out / dir);
  }
  for (const auto& entry : fs::directory_iterator(built / "resources")) fs::copy_file(entry.path(), out / "resources" / entry.path().filename());
  // The key the built tables were enciphered with.
  engine::Settings::Get().LoadFile(out / "settings.json");
  const std::string key = AES::aesKey();
  for (int i = 0; i < kFileNameCount; ++i) {
    const std::string name(ToString(static_cast<FileName>(i)));
    const fs::path source = tables / (name + ".json");
    if (!fs::exists(source)) continue;
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string json;
    try {
      json = TableChecker::CheckTable(static_cast<FileName>(i), source.string(), text.str());
    } catch (const TableError& e) {
      throw std::runtime_error(e.what());
    }
    std::ofstream file(out / "resources" / ("JSON_" + name + ".txt"), std::ios::binary | std::ios::trunc);
    file << AES::Encrypt(json, key);
    if (!file) throw std::runtime_error("cannot write the table " + name + " into " + out.string());
  }
}
