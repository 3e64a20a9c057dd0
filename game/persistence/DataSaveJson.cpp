/*
 * Holds the typed dictionaries in memory and moves them to and from one enciphered JSON text. Both
 * creation hooks lead through Create and MakeData to Load, which deciphers, parses and fills the
 * dictionaries, or hands an unreadable record to Damaged. SaveData goes the other way and is
 * reached from the timer, from pause and from quit. blocked_ joins the two halves: once loading
 * sets it, SaveData refuses, so the empty dictionaries of a failed load cannot replace the
 * player's record.
 */
#include "persistence/DataSaveJson.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/scene/App.h"
#include "persistence/AES.h"
#include "persistence/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Must give the same path that FileSystem::WriteFileWithEncryptOnlyText builds from FileName,
// because SaveData writes through that method but checks for the file here.
fs::path StoreFile() { return FileSystem::pathForDocumentsFile(fmt::format("{0}.txt", DataSaveJson::FileName)); }

// Each keys array with its values array, into the dictionary; a repeated key is a fault.
template <class T, class D>
bool Fill(D& dict, const std::vector<std::string>& keys, const std::vector<T>& values, const char* what, std::string& fault) {
  // values must be at least as long as keys: values[k] is not range-checked.
  for (size_t k = 0; k < keys.size(); ++k) {
    // emplace keeps the first entry and reports false for a repeat. Keys a, b, a stop at k = 2
    // with a and b already in the dictionary, so the caller has to clear what was filled.
    if (!dict.emplace(keys[k], values[k]).second) {
      fault = fmt::format("the key {0} appears twice in {1}", keys[k], what);
      return false;
    }
  }
  return true;
}

// The inverse of Fill: key and value are pushed in the same pass, so equal indexes belong
// together. The arrays still hold the last load or save, hence the clearing first.
template <class T, class D>
void Unfill(const D& dict, std::vector<std::string>& keys, std::vector<T>& values) {
  keys.clear();
  values.clear();
  for (const auto& [k, v] : dict) {
    keys.push_back(k);
    values.push_back(v);
  }
}

}  // namespace

DataSaveJson::DataSaveJson(std::string name) : engine::Behaviour(std::move(name)) {
  const auto& settings = engine::Settings::Get();
  saveFilePeriod = settings.GetFloat("DataSaveJson.saveFilePeriod");
  makeTestFile = settings.GetBool("DataSaveJson.makeTestFile");
  ShowLog = settings.GetBool("DataSaveJson.ShowLog");
}

DataSaveJson::~DataSaveJson() {
  // A duplicate that removes itself must not clear the pointer to the first instance.
  if (current == this) current = nullptr;
}

void DataSaveJson::Awake() { Create(); }

// A store added after its scene was built is not woken: it is created before its first frame.
void DataSaveJson::Start() { Create(); }

void DataSaveJson::Create() {
  if (created_) return;
  // Set before the duplicate test, so an instance that gets both Awake and Start loads once, or
  // asks for its removal once.
  created_ = true;
  if (current && current != this) {
    Destroy();
    return;
  }
  if (auto* app = engine::App::current) app->KeepAcrossScenes(this);
  current = this;
  MakeData();
}

// ---- load

void DataSaveJson::MakeData() {
  if (_dataMade) return;
  // Set before Load, so it means that loading was attempted, not that it succeeded; blocked_ tells
  // the rest.
  _dataMade = true;
  Load();
  // saveFilePeriod is only a switch here; the interval is the constant delay.
  if (saveFilePeriod > 0) StartRoutine(AutoSave());
}

