#pragma once
// The category document store: the document (SaveDataDocument: categories, typed access, its
// text), enciphered into "saveData.txt" and the preference copies "saveData" and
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
// The restore flag is static, as the document is: callers reach them without an instance
// (VxList, VxArray); they belong to one run of the application, so a new engine::App starts
// them empty. Main thread only.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "persistence/SaveDataDocument.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SaveData : public engine::Behaviour, public engine::Current<SaveData>, public SaveDataDocument {
 public:
  static constexpr std::string_view saveDataFileName = "saveData";
  // Game seconds between the categories of a spread-out build, and between automatic saves.
  static constexpr double _delay = 0.2;
  static constexpr double saveDelay = 10;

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

  // ---- saving
  // Builds the text at once and writes the file and both preference copies, when ready.
  void SaveNow();
  // Starts a spread-out build whose text is written like SaveNow, then DataSaveActualEvent.
  void SaveActucal();
  // Starts a spread-out build and hands its text to the callback.
  void dataToString(std::function<void(std::string)> callback);
  // Replaces the document by the deciphered text, writes it, stops all saving and closes the
  // application one second of game time later. A text that does not decipher or parse (or a
  // damaged document still in place) is refused with a logged reason: nothing changes.
  bool RestoreData(std::string_view cipherText);
  // The quit step: ApplicationQuitEvent, the quit save and the preference flush.
  void ApplicationQuit();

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
