/*
 * Runs one save-file command to an exit status: arguments are sorted into options and words, the
 * settings are loaded, the cipher key is taken from them, and the command function gets the key
 * with its file names. Reading commands decode through SaveFileFormat::ReadFile and report on the
 * two streams. Writing commands decode their whole input first, then lock the target's folder and
 * write last, so refused input leaves the target as it was. The settings must be loaded before the
 * key is asked for. The asset folder is process-wide state which an import switches and then puts
 * back.
 */
#include "app/drillstone-save/SaveInspector.h"

#include "app/drillstone-save/SaveJson.h"
#include "balance/TableRows.h"
#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DocumentLock.h"
#include "persistence/FileSystem.h"
#include "persistence/SaveCode.h"
#include "persistence/SaveFileFormat.h"
#include "settings/SaveTransfer.h"
#include "startup/GameTimer.h"

#include <fmt/format.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: drillstone-save [--settings FILE] COMMAND\n"
    "  dump FILE               print a save file's dictionaries as JSON\n"
    "  pack [--force] JSON FILE  write a save file from such JSON (--force replaces FILE)\n"
    "  check FILE              say whether a save file is readable, and why not\n"
    "  export FILE             print a save file as a save code (one line) for the game's import\n"
    "  import CODEFILE FILE    write the save a code holds to FILE, keeping the old FILE as\n"
    "                          FILE.before-import-<UTC time>; a code that cannot be read is refused\n"
    "The cipher key is the setting AES.aesKey of the settings file (default: the build's\n"
    "assets/settings.json).\n";

// Shared by Check and Pack, so the line printed when a file is packed can be compared with the one
// a later check prints.
std::string Counts(const BinaryData& d) {
  auto c = d.EntryCounts();
  return fmt::format("{0} entries (string {1}, int {2}, bool {3}, float {4}, long {5}, double {6}, jsonString {7})",
                     c.Total(), c.string, c.int_, c.bool_, c.float_, c.long_, c.double_, c.jsonString);
}

// Returns the usage status itself, so a caller can end with "return Usage(...)". The reason comes
// before the long help text, and both go to err, which keeps out free for results.
int Usage(std::ostream& err, const std::string& why) {
  err << "drillstone-save: " << why << "\n" << kUsage;
  return 2;
}

