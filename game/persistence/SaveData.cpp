// The document store: loading its file or a preference copy (and keeping a damaged one aside),
// when it saves and where it writes, and the restore. The document itself is SaveDataDocument.
#include "persistence/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QuitHelper.h"
#include "engine/scene/App.h"
#include "persistence/AES.h"
#include "persistence/FileSystem.h"

#include <vector>

namespace fs = std::filesystem;

namespace {

// The preference entry that Load tries last, when the earlier sources give no text.
constexpr std::string_view kPrefsCopyKey = "datafile";

bool DevMode() { return engine::Settings::Get().GetBool("VxGameControl.isDevMode"); }

}  // namespace

// The document and the restore flag are cleared only if the serial of the current App differs from
// the one remembered in run_; without an App the serial counts as 0.
SaveData::SaveData(std::string name) : engine::Behaviour(std::move(name)) {
  uint64_t run = engine::App::current ? engine::App::current->serial() : 0;
  if (run != run_) {
    data.clear();
    _isRestore = false;
    run_ = run;
  }
  dataSaveRestrict = engine::Settings::Get().GetBool("SaveData.dataSaveRestrict");
}

// ---- load

void SaveData::Start() {
  // The routine waits saveDelay before its first save, and SaveActucal tests dataReady, so
  // starting it ahead of Load cannot write an unloaded document.
  autoSave_ = StartRoutine(AutoSave());
  Load();
}

// Before Start has run, started() is false and nothing happens here; otherwise Start would launch
// a second routine beside this one.
void SaveData::OnEnable() {
  // Routines end when the node goes inactive; the automatic save comes back with it.
  if (started() && !IsRoutineRunning(autoSave_)) autoSave_ = StartRoutine(AutoSave());
}

// SaveActucal turns back while nowMakeDataStr is set, so a flag left over from a stopped build
// would end the automatic saves.
void SaveData::OnDisable() {
  // A spread-out build was stopped with the node's routines: it will not finish.
  nowMakeDataStr = false;
}

void SaveData::Load() {
  if (dataReady) return;
  const std::string key = AES::aesKey();
  if (!AES::ValidKeyLength(key.size())) {
    load_.fault = "the setting AES.aesKey must be 16, 24 or 32 bytes long";
    engine::log::Error("{0}; the document store stays empty and saves nothing", load_.fault);
    return;
  }
  auto& prefs = engine::Platform::Get().prefs();
  auto decipher = [&](Source source, const std::string& cipher, std::string& plain) {
    if (cipher.empty()) {
      plain.clear();
      return true;
    }
    AES::DecryptFault why = AES::DecryptFault::None;
    auto text = AES::TryDecrypt(cipher, key, &why);
    if (!text) {
      Damaged(source, cipher, why == AES::DecryptFault::NotBase64 ? "it is not cipher text" : "it does not decipher");
      return false;
    }
    plain = std::move(*text);
    return true;
  };

  // As FileSystem::ReadEncryptFileOnlyText, telling a damaged file apart from a missing one.
  const fs::path file = FileSystem::pathForDocumentsFile(fmt::format("{0}.txt", saveDataFileName));
  // Left by writers that were killed: the file's, and the copies kept of damaged preference texts.
  for (const fs::path& written : {file, FileSystem::pathForDocumentsFile(saveDataFileName), FileSystem::pathForDocumentsFile(kPrefsCopyKey)}) {
    engine::RemoveStaleTemporaries(written);
  }
  Source source = Source::File;
  std::string cipher;
  engine::LimitedRead read = engine::ReadFileLimited(file, FileSystem::kMaxTextFileBytes);
  if (read.ok()) {
    // The writer never leaves an empty file (an empty document is one block of cipher text):
    // one of 0 bytes is kept aside like any damage, and, holding nothing, it is read as an
    // empty text, which takes the preference copy.
    if (read.text.empty()) KeepEmptyFileAside(file);
    cipher = std::move(read.text);
  } else if (read.status != engine::LimitedRead::Status::Missing) {
    Damaged(Source::File, {}, read.detail);
    return;
  } else {
    engine::log::Info("{} is missing; looking at the preference store", file.string());
    if (engine::Settings::Get().GetBool("VxGameControl.deleteSaveFile")) {
      source = Source::PrefSaveData;
      cipher = prefs.GetString(saveDataFileName);
    }
  }
  std::string text;
  if (!decipher(source, cipher, text)) return;
  if (text.empty() || text == "null") {
    source = Source::PrefDatafile;
    cipher = prefs.GetString(kPrefsCopyKey);
    if (!decipher(source, cipher, text)) return;
  }
  if (!text.empty() && text != "null") {
    Parsed parsed = ParseDocument(text);
    if (!parsed.ok()) {
      Damaged(source, cipher, parsed.fault);
      return;
    }
    data = std::move(parsed.doc);
  }
  dataReady = true;
}

