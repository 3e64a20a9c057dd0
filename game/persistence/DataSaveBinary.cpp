#include "persistence/DataSaveBinary.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(fs::path file, std::string_view suffix) {
  file += std::string(suffix);
  return file;
}

// The temporary file of one process: "data.bin.bak.tmp<pid>".
fs::path Temporary(const fs::path& file, pid_t pid) { return WithSuffix(file, ".tmp" + std::to_string(pid)); }

// Device and inode together identify a file, so two hard links to it compare equal. If either name
// cannot be examined, such as a backup not made yet, the answer is false.
bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

// A decoded file together with its text as read, so that Adopt can keep both without reading the
// file again.
struct DataSaveBinary::Loaded {
  SaveFileFormat::Decoded decoded;
  std::string fileText;
};

DataSaveBinary::DataSaveBinary() {
  const auto& settings = engine::Settings::Get();
  showLog = settings.GetBool("DataSaveBinary.showLog");
  dataSaveInterval = settings.GetFloat("DataSaveBinary.dataSaveInterval");
}

DataSaveBinary& DataSaveBinary::Bound() {
  // Before MakeData has finished, a holder would read defaults that the load then replaces, so an
  // early call is an error.
  if (!current || !current->_dataMade) throw std::logic_error("a value holder was made before the save store was loaded");
  return *current;
}

// Leaves the store untouched, so callers can look at the fault before they give up the record in
// memory.
DataSaveBinary::Loaded DataSaveBinary::Load(const fs::path& file, const std::string& key) const {
  Loaded loaded;
  loaded.decoded = SaveFileFormat::ReadFile(file, key, &loaded.fileText);
  return loaded;
}

// Call only with a load that decoded well. isMainFile must be true just for "data.bin":
// lastGoodFile_ is what KeepBackup writes when it cannot link, so it has to match that file.
void DataSaveBinary::Adopt(Loaded&& loaded, bool isMainFile) {
  binaryData = std::move(loaded.decoded.data);
  if (isMainFile) {
    lastGoodFile_ = std::move(loaded.fileText);
    haveGoodFile_ = true;
  }
}

std::optional<fs::path> DataSaveBinary::MoveAside(const fs::path& file, const std::string& why) const {
  std::string error;
  auto aside = engine::MoveAside(file, why, &error);
  if (!aside) engine::log::Error("cannot move {0} aside: {1}", file.string(), error);
  return aside;
}

void DataSaveBinary::MakeData() {
  if (_dataMade) {
    engine::log::Warning("DataSaveBinary.MakeData called twice; the store is already loaded");
    return;
  }
  const fs::path path = FileSystem::pathForDocumentsFile(kFileName);
  const fs::path backup = WithSuffix(path, kBackupSuffix);
  filePath = path.string();
  const std::string key = AES::aesKey();
  if (!AES::ValidKeyLength(key.size())) {
    engine::log::Error("the setting AES.aesKey must be 16, 24 or 32 bytes long; the save file cannot be used");
    throw AES::BadKey("the setting AES.aesKey must be 16, 24 or 32 bytes long");
  }
  // "data.bin.tmp<pid>", "data.bin.bak.tmp<pid>", "data.bin.before-import-<time>.tmp<pid>".
  engine::RemoveStaleTemporaries(path);

  bool loaded = false;
  const bool mainExists = engine::Exists(path);
  if (mainExists) {
    Loaded main = Load(path, key);
    if (main.decoded.ok()) {
      Adopt(std::move(main), true);
      loaded = true;
    } else {
      load_.damagedFile = true;
      load_.newerVersion = main.decoded.fault == SaveFileFormat::Fault::NewerVersion;
      load_.fault = fmt::format("{0} ({1})", SaveFileFormat::Describe(main.decoded.fault), main.decoded.detail);
      // A newer build's file is whole, only not for us: the log says so apart from damage.
      const char* what = load_.newerVersion ? "comes from a newer version of the game" : "cannot be read";
      if (auto aside = MoveAside(path, load_.fault)) {
        load_.damagedFileKeptAs = aside->string();
        engine::log::Error("{0} {1}: {2}; kept as {3}", path.string(), what, load_.fault, load_.damagedFileKeptAs);
      } else {
        load_.savingBlocked = true;
        engine::log::Error("{0} {1}: {2}; it stays in place and nothing will be saved this run", path.string(), what, load_.fault);
      }
    }
  }
  if (!loaded && engine::Exists(backup)) {
    backupLookedAt_ = true;
    Loaded bak = Load(backup, key);
    if (bak.decoded.ok()) {
      Adopt(std::move(bak), false);
      loaded = true;
      load_.restoredFromBackup = true;
      engine::log::Warning("{0} restored from {1}", path.string(), backup.string());
    } else {
      std::string why = fmt::format("{0} ({1})", SaveFileFormat::Describe(bak.decoded.fault), bak.decoded.detail);
      if (auto aside = MoveAside(backup, why)) {
        engine::log::Error("backup {0} cannot be read: {1}; kept as {2}", backup.string(), why, aside->string());
      } else {
        backupBlocked_ = true;
        engine::log::Error("backup {0} cannot be read: {1}", backup.string(), why);
      }
    }
  }
  if (!loaded) {
    binaryData = BinaryData{};
    if (!mainExists) engine::log::Info("no save file yet; starting a new one at {0}", filePath);
  }
  _dataMade = true;
  // From here on a readable "data.bin" exists: the first-run record, or the recovered one.
  if (!haveGoodFile_ && !load_.savingBlocked) WriteAtStart();
}