// Only the JSON goes to out; errors and notes go to err, so redirected output stays valid input
// for Pack.
int Dump(const std::string& file, const std::string& key, std::ostream& out, std::ostream& err) {
  auto d = SaveFileFormat::ReadFile(file, key);
  if (!d.ok()) {
    err << fmt::format("drillstone-save: {0}: not readable: {1} ({2})\n", file, SaveFileFormat::Describe(d.fault), d.detail);
    return 1;
  }
  // A note, not a failure: the dump still follows and the status stays 0.
  if (!SaveJson::AllTextIsUtf8(d.data)) {
    err << "drillstone-save: note: some keys or texts are not UTF-8; they are shown with U+FFFD and pack would not restore them\n";
  }
  // The replace handler is what puts U+FFFD in the output. With the library's default handler,
  // dump() throws on the first text that is not UTF-8.
  out << SaveJson::ToJson(d.data).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

// Here "not readable" is the answer asked for, so it goes to out, unlike in Dump; status 1 still
// lets a script tell the two results apart.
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
  // A save's JSON is larger than its file, never twice as large.
  auto read = engine::ReadFileLimited(jsonFile, 2 * SaveFileFormat::kMaxFileBytes);
  if (!read.ok()) {
    err << fmt::format("drillstone-save: cannot read {0}\n", read.Refusal());
    return 1;
  }
  BinaryData data;
  try {
    // Syntax errors from the parser and misfit entries from FromJson both derive from
    // std::exception and end in the one handler, before the target path is even looked at.
    data = SaveJson::FromJson(nlohmann::json::parse(read.text));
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
  // A folder that does not exist is not locked; the code goes on and leaves it to the write to
  // succeed or report. The lock is declared outside this test so that it lasts until the function
  // returns.
  if (fs::is_directory(folder, ec) && !lock.TryLockExisting(folder)) {
    err << "drillstone-save: " << lock.message() << "\n";
    return 1;
  }
  try {
    // EncodeFile runs before WriteFileAtomic is entered, so a failure to encode leaves the old
    // file alone.
    engine::WriteFileAtomic(file, SaveFileFormat::EncodeFile(data, key));
  } catch (const std::exception& e) {
    err << fmt::format("drillstone-save: cannot write {0}: {1}\n", file, e.what());
    return 1;
  }
  out << fmt::format("{0}: written, {1}\n", file, Counts(data));
  return 0;
}

int Export(const std::string& file, const std::string& key, std::ostream& out, std::ostream& err) {
  std::string text;
  // ReadFile also fills text, and the code is built from that text rather than by encoding the
  // dictionaries again. The decoded data serves only to show that the file can be read.
  auto d = SaveFileFormat::ReadFile(file, key, &text);
  if (!d.ok()) {
    err << fmt::format("drillstone-save: {0}: not readable: {1} ({2})\n", file, SaveFileFormat::Describe(d.fault), d.detail);
    return 1;
  }
  out << SaveCode::FromFileText(text) << "\n";
  return 0;
}

// The rows of a table of the game's resources, 0 when it cannot be read (that limit is then
// not checked).
int TableRows(std::string_view name) {
  try {
    auto doc = nlohmann::json::parse(FileSystem::ReadResourceEncryptTextFile(name));
    // A document that is not an array counts as 0, the same as one that cannot be read; an array
    // of 300 rows gives 300.
    return doc.is_array() ? static_cast<int>(doc.size()) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// The steps that can refuse come first: read the code, check it, take the lock, encode. Then the
// old save is copied, and only then is it replaced. If that last write fails, the copy stays
// behind beside the old file.
int Import(const std::string& codeFile, const std::string& file, const std::string& key, std::ostream& out, std::ostream& err) {
  auto read = engine::ReadFileLimited(codeFile, SaveCode::kMaxCodeFileBytes);
  if (!read.ok()) {
    err << fmt::format("drillstone-save: cannot read {0}\n", read.Refusal());
    return 1;
  }
  // The values are matched by position, so the level rows, the stage rows and the clock must stay
  // in this order.
  SaveTransfer::Limits limits{TableRows("JSON_lvData"), TableRows("JSON_stageData"), GameTimer::DeviceClockValue()};
  try {
    // The leading :: selects the global TableRows, not the function of that name above. Each
    // quest's number is paired with the quantity it needs.
    for (const QuestStatic& q : ::TableRows::Quests()) limits.quests.emplace_back(q.num, q.needQuantity);
  } catch (const std::exception&) {
    // Without the quest table the counts are not checked.
  }
  SaveTransfer::Checked checked = SaveTransfer::Check(read.text, key, limits);
  if (!checked.ok()) {
    err << fmt::format("drillstone-save: {0}: refused, the code is {1} ({2}); {3} is unchanged\n", codeFile,
                       SaveCode::Describe(checked.decoded.fault), checked.decoded.detail, file);
    return 1;
  }
  // Repairs are only reported; they do not stop the import.
  for (const auto& r : checked.repairs) err << fmt::format("drillstone-save: note: the save holds {0}; the game will repair it\n", r);
  std::error_code ec;
  fs::path folder = fs::absolute(file, ec).parent_path();
  DocumentLock lock;
  if (fs::is_directory(folder, ec) && !lock.TryLockExisting(folder)) {
    err << "drillstone-save: " << lock.message() << "\n";
    return 1;
  }
  // Stays empty when there was no old file, and the closing message then names no copy.
  std::string keptAs;
  try {
    // Encoded before the old file is read or copied, so a failure here leaves no needless copy
    // behind.
    std::string incoming = SaveFileFormat::EncodeFile(checked.decoded.data, key);
    auto old = engine::ReadFileLimited(file, SaveFileFormat::kMaxFileBytes);
    // Three outcomes: a missing file goes straight to the write, a readable one is copied first,
    // and one that is there but cannot be read ends the import with nothing written.
    if (old.status != engine::LimitedRead::Status::Missing) {
      // What is there cannot be kept, so it is not replaced either.
      if (!old.ok()) {
        err << fmt::format("drillstone-save: {0} is not replaced, as it cannot be kept first: {1}\n", file, old.detail);
        return 1;
      }
      // The save it replaces, under a name of its own, before anything is replaced.
      auto name = engine::FreeStampedName(file, DataSaveBinary::kBeforeImportInfix);
      if (!name) throw std::runtime_error("every name for keeping the save before it is taken");
      keptAs = name->string();
      // The copy is the text just read, never decoded, so even a file that is no valid save is
      // kept as it was.
      engine::WriteFileAtomic(keptAs, old.text);
    }
    engine::WriteFileAtomic(file, incoming);
  } catch (const std::exception& e) {
    err << fmt::format("drillstone-save: cannot write {0}: {1}\n", file, e.what());
    return 1;
  }
  const auto& s = checked.summary;
  out << fmt::format("{0}: written, level {1}, gold {2}, fairystone {3}, highest drill {4}", file, s.level, s.gold, s.fairystone, s.highestDrill);
  if (!keptAs.empty()) out << fmt::format("; the save before it is kept as {0}", keptAs);
  out << "\n";
  return 0;
}

}  // namespace

// The whole command line is judged before the settings are loaded, so a usage mistake returns 2
// with no file opened. --force may stand anywhere, which is why its fit with the command is tested
// after the loop.
int SaveInspector::Run(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err) {
  std::string settingsFile;
  bool force = false;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--settings") {
      // Tested before the index moves, so args[++i] cannot run past the end.
      if (i + 1 == args.size()) return Usage(err, "--settings needs a file");
      settingsFile = args[++i];
    } else if (args[i] == "--force") {
      force = true;
    } else if (args[i] == "--help" || args[i] == "-h") {
      out << kUsage;
      // The length test lets a lone "-" through as an ordinary word.
      return 0;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.empty()) return Usage(err, "no command");
  const std::string& command = words[0];
  // Counts the file names without the command word: "pack a.json data.bin" is three words, 2 + 1.
  // An unknown command gets 1 here, but is turned away before the count is compared.
  const size_t operands = command == "pack" || command == "import" ? 2 : 1;
  if (command != "dump" && command != "pack" && command != "check" && command != "export" && command != "import")
    return Usage(err, "unknown command " + command);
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
  // AES takes keys of 128, 192 or 256 bits, which are these three lengths. Testing here reports a
  // bad setting as such, before a command blames the file.
  if (!AES::ValidKeyLength(key.size())) {
    err << fmt::format("drillstone-save: the setting AES.aesKey in {0} must be 16, 24 or 32 bytes long\n", settingsFile);
    return 2;
  }
  if (command == "dump") return Dump(words[1], key, out, err);
  if (command == "check") return Check(words[1], key, out);
  if (command == "export") return Export(words[1], key, out, err);
  if (command == "import") {
    // The tables that bound the level and the stage sit beside the settings.
    const fs::path assets = engine::assets::Dir();
    // A settings file given by --settings brings its own tables. The former folder is set again
    // after the import, because callers in the same process, such as tests, share it.
    engine::assets::SetDir(fs::path(settingsFile).parent_path());
    int status = Import(words[1], words[2], key, out, err);
    engine::assets::SetDir(assets);
    return status;
  }
  return Pack(words[1], words[2], force, key, out, err);
}