void SaveData::Damaged(Source source, const std::string& cipherText, std::string fault) {
  load_.damaged = true;
  load_.fault = std::move(fault);
  std::string error;
  std::optional<fs::path> aside;
  if (source == Source::File) {
    const fs::path file = FileSystem::pathForDocumentsFile(fmt::format("{0}.txt", saveDataFileName));
    load_.damagedSource = file.filename().string();
    aside = engine::MoveAside(file, load_.fault, &error);
  } else {
    // A preference copy has no file to rename: its text goes to a file of its own, and the
    // entry is dropped only once that copy is safe.
    const std::string prefKey(source == Source::PrefSaveData ? saveDataFileName : kPrefsCopyKey);
    load_.damagedSource = "preference " + prefKey;
    aside = engine::WriteAside(FileSystem::pathForDocumentsFile(prefKey), cipherText, load_.fault, &error);
    if (aside) engine::Platform::Get().prefs().DeleteKey(prefKey);
  }
  if (aside) {
    load_.keptAs = aside->string();
    engine::log::Error("the document {0} cannot be read: {1}; kept as {2}; the document store saves nothing in this run",
                       load_.damagedSource, load_.fault, load_.keptAs);
  } else {
    load_.savingBlocked = true;
    engine::log::Error("the document {0} cannot be read: {1}; it cannot be kept aside ({2}), so it stays in place and nothing replaces it",
                       load_.damagedSource, load_.fault, error);
  }
}

void SaveData::KeepEmptyFileAside(const fs::path& file) {
  std::string error;
  if (auto aside = engine::MoveAside(file, "0 bytes", &error)) {
    load_.keptAs = aside->string();
    engine::log::Warning("the document {0} is empty (0 bytes); kept as {1}, and the preference copy is read instead", file.string(),
                         load_.keptAs);
  } else {
    // Nothing in it to lose: the next save replaces it.
    engine::log::Warning("the document {0} is empty (0 bytes) and cannot be kept aside ({1})", file.string(), error);
  }
}

// ---- save

bool SaveData::WriteDocument(const std::string& text) {
  // Both copies and the file hold this text already (a save comes every ten seconds, changed or not).
  if (written_ && *written_ == text && engine::Exists(FileSystem::pathForDocumentsFile(fmt::format("{0}.txt", saveDataFileName)))) return true;
  try {
    written_.reset();  // until both copies hold the new text
    // The file first: a text too large for it is refused there, before either copy changes.
    FileSystem::WriteFileWithEncryptOnlyText(saveDataFileName, text);
    FileSystem::SavePlayerPrefs(text);
    written_ = text;
    writeFault_.clear();
    return true;
  } catch (const std::exception& e) {
    // Once per kind of failure: the automatic save would repeat it every ten seconds.
    if (writeFault_ != e.what()) engine::log::Error("cannot save the document {0}.txt: {1}", saveDataFileName, e.what());
    writeFault_ = e.what();
    return false;
  }
}

// Builds and writes in a single call, for pause and quit, where later steps of a routine may not
// come. It does not look at nowMakeDataStr, so it also works while a spread-out build is under
// way.
void SaveData::SaveNow() {
  if (!dataReady || dataSaveRestrict || _isRestore) return;
  WriteDocument(DataToStringNow());
}

// Only one build runs at a time; a call during another build is dropped, not queued. The event is
// raised only after a successful write.
void SaveData::SaveActucal() {
  if (!dataReady || dataSaveRestrict || nowMakeDataStr) return;
  dataToString([this](std::string text) {
    // Tested again because a restore can happen while the build is waiting; the text gathered
    // before it would otherwise overwrite the restored document.
    if (_isRestore) return;
    if (WriteDocument(text)) DataSaveActualEvent.Raise();
  });
}

void SaveData::dataToString(std::function<void(std::string)> callback) { StartRoutine(Build(std::move(callback))); }

