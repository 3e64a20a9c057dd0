/*
 * Works in two passes: the first reads, checks and, for balance tables, encrypts each source into
 * an in-memory list of paths and contents; the second writes that list out. A throw during the
 * first pass therefore ends the run before the output directory is touched.
 */
#include "TableGen.h"

#include "TableChecker.h"
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace {

std::string Read(const std::filesystem::path& file) {
  auto text = engine::ReadFile(file);
  if (!text) throw TableError(fmt::format("{}: cannot be read", file.string()));
  return *text;
}

}  // namespace

void TableGen::Build(const std::filesystem::path& tables, const std::filesystem::path& strings,
                     const std::filesystem::path& out, std::string_view key) {
  std::vector<std::pair<std::filesystem::path, std::string>> outputs;
  // Walks the enumeration by number, so its values must run from 0 without gaps.
  for (int i = 0; i < kFileNameCount; ++i) {
    auto name = ToString(static_cast<FileName>(i));
    auto source = tables / (std::string(name) + ".json");
    std::string json = TableChecker::CheckTable(static_cast<FileName>(i), source.string(), Read(source));
    std::string cipher;
    try {
      cipher = AES::Encrypt(json, key);
    } catch (const AES::BadKey&) {
      // Rethrown as TableError so that the message names the setting to correct.
      throw TableError("the key setting AES.aesKey must be 16, 24 or 32 bytes long");
    }
    outputs.emplace_back(out / fmt::format("JSON_{}.txt", name), std::move(cipher));
  }
  for (int i = 0; i < EnumParser::enumCount<StringFileName>(); ++i) {
    auto name = fmt::format("Strings_{}", EnumParser::Name(static_cast<StringFileName>(i)));
    auto source = strings / (name + ".json");
    outputs.emplace_back(out / (name + ".txt"), TableChecker::CheckStrings(static_cast<StringFileName>(i), source.string(), Read(source)));
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (const auto& [file, contents] : outputs) engine::WriteFileAtomic(file, contents);
}
