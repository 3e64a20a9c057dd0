/*
 * Runs the binary save store and the folder lock against real files, with a new SaveTestFolder for
 * each test. A store test makes a store, loads it with MakeData, changes values in memory and
 * triggers a save, either directly or through the periodic, pause and quit calls. The result is
 * then judged from outside the store: by reading the file back through SaveFileFormat, or by
 * comparing raw bytes, inode numbers and log lines. Settings, the AES key and
 * DataSaveBinary::current are shared by the whole process, so settings are changed before the
 * store that needs them is made. The lock tests use several DocumentLock objects on one folder to
 * play rival programs.
 */
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DocumentLock.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

using Result = DataSaveBinary::SaveResult;
using engine::log::Level;

// The folder is declared before the store, so the store is destroyed first, while its folder
// object still exists.
struct StoreTest : ::testing::Test {
  SaveTestFolder folder;
  std::unique_ptr<DataSaveBinary> store;

  // Stands for a new start of the program on the same folder. The old store is dropped before the
  // new one is constructed; a plain assignment would have both alive for a moment, sharing the
  // static current pointer. A second call leaves references from the first one dangling.
  DataSaveBinary& Make() {
    store.reset();
    store = std::make_unique<DataSaveBinary>();
    store->MakeData();
    return *store;
  }
  // Raw bytes, for comparing a file with itself over time. Two missing files compare equal, so a
  // test that cares about existence must check that separately.
  std::string Bytes(std::string_view name) { return engine::ReadFile(folder / name).value_or("<missing>"); }
  // Reads through SaveFileFormat instead of a store, so a mistake in the store's own memory cannot
  // hide what the file holds. EXPECT is used because ASSERT cannot return from a function with a
  // result; after a failure the caller still receives d.data.
  BinaryData OnDisk(std::string_view name) {
    auto d = SaveFileFormat::ReadFile(folder / name, AES::aesKey());
    EXPECT_TRUE(d.ok()) << name << ": " << d.detail;
    return d.data;
  }
};

TEST_F(StoreTest, FirstRunWritesAnEmptyRecordAndAbsentKeysReadAsNothing) {
  auto& s = Make();
  EXPECT_TRUE(s.dataMade());
  EXPECT_EQ(DataSaveBinary::filePath, (folder / "data.bin").string());
  EXPECT_TRUE(OnDisk("data.bin").Empty());
  // A missing string is told apart from an empty one by nullopt. For the numbers and bool, a
  // missing key and a stored zero or false look the same.
  EXPECT_EQ(s.GetString("never"), std::nullopt);
  EXPECT_EQ(s.GetInt("never"), 0);
  EXPECT_EQ(s.GetLong("never"), 0);
  EXPECT_EQ(s.GetFloat("never"), 0.0f);
  EXPECT_EQ(s.GetDouble("never"), 0.0);
  EXPECT_FALSE(s.GetBool("never"));
  EXPECT_FALSE(s.loadReport().damagedFile);
}

TEST_F(StoreTest, SettersChangeMemoryOnlyUntilASave) {
  auto& s = Make();
  // Loading has already written a file with an empty record, so the test compares bytes and cannot
  // simply look for a missing file.
  const std::string empty = Bytes("data.bin");
  s.SetInt("lvDatalv", 3);
  s.SetString("currencygold", "123");
  s.SetString("currencygold", "124");
  s.SetString("gone", "x");
  // Setting nullopt removes the key, which is why the file later holds one string and not two.
  s.SetString("gone", std::nullopt);
  EXPECT_EQ(Bytes("data.bin"), empty);
  EXPECT_EQ(s.SaveData(), Result::Written);
  auto disk = OnDisk("data.bin");
  EXPECT_EQ(disk._intVal.at("lvDatalv"), 3);
  EXPECT_EQ(disk._stringVal.size(), 1u);
  EXPECT_EQ(disk._stringVal.at("currencygold"), "124");
  // Each type has its own dictionary.
  s.SetFloat("same", 1.5f);
  // The same key under float and bool must not show up as an int, nor must the bool overwrite the
  // float.
  s.SetBool("same", true);
  EXPECT_EQ(s.GetInt("same"), 0);
  EXPECT_EQ(s.GetFloat("same"), 1.5f);
}

