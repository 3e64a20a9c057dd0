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
#include "persistence/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Json = SaveData::Json;

constexpr std::string_view kPrefsCopyKey = "datafile";

bool StorableCategory(std::string_view name) { return name.find_first_of("$\n") == std::string_view::npos; }

bool DevMode() { return engine::Settings::Get().GetBool("VxGameControl.isDevMode"); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

template <class T>
T Truncated(double d) {
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

template <class T>
T Clamped(int64_t i) {
  return static_cast<T>(std::clamp<int64_t>(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Stored numbers are texts; whole numbers are read exactly (a 64-bit value keeps every digit),
// others are truncated towards zero, and values beyond the type's range stop at its ends.
template <class T>
T IntegerOf(const Json* v) {
  if (!v) return 0;
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max() : static_cast<T>(u);
  }
  if (v->is_number_integer()) return Clamped<T>(v->get<int64_t>());
  if (v->is_number_float()) return Truncated<T>(v->get<double>());
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (!v->is_string()) return 0;
  const auto& text = v->get_ref<const std::string&>();
  if (auto i = NumberText::ParseInteger<int64_t>(text)) return Clamped<T>(*i);
  if (auto d = NumberText::ParseDouble(text)) return Truncated<T>(*d);
  return 0;
}

double DoubleOf(const Json* v) {
  if (!v) return 0;
  if (v->is_number()) return v->get<double>();
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_string()) return NumberText::ParseDouble(v->get_ref<const std::string&>()).value_or(0.0);
  return 0;
}

float FloatOf(const Json* v) {
  if (v && v->is_string()) {
    // Straight to a float: through a double the last digit could round twice.
    if (auto f = NumberText::ParseFloat(v->get_ref<const std::string&>())) return *f;
  }
  double d = DoubleOf(v);
  // Beyond the float range a number reads as an infinity, as a conversion would round it.
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (std::fabs(d) >= 0x1.ffffffp+127) return d > 0 ? inf : -inf;
  return static_cast<float>(d);
}

void AppendLine(std::string& text, size_t index, const std::string& category, const Json& value) {
  // The first line is followed by a line feed and every later one preceded by one, so the
  // first line is followed by an empty line and the text does not end in a line feed.
  if (index > 0) text += '\n';
  text += category;
  text += '$';
  text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (index == 0) text += '\n';
}

}  // namespace

SaveData::SaveData(std::string name) : engine::Behaviour(std::move(name)) {
  uint64_t run = engine::App::current ? engine::App::current->serial() : 0;
  if (run != run_) {
    data.clear();
    _isRestore = false;
    run_ = run;
  }
  dataSaveRestrict = engine::Settings::Get().GetBool("SaveData.dataSaveRestrict");
}

// ---- typed access

std::string SaveData::FloatText(float value) { return NumberText::Of(value); }
std::string SaveData::DoubleText(double value) { return NumberText::Of(value); }

Json* SaveData::CategoryFor(std::string_view category) {
  if (!StorableCategory(category)) {
    engine::log::Error("the category name \"{0}\" holds \"$\" or a line feed, which the document cannot carry; ignored", category);
    return nullptr;
  }
  auto it = data.find(std::string(category));
  if (it == data.end()) it = data.emplace(std::string(category), Json::object()).first;
  if (it->second.is_null()) it->second = Json::object();
  return &it->second;
}

const Json* SaveData::ItemAt(std::string_view category, std::string_view key) {
  Json* cat = CategoryFor(category);
  if (!cat || !cat->is_object()) return nullptr;
  auto it = cat->find(key);
  return it == cat->end() ? nullptr : &*it;
}

void SaveData::Put(std::string_view category, std::string_view key, Json value) {
  Json* cat = CategoryFor(category);
  if (!cat) return;
  if (!cat->is_object()) {
    engine::log::Error("the category {0} holds {1}, not an object; {2} is not stored", category, cat->type_name(), key);
    return;
  }
  (*cat)[std::string(key)] = std::move(value);
}

Json* SaveData::ArrayAt(std::string_view category, std::string_view key) {
  Json* cat = CategoryFor(category);
  if (!cat) return nullptr;
  if (!cat->is_object()) {
    engine::log::Error("the category {0} holds {1}, not an object; no array {2} in it", category, cat->type_name(), key);
    return nullptr;
  }
  Json& slot = (*cat)[std::string(key)];
  if (!slot.is_array()) {
    if (!slot.is_null()) engine::log::Warning("{0} {1} held {2}, not an array; it becomes an empty array", category, key, slot.type_name());
    slot = Json::array();
  }
  return &slot;
}

std::string SaveData::TextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int32_t SaveData::IntAt(std::string_view category, std::string_view key) { return IntegerOf<int32_t>(ItemAt(category, key)); }
int64_t SaveData::LongAt(std::string_view category, std::string_view key) { return IntegerOf<int64_t>(ItemAt(category, key)); }
float SaveData::FloatAt(std::string_view category, std::string_view key) { return FloatOf(ItemAt(category, key)); }
double SaveData::DoubleAt(std::string_view category, std::string_view key) { return DoubleOf(ItemAt(category, key)); }

bool SaveData::BoolAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (!v->is_string()) return false;
  const auto& text = v->get_ref<const std::string&>();
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return NumberText::ParseDouble(text).value_or(0.0) != 0;
}

std::string SaveData::StringAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v ? TextOf(*v) : std::string();
}