// Uses SetData directly, because SaveData returns NothingToSave for an empty record and would not
// create the first file. A failure is logged and noted but not thrown, so the game can start and a
// later save can try again.
void DataSaveBinary::WriteAtStart() {
  try {
    SetData(kFileName);
    NoteWrite(true);
  } catch (const std::exception& e) {
    engine::log::Error("cannot write {0}: {1}", filePath, e.what());
    NoteWrite(false);
  }
}

// Turns single write results into one report per run of failures. With a hook set, fail, fail,
// success, fail calls it twice: on the first and the last failure.
void DataSaveBinary::NoteWrite(bool ok) {
  if (ok) {
    if (saveFailing_) engine::log::Info("{0} is written again", filePath);
    saveFailing_ = false;
    failureUnreported_ = false;
    return;
  }
  if (saveFailing_) return;  // told already
  saveFailing_ = true;
  // Stays true while no hook is set, so that SetSaveFailedHook can deliver the report later.
  failureUnreported_ = true;
  if (saveFailedHook_) {
    failureUnreported_ = false;
    saveFailedHook_();
  }
}

void DataSaveBinary::SetSaveFailedHook(std::function<void()> hook) {
  saveFailedHook_ = std::move(hook);
  // A failure already reported to an earlier hook is not repeated to the new one. If a later save
  // succeeded in the meantime, NoteWrite has cleared the flag and nothing is reported.
  if (failureUnreported_ && saveFailedHook_) {
    failureUnreported_ = false;
    saveFailedHook_();
  }
}

void DataSaveBinary::GetData(std::string_view fileName) {
  Loaded loaded = Load(FileSystem::pathForDocumentsFile(fileName), AES::aesKey());
  // Thrown before Adopt, so a file that cannot be read leaves the current record as it was.
  if (!loaded.decoded.ok()) {
    throw SaveFileError(loaded.decoded.fault, fmt::format("{0}: {1} ({2})", fileName, SaveFileFormat::Describe(loaded.decoded.fault),
                                                          loaded.decoded.detail));
  }
  Adopt(std::move(loaded), fileName == kFileName);
}

void DataSaveBinary::KeepBackup(const fs::path& file) {
  const fs::path backup = WithSuffix(file, kBackupSuffix);
  // A save interrupted between this step and its rename leaves both names on one file; that
  // file is then the backup already, and a rename between two names of one file does nothing
  // (and would leave the temporary name behind).
  if (SameFile(file, backup)) return;
  if (!BackupMayBeReplaced(backup)) return;
  const fs::path tmp = Temporary(backup, ::getpid());
  // The current file is already on disk and flushed: a second name for it is the cheapest
  // copy, and the rename makes the switch atomic.
  ::unlink(tmp.c_str());
  if (::link(file.c_str(), tmp.c_str()) == 0) {
    if (::rename(tmp.c_str(), backup.c_str()) == 0) return;
    ::unlink(tmp.c_str());
  }
  // No hard links on this file system (or the file went missing): write the copy we hold.
  try {
    engine::WriteFileAtomic(backup, lastGoodFile_);
  } catch (const std::exception& e) {
    engine::log::Warning("cannot keep a backup of {0}: {1}", file.string(), e.what());
  }
}