TEST_F(StoreTest, CancelledSavesLeaveTheFileAlone) {
  auto& s = Make();
  s.SetInt("k", 1);
  ASSERT_EQ(s.SaveData(), Result::Written);
  const std::string before = Bytes("data.bin");
  s.SetInt("k", 2);
  // Cancelling holds back the write but does not drop the change: k stays 2 in memory, and the
  // pause after the flag is cleared puts that 2 on disk.
  s.dataSaveCancel = true;
  EXPECT_EQ(s.SaveData(), Result::Cancelled);
  s.PeriodicSaveDue();
  s.OnApplicationPause(true);
  s.OnApplicationQuit();
  EXPECT_EQ(Bytes("data.bin"), before);
  s.dataSaveCancel = false;
  s.OnApplicationPause(true);
  EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), 2);
  EXPECT_TRUE(folder.Logged(Level::Info, "pause save"));
}

TEST_F(StoreTest, WithoutAnIntervalOnlyPauseAndQuitSave) {
  // Set before Make because the interval is checked on the store that Make returns; the second
  // half builds another store to see the value 10.
  engine::Settings::Get().Set("DataSaveBinary.dataSaveInterval", 0);
  auto& s = Make();
  EXPECT_FALSE(s.periodicSaveOn());
  s.SetInt("k", 1);
  const std::string before = Bytes("data.bin");
  s.PeriodicSaveDue();
  s.OnApplicationPause(false);  // returning to the foreground does nothing
  EXPECT_EQ(Bytes("data.bin"), before);
  s.OnApplicationQuit();
  EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), 1);
  EXPECT_TRUE(folder.Logged(Level::Info, "quit save"));

  engine::Settings::Get().Set("DataSaveBinary.dataSaveInterval", 10);
  auto& periodic = Make();
  EXPECT_EQ(periodic.dataSaveInterval, 10.0f);
  periodic.SetInt("k", 5);
  // No time passes in this test. The call stands for the moment the interval runs out, and the
  // same call did nothing while the interval was 0.
  periodic.PeriodicSaveDue();
  EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), 5);
}

TEST_F(StoreTest, AnEmptyRecordIsNeverSavedAfterTheFirstRun) {
  auto& s = Make();
  // The file from the first run is removed so that a wrongly written empty record would show as a
  // file that came back.
  std::filesystem::remove(folder / "data.bin");
  EXPECT_EQ(s.SaveData(), Result::NothingToSave);
  EXPECT_FALSE(std::filesystem::exists(folder / "data.bin"));
}

TEST_F(StoreTest, ShowLogInDeveloperModeLogsTheDictionarySizes) {
  engine::Settings::Get().Set("DataSaveBinary.showLog", true);
  auto& s = Make();
  s.SetInt("a", 1);
  s.SetInt("b", 1);
  s.SetString("c", "x");
  s.SaveData();
  EXPECT_FALSE(folder.Logged(Level::Info, "int : 2"));  // developer mode is off
  engine::Settings::Get().Set("VxGameControl.isDevMode", true);
  // Nothing has changed since the save before, yet the sizes are logged: the log does not depend
  // on a write, and developer mode takes effect on a store that is already loaded.
  s.SaveData();
  for (const char* line : {"string : 1", "int : 2", "bool : 0", "float : 0", "long : 0", "double : 0", "jsonString : 0"}) {
    EXPECT_TRUE(folder.Logged(Level::Info, line)) << line;
  }
}

TEST_F(StoreTest, EverySaveKeepsThePreviousFileAsBackup) {
  auto& s = Make();
  s.SetInt("k", 1);
  s.SaveData();
  s.SetInt("k", 2);
  s.SaveData();
  EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), 2);
  // The backup trails the file by one save. After saving 1 and 2 the file holds 2 and the backup
  // 1; saving 3 moves the 2 into the backup.
  EXPECT_EQ(OnDisk("data.bin.bak")._intVal.at("k"), 1);
  s.SetInt("k", 3);
  s.SaveData();
  EXPECT_EQ(OnDisk("data.bin.bak")._intVal.at("k"), 2);
  // The two names are separate files: replacing one never changes the other.
  EXPECT_NE(Bytes("data.bin"), Bytes("data.bin.bak"));
  EXPECT_TRUE(folder.FilesWith(".tmp").empty());
}