Json SaveData::ArrayCopyAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v && v->is_array() ? *v : Json::array();
}

Json SaveData::JsonAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v ? *v : Json();
}

SaveData::Vector3 SaveData::Vector3At(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  if (!v || !v->is_object()) return {};
  auto member = [v](const char* name) {
    auto it = v->find(name);
    return FloatOf(it == v->end() ? nullptr : &*it);
  };
  return {member("x"), member("y"), member("z")};
}

void SaveData::RemoveData(std::string_view category) { data.erase(std::string(category)); }

// ---- the document text

SaveData::Parsed SaveData::ParseDocument(std::string_view text) {
  Parsed out;
  size_t lineNumber = 0;
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    // The category ends at the first "$"; any later "$" belongs to the JSON text.
    size_t dollar = line.find('$');
    if (dollar == std::string_view::npos) {
      out.fault = fmt::format("line {0} has no \"$\"", lineNumber);
      break;
    }
    std::string category(line.substr(0, dollar));
    if (out.doc.find(category) != out.doc.end()) {
      engine::log::Error("savedata 카테고리 이름 {0} 이 이미 들어갔습니다", category);
      out.fault = fmt::format("the category {0} appears twice (line {1})", category, lineNumber);
      break;
    }
    Json value = Json::parse(line.substr(dollar + 1), nullptr, false);
    if (value.is_discarded()) {
      out.fault = fmt::format("line {0} (category {1}) is not JSON", lineNumber, category);
      break;
    }
    out.doc.emplace(std::move(category), std::move(value));
  }
  if (!out.ok()) out.doc.clear();
  return out;
}

std::string SaveData::DocumentText(const Document& doc) {
  std::string text;
  size_t lines = 0;
  for (const auto& [category, value] : doc) {
    if (value.is_null()) continue;
    if (!StorableCategory(category)) {
      engine::log::Error("the category name \"{0}\" holds \"$\" or a line feed; it is left out of the document", category);
      continue;
    }
    AppendLine(text, lines++, category, value);
  }
  return text;
}

std::string SaveData::DataToStringNow() { return DocumentText(data); }

// ---- load

void SaveData::Start() {
  autoSave_ = StartRoutine(AutoSave());
  Load();
}

void SaveData::OnEnable() {
  // Routines end when the node goes inactive; the automatic save comes back with it.
  if (started() && !IsRoutineRunning(autoSave_)) autoSave_ = StartRoutine(AutoSave());
}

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

void SaveData::SaveNow() {
  if (!dataReady || dataSaveRestrict || _isRestore) return;
  WriteDocument(DataToStringNow());
}

void SaveData::SaveActucal() {
  if (!dataReady || dataSaveRestrict || nowMakeDataStr) return;
  dataToString([this](std::string text) {
    if (_isRestore) return;
    if (WriteDocument(text)) DataSaveActualEvent.Raise();
  });
}

void SaveData::dataToString(std::function<void(std::string)> callback) { StartRoutine(Build(std::move(callback))); }

engine::Routine SaveData::Build(std::function<void(std::string)> done) {
  nowMakeDataStr = true;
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
  nowMakeDataStr = false;
  done(std::move(text));
}

engine::Routine SaveData::AutoSave() {
  for (;;) {
    co_await engine::WaitForSeconds(saveDelay);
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