bool DataSaveBinary::BackupMayBeReplaced(const fs::path& backup) {
  if (backupBlocked_) return false;
  if (backupLookedAt_) return true;
  // Once a run: every later backup is a file this run wrote or read.
  backupLookedAt_ = true;
  if (!engine::Exists(backup)) return true;
  Loaded bak = Load(backup, AES::aesKey());
  if (bak.decoded.ok()) return true;
  std::string why = fmt::format("{0} ({1})", SaveFileFormat::Describe(bak.decoded.fault), bak.decoded.detail);
  if (auto aside = MoveAside(backup, why)) {
    engine::log::Error("backup {0} cannot be read: {1}; kept as {2}", backup.string(), why, aside->string());
    return true;
  }
  backupBlocked_ = true;
  engine::log::Error("backup {0} cannot be read: {1}; it stays in place and is not replaced", backup.string(), why);
  return false;
}

void DataSaveBinary::SetData(std::string_view fileName) {
  const fs::path path = FileSystem::pathForDocumentsFile(fileName);
  // Encode before touching any file, so a failure leaves the disk as it was.
  std::string text = SaveFileFormat::EncodeFile(binaryData, AES::aesKey());
  if (fileName == kFileName) return WriteMainFile(std::move(text));
  engine::WriteFileAtomic(path, text);
}

void DataSaveBinary::WriteMainFile(std::string text) {
  const fs::path path = FileSystem::pathForDocumentsFile(kFileName);
  // The backup turns over only once the new file is safely on disk: a write that fails (no
  // space) leaves both files as they were.
  std::function<void()> keepBackup;
  if (haveGoodFile_ && !backupBlocked_) keepBackup = [this, &path] { KeepBackup(path); };
  engine::WriteFileAtomic(path, text, keepBackup);
  lastGoodFile_ = std::move(text);
  haveGoodFile_ = true;
}

DataSaveBinary::SaveResult DataSaveBinary::SaveData() {
  if (dataSaveCancel) return SaveResult::Cancelled;
  if (showLog && engine::Settings::Get().GetBool("VxGameControl.isDevMode")) {
    auto c = binaryData.EntryCounts();
    engine::log::Info("string : {0}", c.string);
    engine::log::Info("int : {0}", c.int_);
    engine::log::Info("bool : {0}", c.bool_);
    engine::log::Info("float : {0}", c.float_);
    engine::log::Info("long : {0}", c.long_);
    engine::log::Info("double : {0}", c.double_);
    engine::log::Info("jsonString : {0}", c.jsonString);
  }
  if (binaryData.Empty()) return SaveResult::NothingToSave;
  if (replaced_) {
    engine::log::Warning("save refused: {0} was replaced by an imported save", filePath);
    return SaveResult::Blocked;
  }
  if (!_dataMade || load_.savingBlocked) {
    engine::log::Error("save refused: {0}", _dataMade ? "the damaged save file is still in place" : "the store is not loaded");
    return SaveResult::Blocked;
  }
  try {
    std::string text = SaveFileFormat::EncodeFile(binaryData, AES::aesKey());
    // The file still holds this record (the automatic save comes every few seconds, changed or not).
    if (haveGoodFile_ && text == lastGoodFile_ && engine::Exists(filePath)) {
      // The backup still catches up with the file, as a rewrite would have turned it over: a
      // spoilt file must come back from a backup that holds the last change. A second name for
      // the file on disk costs no write.
      if (!backupBlocked_) KeepBackup(FileSystem::pathForDocumentsFile(kFileName));
      return SaveResult::Unchanged;
    }
    WriteMainFile(std::move(text));
    NoteWrite(true);
    return SaveResult::Written;
  } catch (const std::exception& e) {
    engine::log::Error("save failed, {0} is unchanged: {1}", filePath, e.what());
    NoteWrite(false);
    return SaveResult::Failed;
  }
}