// The automatic save comes every few seconds whether anything changed or not: a record the file
// already holds is not written again (no flush, no backup turned over), and every save point
// still writes a change.
TEST_F(StoreTest, OnlyAChangedRecordIsWrittenAgain) {
  // The three automatic save points must follow the same rule, so one loop drives them all. The
  // value of k carries over between rounds, going from 1 to 4.
  struct SavePoint {
    const char* name;
    std::function<void(DataSaveBinary&)> save;
  };
  const SavePoint points[] = {{"periodic", [](DataSaveBinary& s) { s.PeriodicSaveDue(); }},
                              {"pause", [](DataSaveBinary& s) { s.OnApplicationPause(true); }},
                              {"quit", [](DataSaveBinary& s) { s.OnApplicationQuit(); }}};
  auto& s = Make();
  s.SetInt("k", 1);
  ASSERT_EQ(s.SaveData(), Result::Written);
  int32_t k = 1;
  for (const auto& point : points) {
    SCOPED_TRACE(point.name);
    // The inode tells a rewrite apart from an untouched file even if the bytes are equal, since
    // replacing a file through a temporary one gives the name a new inode. Once the backup shares
    // the old inode, that number stays in use, so the new file cannot receive it by chance.
    const ino_t file = folder.Inode("data.bin");
    s.SetInt("k", k);  // the same value again
    s.SetString("never", std::nullopt);  // nothing there to remove
    point.save(s);
    EXPECT_EQ(folder.Inode("data.bin"), file) << "rewritten without a change";
    // The backup catches up with the file as a second name for it, without a write: a spoilt
    // file must come back with the last change.
    EXPECT_EQ(folder.Inode("data.bin.bak"), file) << "the backup lags behind an unchanged file";
    // In the first round k goes from 1 to 2, so the file must hold 2 and the backup 1. In the last
    // round they hold 4 and 3.
    s.SetInt("k", ++k);
    point.save(s);
    EXPECT_NE(folder.Inode("data.bin"), file);
    EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), k);
    EXPECT_EQ(OnDisk("data.bin.bak")._intVal.at("k"), k - 1);
  }
  // A change undone before the save is no change; a file gone from the folder is written again.
  s.SetInt("k", 100);
  // Going to 100 and back to 4 must count as unchanged, so a flag raised by each setter would not
  // be enough; the contents have to be compared.
  s.SetInt("k", k);
  EXPECT_EQ(s.SaveData(), Result::Unchanged);
  // The record in memory still equals the last one written, so the store must also notice that the
  // file itself is gone.
  std::filesystem::remove(folder / "data.bin");
  EXPECT_EQ(s.SaveData(), Result::Written);
  EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), k);
  // The next run finds the file holding its record.
  auto& next = Make();
  // This store has written nothing yet. It can answer Unchanged only by knowing from the load what
  // the file holds.
  const ino_t file = folder.Inode("data.bin");
  EXPECT_EQ(next.SaveData(), Result::Unchanged);
  EXPECT_EQ(folder.Inode("data.bin"), file);
}

TEST_F(StoreTest, AFailedWriteIsReportedAndRetriedLater) {
  auto& s = Make();
  s.SetInt("k", 1);
  s.SaveData();
  const std::string before = Bytes("data.bin");
  // A folder where the temporary file must go makes the write fail, even for root.
  auto blocker = folder / ("data.bin.tmp" + std::to_string(::getpid()));
  // The name must match the writer's temporary file, which ends in the process id. An empty
  // directory there blocks the write and can be removed again later.
  std::filesystem::create_directory(blocker);
  s.SetInt("k", 2);
  // The same failure arrives in two ways: SaveData returns a result, while SetData throws to its
  // caller.
  EXPECT_EQ(s.SaveData(), Result::Failed);
  EXPECT_THROW(s.SetData("data.bin"), std::system_error);
  EXPECT_EQ(Bytes("data.bin"), before);
  EXPECT_EQ(s.GetInt("k"), 2);
  EXPECT_TRUE(folder.Logged(Level::Error, "save failed"));
  std::filesystem::remove(blocker);
  // A failed save must not mark k = 2 as stored, or this retry would answer Unchanged and the
  // change would never reach the disk.
  EXPECT_EQ(s.SaveData(), Result::Written);
  EXPECT_EQ(OnDisk("data.bin")._intVal.at("k"), 2);
}

TEST_F(StoreTest, ARecordTooLargeToReadBackIsNotWritten) {
  auto& s = Make();
  s.SetInt("k", 1);
  s.SaveData();
  const std::string before = Bytes("data.bin");
  // Text of half the limit is enough to fail, because the limit applies to the file form of the
  // record, which is larger than the text in it.
  s.SetString("runaway", std::string(SaveFileFormat::kMaxFileBytes / 2, 'x'));
  EXPECT_EQ(s.SaveData(), Result::Failed);
  EXPECT_EQ(Bytes("data.bin"), before);
  s.SetString("runaway", std::nullopt);
  // The refused save must leave the store's knowledge of the file as it was; with the long string
  // gone, memory and file agree again.
  EXPECT_EQ(s.SaveData(), Result::Unchanged) << "the file holds this record";
  s.SetInt("k", 2);
  EXPECT_EQ(s.SaveData(), Result::Written);
}

