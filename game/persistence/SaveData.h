#pragma once
// The category document store: a map from category name to a JSON value, saved as one text of
// lines "<category>$<compact JSON>" (the first line followed by an empty line, no line feed at
// the end), enciphered into "saveData.txt" and the preference copies "saveData" and
// "datafile". It saves every 10 seconds of game time (building the text one category per
// 0.2 s), on pause, on resume and on quit. RestoreData replaces the whole document from an
// enciphered text and closes the application a second later; from then on nothing saves.
//
// Safety: files are replaced atomically. A document that cannot be read (a line without "$",
// a repeated category, JSON that does not parse, text that does not decipher) is kept aside
// ("saveData.txt.damaged-<UTC time>", or a file of that kind for a damaged preference copy);
// the store then stays not ready and writes nothing for the rest of the run. The next run
// falls back to the preference copy "datafile", else starts empty. The file is read only when
// it is a regular file within FileSystem::kMaxTextFileBytes (a folder, a pipe or a device in
// its place is damage too), and a document whose cipher text would be larger than
// FileSystem::kMaxWrittenTextFileBytes is not written at all (logged; see "writeFault" in the
// state): its two preference copies would make the preference file too large to read back.
//
// The document and the restore flag are static, as callers reach them without an instance
// (VxList, VxArray); they belong to one run of the application, so a new engine::App starts
// them empty. Main thread only.
//
// Three files: SaveData.cpp (loading, saving, the restore), SaveDataAccess.cpp (the typed
// access below) and SaveDataText.cpp (the document's text).
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class SaveData : public engine::Behaviour, public engine::Current<SaveData> {
 public:
  using Json = nlohmann::ordered_json;
  // Category name to value, in insertion order.
  using Document = Json::object_t;
  struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
  };

  static constexpr std::string_view saveDataFileName = "saveData";
  // Game seconds between the categories of a spread-out build, and between automatic saves.
  static constexpr double _delay = 0.2;
  static constexpr double saveDelay = 10;

  static inline Document data;
  // Set by a restore: no save of any kind happens any more in this run.
  static inline bool _isRestore = false;
  // Raised after each automatic save has been written.
  static inline engine::Event<> DataSaveActualEvent;
  // Raised when the application quits, before the quit save.
  static inline engine::Event<> ApplicationQuitEvent;

  // Reads the scene setting SaveData.dataSaveRestrict.
  explicit SaveData(std::string name = "SaveData");

  // The document has been loaded; nothing is saved before.
  bool dataReady = false;
  // While true, nothing is saved.
  bool dataSaveRestrict = false;
  // A spread-out build is running.
  bool nowMakeDataStr = false;

  // ---- typed access: a category, then (for setters) the value, then the key parts, joined
  // without separator into the item key. A missing category is created empty on first access,
  // also by a read; a missing item reads 0, false or the empty text. Values written through
  // the setters are JSON texts ("True"/"False" for booleans). A category name holding "$" or
  // a line feed cannot be stored: such calls are logged and read nothing, write nothing.
  template <class... P>
  static int32_t getInt(std::string_view category, const P&... keys) {
    return IntAt(category, ItemKey(keys...));
  }
  template <class... P>
  static int64_t getLong(std::string_view category, const P&... keys) {
    return LongAt(category, ItemKey(keys...));
  }
  template <class... P>
  static float getFloat(std::string_view category, const P&... keys) {
    return FloatAt(category, ItemKey(keys...));
  }
  template <class... P>
  static double getDouble(std::string_view category, const P&... keys) {
    return DoubleAt(category, ItemKey(keys...));
  }
  template <class... P>
  static bool getBool(std::string_view category, const P&... keys) {
    return BoolAt(category, ItemKey(keys...));
  }
  template <class... P>
  static std::string getString(std::string_view category, const P&... keys) {
    return StringAt(category, ItemKey(keys...));
  }
  // A copy of the stored array (empty when there is none).
  template <class... P>
  static Json getArray(std::string_view category, const P&... keys) {
    return ArrayCopyAt(category, ItemKey(keys...));
  }
  // A copy of the stored value (null when there is none).
  template <class... P>
  static Json getJSON(std::string_view category, const P&... keys) {
    return JsonAt(category, ItemKey(keys...));
  }
  template <class... P>
  static Vector3 getVector3(std::string_view category, const P&... keys) {
    return Vector3At(category, ItemKey(keys...));
  }

  template <class... P>
  static void setInt(std::string_view category, int32_t value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(std::to_string(value)));
  }
  template <class... P>
  static void setLong(std::string_view category, int64_t value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(std::to_string(value)));
  }
  template <class... P>
  static void setFloat(std::string_view category, float value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(FloatText(value)));
  }
  template <class... P>
  static void setDouble(std::string_view category, double value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(DoubleText(value)));
  }
  template <class... P>
  static void setBool(std::string_view category, bool value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(value ? "True" : "False"));
  }
  // No text is stored as the empty text.
  template <class... P>
  static void setString(std::string_view category, std::optional<std::string_view> value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(std::string(value.value_or(std::string_view{}))));
  }
  // Any value, stored as its text form.
  template <class T, class... P>
  static void setData(std::string_view category, const T& value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(TextForm(value)));
  }
  template <class... P>
  static void SetArray(std::string_view category, Json array, const P&... keys) {
    Put(category, ItemKey(keys...), std::move(array));
  }
  template <class... P>
  static void setVector3(std::string_view category, Vector3 value, const P&... keys) {
    Json v = Json::object();
    v["x"] = FloatText(value.x);
    v["y"] = FloatText(value.y);
    v["z"] = FloatText(value.z);
    Put(category, ItemKey(keys...), std::move(v));
  }
  static void RemoveData(std::string_view category);

  // The stored array at the item, made (empty) when absent or not an array: VxList and VxArray
  // edit it in place. Null for a category that cannot hold it. The pointer is good until the
  // document changes shape (a category added or removed).
  static Json* ArrayAt(std::string_view category, std::string_view key);
  // The text of a stored element: a JSON text as it is, null as the empty text, anything else
  // as its compact JSON.
  static std::string TextOf(const Json& value);

  // ---- saving
  // Builds the text at once and writes the file and both preference copies, when ready.
  void SaveNow();
  // Starts a spread-out build whose text is written like SaveNow, then DataSaveActualEvent.
  void SaveActucal();
  // Starts a spread-out build and hands its text to the callback.
  void dataToString(std::function<void(std::string)> callback);
  static std::string DataToStringNow();
  // Replaces the document by the deciphered text, writes it, stops all saving and closes the
  // application one second of game time later. A text that does not decipher or parse (or a
  // damaged document still in place) is refused with a logged reason: nothing changes.
  bool RestoreData(std::string_view cipherText);
  // The quit step: ApplicationQuitEvent, the quit save and the preference flush.
  void ApplicationQuit();

  // ---- the document text
  struct Parsed {
    Document doc;
    std::string fault;  // empty when the text is a document
    bool ok() const { return fault.empty(); }
  };
  static Parsed ParseDocument(std::string_view text);
  static std::string DocumentText(const Document& doc);

  // What the load found, for logs, the interface and the headless driver's state.
  struct LoadReport {
    bool damaged = false;
    std::string damagedSource;  // "saveData.txt", or the preference key
    std::string keptAs;         // where the damaged text was kept (empty if that failed)
    std::string fault;
    bool savingBlocked = false;  // the damaged text is still in place: nothing may replace it
  };
  const LoadReport& loadReport() const { return load_; }
  nlohmann::json StateJson() const;

  // ---- engine
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Source { File, PrefSaveData, PrefDatafile };

  template <class... P>
  static std::string ItemKey(const P&... parts) {
    std::string key;
    (fmt::format_to(std::back_inserter(key), "{}", parts), ...);
    return key;
  }
  template <class T>
  static std::string TextForm(const T& value) {
    if constexpr (std::same_as<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
      return sizeof(T) == sizeof(float) ? FloatText(static_cast<float>(value)) : DoubleText(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::same_as<T, Json>) {
      return value.dump();
    } else {
      return fmt::format("{}", value);
    }
  }
  static std::string FloatText(float value);
  static std::string DoubleText(double value);

  // A category name the document's lines can carry (no "$", no line feed).
  static bool StorableCategory(std::string_view name);
  // The category's value (made an empty object when absent or null); null for a bad name.
  static Json* CategoryFor(std::string_view category);
  static const Json* ItemAt(std::string_view category, std::string_view key);
  static void Put(std::string_view category, std::string_view key, Json value);
  static int32_t IntAt(std::string_view category, std::string_view key);
  static int64_t LongAt(std::string_view category, std::string_view key);
  static float FloatAt(std::string_view category, std::string_view key);
  static double DoubleAt(std::string_view category, std::string_view key);
  static bool BoolAt(std::string_view category, std::string_view key);
  static std::string StringAt(std::string_view category, std::string_view key);
  static Json ArrayCopyAt(std::string_view category, std::string_view key);
  static Json JsonAt(std::string_view category, std::string_view key);
  static Vector3 Vector3At(std::string_view category, std::string_view key);

  void Load();
  void Damaged(Source source, const std::string& cipherText, std::string fault);
  void KeepEmptyFileAside(const std::filesystem::path& file);
  bool WriteDocument(const std::string& text);
  engine::Routine AutoSave();
  engine::Routine Build(std::function<void(std::string)> done);
  static void CloseAfterRestore();

  LoadReport load_;
  // Why the last save could not be written (empty once one is).
  std::string writeFault_;
  // The text this store last wrote to the file and both preference copies in this run: a save
  // of the same text writes nothing (the automatic save comes every ten seconds).
  std::optional<std::string> written_;
  engine::Scheduler::Id autoSave_ = 0;
  // The run (engine::App::serial) the static document belongs to.
  static inline uint64_t run_ = 0;
};