engine::Routine SaveData::Build(std::function<void(std::string)> done) {
  nowMakeDataStr = true;
  // The names are copied so that no iterator into the document is held across a wait. Each value
  // is printed at its own step, so the finished text can mix states from different moments.
  std::vector<std::string> names;
  names.reserve(data.size());
  for (const auto& entry : data) names.push_back(entry.first);
  std::string text;
  size_t lines = 0;
  for (const auto& name : names) {
    // Other code may change the document between steps: a category removed meanwhile is
    // skipped, one added meanwhile waits for the next build.
    auto it = data.find(name);
    if (it != data.end() && !it->second.is_null()) AppendLine(text, lines++, name, it->second);
    co_await engine::WaitForSeconds(_delay);
  }
  // Cleared before the callback runs, so the callback could itself start another build.
  nowMakeDataStr = false;
  done(std::move(text));
}

engine::Routine SaveData::AutoSave() {
  for (;;) {
    co_await engine::WaitForSeconds(saveDelay);
    // The next wait begins as soon as the build has been started, not when it ends; if a build
    // outlasts saveDelay, that round's save is dropped.
    if (!_isRestore) SaveActucal();
  }
}

void SaveData::OnApplicationPause(bool paused) {
  // Both ways: going to the background and coming back.
  if (_isRestore) return;
  engine::log::Info("pause save");
  SaveNow();
  FileSystem::FlushPrefs();
}

void SaveData::OnApplicationQuit() { ApplicationQuit(); }

void SaveData::ApplicationQuit() {
  if (_isRestore) return;
  ApplicationQuitEvent.Raise();
  engine::log::Info("quit save");
  SaveNow();
  FileSystem::FlushPrefs();
}

// ---- restore

bool SaveData::RestoreData(std::string_view cipherText) {
  if (load_.savingBlocked) {
    engine::log::Error("RestoreData refused: the damaged document {0} is still in place", load_.damagedSource);
    return false;
  }
  const std::string key = AES::aesKey();
  if (!AES::ValidKeyLength(key.size())) {
    engine::log::Error("RestoreData refused: the setting AES.aesKey must be 16, 24 or 32 bytes long");
    return false;
  }
  AES::DecryptFault why = AES::DecryptFault::None;
  auto text = AES::TryDecrypt(cipherText, key, &why);
  if (!text) {
    engine::log::Error("RestoreData refused: the text {0}; nothing changed",
                       why == AES::DecryptFault::NotBase64 ? "is not cipher text" : "does not decipher");
    return false;
  }
  if (DevMode()) engine::log::Info("RestoreData : {0}", *text);
  Parsed parsed = ParseDocument(*text);
  if (!parsed.ok()) {
    engine::log::Error("RestoreData refused: {0}; nothing changed", parsed.fault);
    return false;
  }
  // On disk first: a failed write leaves the running game as it was.
  if (!WriteDocument(*text)) return false;
  // The application closes without the quit save that would flush the copies.
  FileSystem::FlushPrefs();
  data = std::move(parsed.doc);
  dataReady = true;
  _isRestore = true;
  // The close belongs to the application, not to this node: it happens even if the scene
  // changes meanwhile.
  if (auto* app = engine::App::current) app->scheduler.Invoke(app, 1.0, [] { CloseAfterRestore(); });
  return true;
}

// ApplicationQuit returns at once here because _isRestore is set: no event is raised and nothing
// is saved. If the Android exit reports false, control falls through to the App's own quit.
void SaveData::CloseAfterRestore() {
  if (current) current->ApplicationQuit();  // nothing to do after a restore, but it is the quit step
#if defined(__ANDROID__)
  if (engine::android::QuitHelperExit()) return;
#endif
  // Elsewhere (and when the plug-in is missing) the platform's own quit, as the back key's.
  if (auto* app = engine::App::current) app->Quit();
}

nlohmann::json SaveData::StateJson() const {
  nlohmann::json categories = nlohmann::json::array();
  for (const auto& entry : data) categories.push_back(entry.first);
  return {
      {"dataReady", dataReady},
      {"restored", _isRestore},
      {"categories", std::move(categories)},
      {"damaged", load_.damaged},
      {"damagedSource", load_.damagedSource},
      {"keptAs", load_.keptAs},
      {"fault", load_.fault},
      {"savingBlocked", load_.savingBlocked},
      {"writeFault", writeFault_},
  };
}
