#pragma once
// The save store: the game's whole progress as seven typed dictionaries (BinaryData), loaded
// from "data.bin" in the document folder once, and written back by SaveData (periodically,
// on pause, on quit). Value holders read and write it; nothing else writes game state.
//
// Safety: every write replaces the file atomically, and the previous good file is kept as
// "data.bin.bak". A "data.bin" that cannot be read is never overwritten: it is moved aside
// ("data.bin.damaged-<UTC time>"), the backup is tried, else the game starts empty, and
// loadReport() tells the interface so it can tell the player. Nor is a backup that cannot be
// read: before the first turn-over of a run the backup is read, and one that has been damaged
// since it was written is moved aside too, or left in place for good when that fails.
//
// A save that cannot be written (no space, no permission, an I/O error) leaves the file and the
// record in memory as they were; the next save tries again. The game learns of it through
// SetSaveFailedHook, once when saving starts to fail, not at every attempt.
//
// Engine seam: the scene glue calls MakeData() before any holder exists, PeriodicSaveDue()
// every dataSaveInterval seconds of game time when periodicSaveOn(), OnApplicationPause and
// OnApplicationQuit.
#include "engine/core/Current.h"
#include "persistence/BinaryData.h"
#include "persistence/SaveFileFormat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class DataSaveBinary : public engine::Current<DataSaveBinary>, public TypedDictionaryAccess<DataSaveBinary> {
 public:
  static constexpr std::string_view kFileName = "data.bin";
  static constexpr std::string_view kBackupSuffix = ".bak";
  static constexpr std::string_view kDamagedInfix = ".damaged-";

  // Full path of "data.bin", set by MakeData.
  static inline std::string filePath;

  // Reads the scene settings DataSaveBinary.showLog and DataSaveBinary.dataSaveInterval.
  DataSaveBinary();

  // With developer mode (VxGameControl.isDevMode), log the dictionary sizes on each save.
  bool showLog = false;
  // Seconds of game time between automatic saves; 0 or less turns them off.
  float dataSaveInterval = 0;
  // While true every save request is ignored (set by the first-play tutorial).
  bool dataSaveCancel = false;

  BinaryData binaryData;

  // Loads "data.bin" (or recovers, or writes an empty record on a first run). Once per run.
  // Throws AES::BadKey when the key setting has the wrong length: nothing could be saved.
  void MakeData();
  bool dataMade() const { return _dataMade; }

  // The typed access (GetInt, SetString, ...) works on it: TypedDictionaryAccess.
  TypedDictionaries& dictionaries() { return binaryData; }
  const TypedDictionaries& dictionaries() const { return binaryData; }

  enum class SaveResult {
    Written,
    Unchanged,      // "data.bin" already holds this record: nothing is written
    Cancelled,      // dataSaveCancel
    NothingToSave,  // every dictionary is empty
    Blocked,        // a damaged file could not be moved aside; it must not be overwritten
    Failed,         // encoding or writing failed (logged); memory is unchanged, next save retries
  };
  // Writes "data.bin" now unless cancelled or empty, or the file already holds the record (a
  // rewrite would flush the disk twice and turn the backup over for nothing). Never throws.
  SaveResult SaveData();

  // Called when a write of "data.bin" fails after the last one succeeded (or as the first
  // write of the run), so that the player hears of it once; failures after it stay quiet until
  // a save succeeds again. A failure that came before the hook was set (the first-run write
  // during MakeData) is reported as soon as it is set. Refused saves (savingBlocked) are not
  // reported here: the load report already tells of them.
  void SetSaveFailedHook(std::function<void()> hook);
  // The last write of "data.bin" failed.
  bool saveFailing() const { return saveFailing_; }

  // Thrown by GetData for a file that cannot be read.
  struct SaveFileError : std::runtime_error {
    SaveFileError(SaveFileFormat::Fault f, const std::string& what) : std::runtime_error(what), fault(f) {}
    SaveFileFormat::Fault fault;
  };
  // Reads the named document file into binaryData; throws SaveFileError.
  void GetData(std::string_view fileName);
  // Writes binaryData to the named document file; failures are thrown, memory is unchanged.
  void SetData(std::string_view fileName);

  // An imported save replaces the game: the record in memory is kept first as
  // "data.bin.before-import-<UTC time>", then "data.bin" is replaced (atomically, so a crash
  // leaves the old game or the new one, whole). From then on this store saves nothing: the
  // game must start again from the new file (the running scene would write the old game back).
  static constexpr std::string_view kBeforeImportInfix = ".before-import-";
  enum class ReplaceResult {
    Replaced,
    Blocked,  // not loaded, or a damaged save is still in place (it must not be overwritten)
    Failed,   // the backup or the new file could not be written (logged); nothing changed
  };
  ReplaceResult ReplaceWith(const BinaryData& record, std::string* keptAs = nullptr);
  // The save was replaced this run.
  bool replaced() const { return replaced_; }

  // Engine seam.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  void PeriodicSaveDue();
  bool periodicSaveOn() const { return dataSaveInterval > 0; }

  // What the load found, for the interface's message and the headless driver's state.
  struct LoadReport {
    bool damagedFile = false;        // "data.bin" existed but could not be read
    bool newerVersion = false;       // ... because a newer version of the game wrote it
    std::string damagedFileKeptAs;   // where it was moved (empty if the move failed)
    std::string fault;               // why it could not be read
    bool restoredFromBackup = false; // the record came from "data.bin.bak"
    bool savingBlocked = false;      // the damaged file is still in place; saves are refused
  };
  const LoadReport& loadReport() const { return load_; }
  BinaryData::Counts EntryCounts() const { return binaryData.EntryCounts(); }
  nlohmann::json StateJson() const;

  // The live, loaded store; throws std::logic_error when there is none (a holder made too early).
  static DataSaveBinary& Bound();

 private:
  struct Loaded;
  Loaded Load(const std::filesystem::path& file, const std::string& key) const;
  void Adopt(Loaded&& loaded, bool isMainFile);
  std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::string& why) const;
  void KeepBackup(const std::filesystem::path& file);
  bool BackupMayBeReplaced(const std::filesystem::path& backup);
  void WriteAtStart();
  void WriteMainFile(std::string text);
  void NoteWrite(bool ok);

  bool _dataMade = false;
  LoadReport load_;
  // The text of "data.bin" as it is on disk, when we have read or written it this run.
  std::string lastGoodFile_;
  bool haveGoodFile_ = false;
  // A damaged backup could not be moved aside: never replace it.
  bool backupBlocked_ = false;
  // The backup on disk has been read this run (at the load, or before its first turn-over).
  bool backupLookedAt_ = false;
  bool saveFailing_ = false;
  bool replaced_ = false;
  bool failureUnreported_ = false;
  std::function<void()> saveFailedHook_;
};