void DataSaveJson::Load() {
  const std::string key = AES::aesKey();
  // Checked before the file is touched: with an unusable key a good save would fail to decipher
  // and be moved aside as damaged. Here it stays in place and load_.damaged stays false.
  if (!AES::ValidKeyLength(key.size())) {
    blocked_ = true;
    load_.fault = "the setting AES.aesKey must be 16, 24 or 32 bytes long";
    engine::log::Error("{0}; the JSON store stays empty and saves nothing", load_.fault);
    return;
  }
  // As FileSystem::ReadEncryptFileOnlyText, telling a damaged file apart from a missing one.
  const fs::path file = StoreFile();
  // Left by writers that were killed: the file's, its plain copy's, a damaged preference text's.
  for (const fs::path& written : {file, FileSystem::pathForDocumentsFile(kTestFileName), FileSystem::pathForDocumentsFile(FileName)}) {
    engine::RemoveStaleTemporaries(written);
  }
  bool fromFile = true;
  std::string cipher;
  engine::LimitedRead onDisk = engine::ReadFileLimited(file, FileSystem::kMaxTextFileBytes);
  if (onDisk.ok()) {
    cipher = std::move(onDisk.text);
    if (cipher.empty()) {
      // The writer never leaves an empty file (an empty record is cipher text too); one of 0
      // bytes holds nothing to lose, so it is kept aside and the store starts empty.
      std::string error;
      if (auto aside = engine::MoveAside(file, "0 bytes", &error)) load_.keptAs = aside->string();
      engine::log::Warning("the JSON store {0} is empty (0 bytes); {1}", file.string(),
                           load_.keptAs.empty() ? "it cannot be kept aside (" + error + ")" : "kept as " + load_.keptAs);
      // blocked_ stays false, so this run can save again, unlike after Damaged.
      return;
    }
  } else if (onDisk.status != engine::LimitedRead::Status::Missing) {
    // No cipher text is passed because none was read; Damaged moves the file itself.
    return Damaged(true, {}, onDisk.detail);
  } else {
    engine::log::Info("{} is missing; looking at the preference store", file.string());
    // Only a missing file leads to the preference copy, and only with this setting on. Otherwise
    // cipher stays empty and the store starts with an empty record.
    if (engine::Settings::Get().GetBool("VxGameControl.deleteSaveFile")) {
      fromFile = false;
      cipher = engine::Platform::Get().prefs().GetString(FileName);
    }
  }
  if (cipher.empty()) return;  // the first run: an empty record
  AES::DecryptFault why = AES::DecryptFault::None;
  auto text = AES::TryDecrypt(cipher, key, &why);
  if (!text) return Damaged(fromFile, cipher, why == AES::DecryptFault::NotBase64 ? "it is not cipher text" : "it does not decipher");
  // Text that deciphers to nothing counts as an empty record, not as damage, so saving stays
  // possible.
  if (text->empty()) return;
  auto read = JsonDataType::FromText(*text);
  if (!read.ok()) return Damaged(fromFile, cipher, read.fault);
  const auto& r = read.record;
  auto& d = dictionaries_;
  std::string fault;
  bool ok = Fill(d._stringVal, r.stringKeys, r.stringVal, "stringKeys", fault) && Fill(d._intVal, r.intKeys, r.intVal, "intKeys", fault) &&
            Fill(d._boolVal, r.boolKeys, std::vector<bool>(r.boolVal), "boolKeys", fault) &&
            Fill(d._floatVal, r.floatKeys, r.floatVal, "floatKeys", fault) && Fill(d._longVal, r.longKeys, r.longVal, "longKeys", fault) &&
            Fill(d._doubleVal, r.doubleKeys, r.doubleVal, "doubleKeys", fault) &&
            Fill(d._jsonStringVal, r.jsonStringKeys, r.jsonStringVal, "jsonStringKeys", fault);
  if (!ok) {
    // A repeat in intKeys, for example, comes after all the strings and some integers were filled;
    // a half-loaded record must not reach the game.
    d.Clear();
    return Damaged(fromFile, cipher, fault);
  }
  _jsonDataType = std::move(read.record);
}

// cipherText is used only for the preference copy, which has no file of its own to move and is
// written out to one instead.
void DataSaveJson::Damaged(bool fromFile, const std::string& cipherText, std::string fault) {
  blocked_ = true;
  load_.damaged = true;
  load_.fault = std::move(fault);
  std::string error;
  std::optional<fs::path> aside;
  if (fromFile) {
    load_.damagedSource = StoreFile().filename().string();
    aside = engine::MoveAside(StoreFile(), load_.fault, &error);
  } else {
    load_.damagedSource = "preference " + std::string(FileName);
    aside = engine::WriteAside(FileSystem::pathForDocumentsFile(FileName), cipherText, load_.fault, &error);
    // Deleted only once the copy is on disk; if that failed, the preference is the only record
    // left.
    if (aside) engine::Platform::Get().prefs().DeleteKey(FileName);
  }
  if (aside) load_.keptAs = aside->string();
  engine::log::Error("the JSON store {0} cannot be read: {1}; {2}; nothing is saved in this run", load_.damagedSource, load_.fault,
                     aside ? "kept as " + load_.keptAs : "it cannot be kept aside (" + error + "), so it stays in place");
}

// ---- save

