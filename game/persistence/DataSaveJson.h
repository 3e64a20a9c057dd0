#pragma once
// The JSON store: typed dictionaries like the save store's, saved as one JSON record
// (JsonDataType) enciphered into "saveFile.txt" and the preference copy "saveFile". It saves on
// going to the background, on quit, and every 10 seconds of game time when the scene setting
// saveFilePeriod is above 0. One instance lives for the whole run, across scene changes: a
// second one made later removes itself.
//
// Safety: the file is replaced atomically. A record that cannot be read (text that does not
// decipher, JSON that does not parse, arrays of the wrong shape, a repeated key) is kept aside
// ("saveFile.txt.damaged-<UTC time>") and the store saves nothing for the rest of the run; so
// is a folder, a pipe or a device in the file's place, or a file over
// FileSystem::kMaxTextFileBytes. A record too large to write (FileSystem::kMaxWrittenTextFileBytes)
// is not written.
#include "engine/scene/Behaviour.h"
#include "persistence/JsonDataType.h"
#include "persistence/TypedDictionaries.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DataSaveJson : public engine::Behaviour, public TypedDictionaryAccess<DataSaveJson> {
 public:
  // The live instance. Unlike other components a second one is expected now and then (every
  // scene that holds one makes one): it gives way to the first and removes itself.
  static inline DataSaveJson* current = nullptr;

  static constexpr std::string_view FileName = "saveFile";
  static constexpr std::string_view kTestFileName = "saveTest";
  // Game seconds between automatic saves.
  static constexpr double delay = 10;

  // Reads the scene settings DataSaveJson.saveFilePeriod, .makeTestFile and .ShowLog.
  explicit DataSaveJson(std::string name = "DataSaveJson");
  ~DataSaveJson() override;

  // Greater than 0 turns the automatic save on.
  float saveFilePeriod = 0;
  // Also write the plain record to the document-folder file "saveTest".
  bool makeTestFile = false;
  // With developer mode, log "DataSaved" after each save.
  bool ShowLog = false;

  // Loads "saveFile.txt" and starts the automatic save. Once; the creation step runs it.
  void MakeData();
  bool dataMade() const { return _dataMade; }

  enum class SaveResult {
    Written,
    Unchanged,  // the file already holds this record: nothing is written
    Blocked,  // not loaded, or loaded from a damaged record: nothing may replace it this run
    Failed,   // writing failed (logged); the next save tries again
  };
  SaveResult SaveData();

  // The typed access (GetInt, SetString, ...) works on these: TypedDictionaryAccess.
  TypedDictionaries& dictionaries() { return dictionaries_; }
  const TypedDictionaries& dictionaries() const { return dictionaries_; }

  // Any record nlohmann::json can convert, kept as JSON text.
  template <class T>
  void SetData(std::string_view key, const T& record) {
    std::string text = nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    LogSetData(key, text);
    TypedDictionaries::Store(dictionaries_._jsonStringVal, key, std::move(text));
  }
  // The record stored under the key, or nothing when there is none or it does not convert.
  template <class T>
  std::optional<T> GetData(std::string_view key) const {
    auto it = dictionaries_._jsonStringVal.find(key);
    if (it == dictionaries_._jsonStringVal.end() || it->second.empty()) return std::nullopt;
    LogGetData(it->second);
    auto json = nlohmann::json::parse(it->second, nullptr, false);
    if (json.is_discarded()) return NotConverted(key, "it is not JSON");
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception& e) {
      return NotConverted(key, e.what());
    }
  }

  // The record last loaded or saved.
  const JsonDataType& jsonDataType() const { return _jsonDataType; }

  struct LoadReport {
    bool damaged = false;
    std::string damagedSource;
    std::string keptAs;
    std::string fault;
  };
  const LoadReport& loadReport() const { return load_; }
  nlohmann::json StateJson() const;

  // ---- engine
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void LogSetData(std::string_view key, const std::string& text);
  static void LogGetData(const std::string& text);
  static std::nullopt_t NotConverted(std::string_view key, std::string_view why);

  // "On creation": the first instance becomes current and loads, a later one removes itself.
  void Create();
  void Load();
  void Damaged(bool fromFile, const std::string& cipherText, std::string fault);
  engine::Routine AutoSave();

  TypedDictionaries dictionaries_;
  JsonDataType _jsonDataType;
  bool _dataMade = false;
  bool created_ = false;
  bool blocked_ = false;
  bool refusalLogged_ = false;
  // The record text this store last wrote in this run: the same text is not written again.
  std::optional<std::string> written_;
  LoadReport load_;
};
