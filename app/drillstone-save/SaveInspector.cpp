#include "app/drillstone-save/SaveInspector.h"

#include "app/drillstone-save/SaveJson.h"
#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DocumentLock.h"
#include "persistence/SaveFileFormat.h"

#include <fmt/format.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: drillstone-save [--settings FILE] COMMAND\n"
    "  dump FILE               print a save file's dictionaries as JSON\n"
    "  pack [--force] JSON FILE  write a save file from such JSON (--force replaces FILE)\n"
    "  check FILE              say whether a save file is readable, and why not\n"
    "The cipher key is the setting AES.aesKey of the settings file (default: the build's\n"
    "assets/settings.json).\n";

std::string Counts(const BinaryData& d) {
  auto c = d.EntryCounts();
  return fmt::format("{0} entries (string {1}, int {2}, bool {3}, float {4}, long {5}, double {6}, jsonString {7})",
                     c.Total(), c.string, c.int_, c.bool_, c.float_, c.long_, c.double_, c.jsonString);
}

int Usage(std::ostream& err, const std::string& why) {
  err << "drillstone-save: " << why << "\n" << kUsage;
  return 2;
}

int Dump(const std::string& file, const std::string& key, std::ostream& out, std::ostream& err) {
  auto d = SaveFileFormat::ReadFile(file, key);
  if (!d.ok()) {
    err << fmt::format("drillstone-save: {0}: not readable: {1} ({2})\n", file, SaveFileFormat::Describe(d.fault), d.detail);
    return 1;
  }
  if (!SaveJson::AllTextIsUtf8(d.data)) {
    err << "drillstone-save: note: some keys or texts are not UTF-8; they are shown with U+FFFD and pack would not restore them\n";
  }
  out << SaveJson::ToJson(d.data).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

int Check(const std::string& file, const std::string& key, std::ostream& out) {
  auto d = SaveFileFormat::ReadFile(file, key);
  if (!d.ok()) {
    out << fmt::format("{0}: not readable: {1} ({2})\n", file, SaveFileFormat::Describe(d.fault), d.detail);
    return 1;
  }
  out << fmt::format("{0}: readable, {1}\n", file, Counts(d.data));
  return 0;
}

int Pack(const std::string& jsonFile, const std::string& file, bool force, const std::string& key, std::ostream& out,
         std::ostream& err) {
  auto text = engine::ReadFile(jsonFile);
  if (!text) {
    err << fmt::format("drillstone-save: cannot read {0}\n", jsonFile);
    return 1;
  }
  BinaryData data;
  try {
    data = SaveJson::FromJson(nlohmann::json::parse(*text));
  } catch (const std::exception& e) {
    err << fmt::format("drillstone-save: {0}: {1}\n", jsonFile, e.what());
    return 1;
  }
  std::error_code ec;
  if (fs::exists(file, ec) && !force) {
    err << fmt::format("drillstone-save: {0} exists; add --force to replace it\n", file);
    return 1;
  }
  // A running game would overwrite the file at its next save, or have its own save undone.
  fs::path folder = fs::absolute(file, ec).parent_path();
  // Held until the file is written; a visit creates no lock file.
  DocumentLock lock;
  if (fs::is_directory(folder, ec) && !lock.TryLockExisting(folder)) {
    err << "drillstone-save: " << lock.message() << "\n";
    return 1;
  }
  try {
    engine::WriteFileAtomic(file, SaveFileFormat::EncodeFile(data, key));
  } catch (const std::exception& e) {
    err << fmt::format("drillstone-save: cannot write {0}: {1}\n", file, e.what());
    return 1;
  }
  out << fmt::format("{0}: written, {1}\n", file, Counts(data));
  return 0;
}

}  // namespace

int SaveInspector::Run(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err) {
  std::string settingsFile;
  bool force = false;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--settings") {
      if (i + 1 == args.size()) return Usage(err, "--settings needs a file");
      settingsFile = args[++i];
    } else if (args[i] == "--force") {
      force = true;
    } else if (args[i] == "--help" || args[i] == "-h") {
      out << kUsage;
      return 0;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.empty()) return Usage(err, "no command");
  const std::string& command = words[0];
  const size_t operands = command == "pack" ? 2 : 1;
  if (command != "dump" && command != "pack" && command != "check") return Usage(err, "unknown command " + command);
  if (words.size() != operands + 1) return Usage(err, fmt::format("{0} takes {1} file name(s)", command, operands));
  if (force && command != "pack") return Usage(err, "--force only goes with pack");

  if (settingsFile.empty()) settingsFile = (engine::assets::Locate(argv0) / "settings.json").string();
  try {
    engine::Settings::Get().LoadFile(settingsFile);
  } catch (const std::exception& e) {
    err << "drillstone-save: " << e.what() << "\n";
    return 2;
  }
  const std::string key = AES::aesKey();
  if (!AES::ValidKeyLength(key.size())) {
    err << fmt::format("drillstone-save: the setting AES.aesKey in {0} must be 16, 24 or 32 bytes long\n", settingsFile);
    return 2;
  }
  if (command == "dump") return Dump(words[1], key, out, err);
  if (command == "check") return Check(words[1], key, out);
  return Pack(words[1], words[2], force, key, out, err);
}