DataSaveJson::SaveResult DataSaveJson::SaveData() {
  if (!_dataMade || blocked_) {
    // The automatic save would otherwise repeat this warning every ten seconds.
    if (!refusalLogged_) {
      engine::log::Warning("{0} is not saved in this run: {1}", StoreFile().filename().string(),
                           _dataMade ? "the record on disk could not be read" : "the store is not loaded");
      refusalLogged_ = true;
    }
    return SaveResult::Blocked;
  }
  const auto& d = dictionaries_;
  Unfill(d._stringVal, _jsonDataType.stringKeys, _jsonDataType.stringVal);
  Unfill(d._intVal, _jsonDataType.intKeys, _jsonDataType.intVal);
  Unfill(d._boolVal, _jsonDataType.boolKeys, _jsonDataType.boolVal);
  Unfill(d._floatVal, _jsonDataType.floatKeys, _jsonDataType.floatVal);
  Unfill(d._longVal, _jsonDataType.longKeys, _jsonDataType.longVal);
  Unfill(d._doubleVal, _jsonDataType.doubleKeys, _jsonDataType.doubleVal);
  Unfill(d._jsonStringVal, _jsonDataType.jsonStringKeys, _jsonDataType.jsonStringVal);
  // This text is also the test for changes. written_ is empty until the first successful save of
  // the run, so a freshly loaded record is written once even if nothing changed, and a file
  // deleted meanwhile is written again.
  std::string text = _jsonDataType.ToText();
  const bool devLog = ShowLog && engine::Settings::Get().GetBool("VxGameControl.isDevMode");
  // The file holds this record already (the automatic save comes every ten seconds, changed or not).
  if (written_ && *written_ == text && engine::Exists(StoreFile())) {
    if (devLog) engine::log::Info("DataSaved");
    return SaveResult::Unchanged;
  }
  try {
    written_.reset();  // until every copy holds the new text
    FileSystem::WriteFileWithEncryptOnlyText(FileName, text);
    // If this write throws, the save counts as Failed although the store file is already new.
    // written_ is still empty then, so the next save writes every copy again.
    if (makeTestFile) engine::WriteFileAtomic(FileSystem::pathForDocumentsFile(kTestFileName), text);
    written_ = std::move(text);
  } catch (const std::exception& e) {
    engine::log::Error("cannot save {0}: {1}", StoreFile().string(), e.what());
    return SaveResult::Failed;
  }
  if (devLog) engine::log::Info("DataSaved");
  return SaveResult::Written;
}

// Waits before saving, so the first automatic save comes ten seconds after loading. The result is
// ignored: a failed save is simply tried again in the next round.
engine::Routine DataSaveJson::AutoSave() {
  for (;;) {
    co_await engine::WaitForSeconds(delay);
    SaveData();
  }
}

void DataSaveJson::OnApplicationPause(bool paused) {
  // Does nothing on resuming, or for an instance that is not the current one.
  if (current != this || !paused) return;
  SaveData();
  // Comes after SaveData, which may have just set the preference copy; flushing first would leave
  // that copy out.
  FileSystem::FlushPrefs();
}

void DataSaveJson::OnApplicationQuit() {
  if (current != this) return;
  engine::log::Info("quit save of {0}", StoreFile().filename().string());
  SaveData();
  FileSystem::FlushPrefs();
}

// Called from the SetData template, and logs the whole record text. Defined here, it keeps the log
// header out of the class header.
void DataSaveJson::LogSetData(std::string_view key, const std::string& text) { engine::log::Info("key {0} data {1}", key, text); }
void DataSaveJson::LogGetData(const std::string& text) { engine::log::Info("GetData :{0}", text); }
// Returning std::nullopt_t lets GetData log and return nothing in one statement, whatever its
// record type.
std::nullopt_t DataSaveJson::NotConverted(std::string_view key, std::string_view why) {
  engine::log::Error("GetData {0}: the stored record does not convert: {1}", key, why);
  return std::nullopt;
}

// The fields are to be read together. A key of the wrong length gives a fault with damaged false
// and saving false; a 0-byte file that was moved aside gives keptAs with damaged false and saving
// true.
nlohmann::json DataSaveJson::StateJson() const {
  const auto c = dictionaries_.EntryCounts();
  return {
      {"entries",
       {{"string", c.string}, {"int", c.int_}, {"bool", c.bool_}, {"float", c.float_}, {"long", c.long_}, {"double", c.double_},
        {"jsonString", c.jsonString}}},
      {"damaged", load_.damaged},
      {"damagedSource", load_.damagedSource},
      {"keptAs", load_.keptAs},
      {"fault", load_.fault},
      {"saving", _dataMade && !blocked_},
  };
}