TEST_F(StoreTest, GetDataAndSetDataUseTheNamedFile) {
  auto& s = Make();
  s.SetLong("big", INT64_MAX);
  s.SetData("other.bin");
  // Overwritten in memory so that the value read next can have come only from other.bin.
  s.SetLong("big", 0);
  s.GetData("other.bin");
  EXPECT_EQ(s.GetLong("big"), INT64_MAX);
  engine::WriteFileAtomic(folder / "broken.bin", "garbage");
  // Caught by hand because the test needs the fault inside the exception, not just its type.
  try {
    s.GetData("broken.bin");
    FAIL() << "no error for a broken file";
  } catch (const DataSaveBinary::SaveFileError& e) {
    EXPECT_EQ(e.fault, SaveFileFormat::Fault::NotCipherText);
  }
  // A load that fails leaves the values in memory as they were.
  EXPECT_EQ(s.GetLong("big"), INT64_MAX);
}

TEST_F(StoreTest, TemporariesOfDeadWritersAreRemovedAtLoad) {
  // Yields a process id that belongs to nobody. The child uses _exit to skip the test program's
  // exit handlers, and the wait is needed because an ended child keeps its id until it is
  // collected.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  engine::WriteFileAtomic(folder / ("data.bin.tmp" + std::to_string(child)), "half a save");
  engine::WriteFileAtomic(folder / ("data.bin.bak.tmp" + std::to_string(child)), "half a backup");
  engine::WriteFileAtomic(folder / "data.bin.tmp1", "a live writer's file");  // pid 1 is alive
  Make();
  EXPECT_FALSE(std::filesystem::exists(folder / ("data.bin.tmp" + std::to_string(child))));
  EXPECT_FALSE(std::filesystem::exists(folder / ("data.bin.bak.tmp" + std::to_string(child))));
  EXPECT_TRUE(std::filesystem::exists(folder / "data.bin.tmp1"));
}

TEST_F(StoreTest, AKeyOfTheWrongLengthStopsTheLoadBeforeAnyFileIsTouched) {
  engine::Settings::Get().Set("AES.aesKey", "too short");
  // Construction has to succeed with a bad key; the length is checked in MakeData, before the
  // first-run file would be written. The key text must not reach the log either.
  store = std::make_unique<DataSaveBinary>();
  EXPECT_THROW(store->MakeData(), AES::BadKey);
  EXPECT_FALSE(std::filesystem::exists(folder / "data.bin"));
  EXPECT_FALSE(folder.LoggedAnywhere("too short"));
}

TEST_F(StoreTest, StateShowsEntryCountsAndTheLoadReport) {
  auto& s = Make();
  s.SetInt("a", 1);
  s.SetString("b", "x");
  s.SetString("c", "y");
  auto state = s.StateJson();
  EXPECT_EQ(state["entries"]["int"], 1);
  EXPECT_EQ(state["entries"]["string"], 2);
  EXPECT_EQ(state["entries"]["jsonString"], 0);
  EXPECT_EQ(state["damagedFile"], false);
  EXPECT_EQ(s.EntryCounts().Total(), 3u);
}

TEST_F(StoreTest, HoldersNeedALoadedStore) {
  EXPECT_THROW(DataSaveBinary::Bound(), std::logic_error);
  store = std::make_unique<DataSaveBinary>();
  // A constructed store is not enough: Bound keeps throwing until MakeData has run.
  EXPECT_THROW(DataSaveBinary::Bound(), std::logic_error);
  store->MakeData();
  EXPECT_EQ(&DataSaveBinary::Bound(), store.get());
  store.reset();
  EXPECT_EQ(DataSaveBinary::current, nullptr);
}