// Works in an order that keeps the old game until the end: encode both records, write the current
// one under its own name, then replace "data.bin". A failure at any step returns with "data.bin"
// unchanged.
DataSaveBinary::ReplaceResult DataSaveBinary::ReplaceWith(const BinaryData& record, std::string* keptAs) {
  if (!_dataMade || load_.savingBlocked || replaced_) {
    engine::log::Error("import refused: {0}", replaced_ ? "the save was replaced already" : "the save file cannot be replaced");
    return ReplaceResult::Blocked;
  }
  const fs::path path = FileSystem::pathForDocumentsFile(kFileName);
  std::string current, incoming;
  try {
    // Taken from memory rather than from the file, so progress since the last save is kept too.
    current = SaveFileFormat::EncodeFile(binaryData, AES::aesKey());
    incoming = SaveFileFormat::EncodeFile(record, AES::aesKey());
  } catch (const std::exception& e) {
    engine::log::Error("import failed, nothing changed: {0}", e.what());
    return ReplaceResult::Failed;
  }
  // The game as it is now, under a name of its own that no later save turns over.
  const std::optional<fs::path> backup = engine::FreeStampedName(path, kBeforeImportInfix);
  if (!backup) {
    engine::log::Error("import failed, nothing changed: every name for keeping the current game is taken");
    return ReplaceResult::Failed;
  }
  try {
    engine::WriteFileAtomic(*backup, current);
  } catch (const std::exception& e) {
    engine::log::Error("import failed, nothing changed: cannot keep the current game as {0}: {1}", backup->string(), e.what());
    return ReplaceResult::Failed;
  }
  try {
    std::function<void()> keepBackup;
    // The ordinary backup turns over as in SetData, so "data.bin.bak" then holds the last saved
    // game and the stamped file the one in memory.
    if (haveGoodFile_ && !backupBlocked_) keepBackup = [this, &path] { KeepBackup(path); };
    engine::WriteFileAtomic(path, incoming, keepBackup);
  } catch (const std::exception& e) {
    engine::log::Error("import failed, {0} is unchanged: {1}", filePath, e.what());
    return ReplaceResult::Failed;
  }
  lastGoodFile_ = std::move(incoming);
  haveGoodFile_ = true;
  // binaryData is left as it was; this flag is what makes SaveData and a second import refuse.
  replaced_ = true;
  engine::log::Info("{0} replaced by an imported save; the game before it is kept as {1}", filePath, backup->string());
  // Filled in only on success; on other results the caller's string is untouched.
  if (keptAs) *keptAs = backup->string();
  return ReplaceResult::Replaced;
}

void DataSaveBinary::OnApplicationPause(bool paused) {
  // Coming back from a pause changes nothing that needs saving.
  if (!paused) return;
  engine::log::Info("pause save");
  SaveData();
}

void DataSaveBinary::OnApplicationQuit() {
  engine::log::Info("quit save");
  // The result is dropped here and in the other automatic saves, since SaveData logs failures and
  // passes them to NoteWrite.
  SaveData();
}

void DataSaveBinary::PeriodicSaveDue() {
  // Checked again here, so a call while the interval is 0 or less does not save.
  if (!periodicSaveOn()) return;
  SaveData();
}

// A snapshot of the entry counts, the load report and the save flags. The fault text is left out;
// damagedFileKeptAs is empty unless a damaged file was moved.
nlohmann::json DataSaveBinary::StateJson() const {
  auto c = EntryCounts();
  return {
      {"entries",
       {{"string", c.string}, {"int", c.int_}, {"bool", c.bool_}, {"float", c.float_}, {"long", c.long_},
        {"double", c.double_}, {"jsonString", c.jsonString}}},
      {"damagedFile", load_.damagedFile},
      {"newerVersion", load_.newerVersion},
      {"damagedFileKeptAs", load_.damagedFileKeptAs},
      {"restoredFromBackup", load_.restoredFromBackup},
      {"savingBlocked", load_.savingBlocked},
      {"saveFailing", saveFailing_},
      {"replaced", replaced_},
  };
}