// Both holders live in one process, so the lock must tell objects apart and not just processes; a
// POSIX record lock from fcntl would grant the second request. The message must carry the holder's
// process id.
TEST(DocumentLock, ASecondHolderOfTheFolderIsRefusedUntilTheFirstLetsGo) {
  SaveTestFolder folder;
  DocumentLock first, second;
  ASSERT_TRUE(first.TryLock(folder.dir)) << first.message();
  EXPECT_FALSE(second.TryLock(folder.dir));
  EXPECT_NE(second.message().find("already running"), std::string::npos) << second.message();
  EXPECT_NE(second.message().find(std::to_string(::getpid())), std::string::npos) << second.message();
  // Moving hands the lock over without a gap: the folder stays refused until the new owner unlocks
  // it.
  DocumentLock moved = std::move(first);
  EXPECT_TRUE(moved.locked());
  EXPECT_FALSE(second.TryLock(folder.dir));
  moved.Unlock();
  EXPECT_TRUE(second.TryLock(folder.dir)) << second.message();
}

TEST(DocumentLock, DeletingOrReplacingTheLockFileDoesNotFreeTheFolder) {
  SaveTestFolder folder;
  const auto file = folder / std::string(DocumentLock::kFileName);
  DocumentLock game;
  ASSERT_TRUE(game.TryLock(folder.dir)) << game.message();
  // Neither a missing lock file nor a new one under its name may let a second holder in, so the
  // refusal cannot rest on that file. Its text is not trusted either: content that is not a number
  // stays out of the message.
  std::filesystem::remove(file);
  DocumentLock second;
  EXPECT_FALSE(second.TryLock(folder.dir));
  EXPECT_NE(second.message().find("already running"), std::string::npos) << second.message();
  engine::WriteFileAtomic(file, "not a number, and not for the player's eyes");
  EXPECT_FALSE(second.TryLock(folder.dir));
  EXPECT_EQ(second.message().find("not a number"), std::string::npos) << second.message();
  // A tool that only visits is refused too, and creates no lock file in a folder that has none.
  std::filesystem::remove(file);
  DocumentLock tool;
  EXPECT_FALSE(tool.TryLockExisting(folder.dir));
  EXPECT_FALSE(std::filesystem::exists(file));
  game.Unlock();
  EXPECT_TRUE(tool.TryLockExisting(folder.dir)) << tool.message();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DocumentLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  SaveTestFolder folder;
  engine::WriteFileAtomic(folder / "precious", "keep me");
  // Following the link would lock, and perhaps overwrite, a file that has nothing to do with the
  // lock. The attempt must fail and leave that file's content as it was.
  std::filesystem::create_symlink(folder / "precious", folder / std::string(DocumentLock::kFileName));
  DocumentLock lock;
  EXPECT_FALSE(lock.TryLock(folder.dir));
  EXPECT_NE(lock.message().find("Cannot use the data folder"), std::string::npos) << lock.message();
  EXPECT_EQ(engine::ReadFile(folder / "precious"), "keep me");
}

}  // namespace

namespace {

// An import: the game in memory is kept aside first, the file is replaced, and the running
// store never writes the old game back.
TEST_F(StoreTest, AnImportKeepsTheGameAsideReplacesTheFileAndStopsTheOldStoreSaving) {
  auto& s = Make();
  s.SetInt("lvDatalv", 4);
  ASSERT_EQ(s.SaveData(), Result::Written);
  s.SetInt("lvDatalv", 5);  // in memory only: the backup must have it too
  // Three values keep the sources apart: 4 is in the file, 5 only in memory, 30 in the import.
  // Afterwards data.bin must hold 30 and the file kept aside 5.
  BinaryData incoming;
  incoming._intVal["lvDatalv"] = 30;
  std::string keptAs;
  ASSERT_EQ(s.ReplaceWith(incoming, &keptAs), DataSaveBinary::ReplaceResult::Replaced);
  EXPECT_EQ(OnDisk("data.bin"), incoming);
  ASSERT_EQ(folder.FilesWith(".before-import-").size(), 1u);
  EXPECT_EQ(keptAs, folder.FilesWith(".before-import-")[0].string());
  EXPECT_EQ(OnDisk(std::filesystem::path(keptAs).filename().string())._intVal.at("lvDatalv"), 5);
  EXPECT_TRUE(s.replaced());
  // Periodic, pause and quit saves of the old game are all refused now.
  s.SetInt("lvDatalv", 6);
  EXPECT_EQ(s.SaveData(), Result::Blocked);
  s.OnApplicationPause(true);
  s.OnApplicationQuit();
  EXPECT_EQ(OnDisk("data.bin"), incoming);
  EXPECT_EQ(s.ReplaceWith(incoming), DataSaveBinary::ReplaceResult::Blocked) << "once per run";
  // The next start reads the imported game.
  EXPECT_EQ(Make().GetInt("lvDatalv"), 30);
}

}  // namespace
