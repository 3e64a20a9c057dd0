// Saves on a disk that fills up (injected: see DiskFault.h): the failure is told once, memory
// and both files stay as they were, a later save succeeds quietly, and nothing temporary is
// left behind. And a damaged backup that cannot be moved aside: no save and no import
// overwrites it.
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/DiskFault.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using Result = DataSaveBinary::SaveResult;
namespace fs = std::filesystem;

struct FullDiskTest : ::testing::Test {
  SaveTestFolder folder;
  std::unique_ptr<DataSaveBinary> store;
  int told = 0;

  DataSaveBinary& Make() {
    store.reset();
    store = std::make_unique<DataSaveBinary>();
    store->MakeData();
    store->SetSaveFailedHook([this] { ++told; });
    return *store;
  }
  std::string Bytes(std::string_view name) { return engine::ReadFile(folder / name).value_or("<missing>"); }
  int32_t Counter(std::string_view name) {
    auto d = SaveFileFormat::ReadFile(folder / name, AES::aesKey());
    EXPECT_TRUE(d.ok()) << name << ": " << d.detail;
    return d.data._intVal["k"];
  }
  bool OneFile(std::string_view a, std::string_view b) {
    struct stat sa {}, sb {};
    return ::stat((folder / a).c_str(), &sa) == 0 && ::stat((folder / b).c_str(), &sb) == 0 && sa.st_ino == sb.st_ino;
  }
  Result SaveCounter(int k) {
    store->SetInt("k", k);
    return store->SaveData();
  }
};

TEST_F(FullDiskTest, AFailingSaveIsToldOnceAndALaterSuccessSaysNothing) {
  // No room at all, and room for part of the file: the write stops halfway.
  for (size_t room : {size_t{0}, size_t{100}}) {
    SCOPED_TRACE(room);
    told = 0;
    Make();
    ASSERT_EQ(SaveCounter(1), Result::Written);
    ASSERT_EQ(SaveCounter(2), Result::Written);
    const std::string main = Bytes("data.bin"), backup = Bytes("data.bin.bak");
    {
      disk_fault::Full full(room);
      EXPECT_EQ(SaveCounter(3), Result::Failed);
      EXPECT_EQ(told, 1);
      EXPECT_TRUE(store->saveFailing());
      EXPECT_EQ(store->StateJson()["saveFailing"], true);
      EXPECT_EQ(SaveCounter(4), Result::Failed);
      store->OnApplicationPause(true);
      store->PeriodicSaveDue();
      EXPECT_EQ(told, 1) << "one message, not one per attempt";
    }
    EXPECT_EQ(store->GetInt("k"), 4) << "memory keeps the progress";
    EXPECT_EQ(Bytes("data.bin"), main);
    EXPECT_EQ(Bytes("data.bin.bak"), backup) << "a failed save does not turn the backup over";
    EXPECT_TRUE(folder.Logged(engine::log::Level::Error, "save failed"));

    EXPECT_EQ(SaveCounter(5), Result::Written);
    EXPECT_EQ(told, 1) << "a later success says nothing";
    EXPECT_FALSE(store->saveFailing());
    EXPECT_EQ(Counter("data.bin"), 5);
    EXPECT_EQ(Counter("data.bin.bak"), 2);

    // A new run of failures after a success is news again.
    disk_fault::Full again;
    EXPECT_EQ(SaveCounter(6), Result::Failed);
    EXPECT_EQ(told, 2);
  }
}

TEST_F(FullDiskTest, AFirstRunWriteThatFailedIsToldWhenTheGameListens) {
  store = std::make_unique<DataSaveBinary>();
  {
    disk_fault::Full full;
    store->MakeData();
  }
  EXPECT_TRUE(store->saveFailing());
  EXPECT_FALSE(fs::exists(folder / "data.bin"));
  store->SetSaveFailedHook([this] { ++told; });
  EXPECT_EQ(told, 1);
  store->SetSaveFailedHook([this] { ++told; });
  EXPECT_EQ(told, 1) << "told once, whoever listens";
  EXPECT_EQ(SaveCounter(1), Result::Written);
  EXPECT_EQ(Counter("data.bin"), 1);
}

TEST_F(FullDiskTest, AfterAFailedSaveNoTemporaryFileIsLeftAndTheTwoFilesStaySeparate) {
  Make();
  ASSERT_EQ(SaveCounter(1), Result::Written);
  ASSERT_EQ(SaveCounter(2), Result::Written);
  {
    disk_fault::Full full(10);
    ASSERT_EQ(SaveCounter(3), Result::Failed);
  }
  EXPECT_FALSE(OneFile("data.bin", "data.bin.bak"));
  ASSERT_EQ(SaveCounter(4), Result::Written);
  ASSERT_EQ(SaveCounter(5), Result::Written);
  store.reset();  // the game exits
  EXPECT_TRUE(folder.FilesWith(".tmp").empty());
  EXPECT_FALSE(OneFile("data.bin", "data.bin.bak"));
  EXPECT_EQ(Counter("data.bin"), 5);
  EXPECT_EQ(Counter("data.bin.bak"), 4);
}

TEST_F(FullDiskTest, ASaveCutOffBetweenBackupAndRenameLeavesOneFileThatTheNextSaveSeparates) {
  // The state a save killed between turning the backup over and its rename leaves: both names
  // on one file.
  Make();
  ASSERT_EQ(SaveCounter(1), Result::Written);
  store.reset();
  fs::remove(folder / "data.bin.bak");
  fs::create_hard_link(folder / "data.bin", folder / "data.bin.bak");
  Make();
  ASSERT_EQ(SaveCounter(2), Result::Written);
  EXPECT_TRUE(folder.FilesWith(".tmp").empty());
  EXPECT_FALSE(OneFile("data.bin", "data.bin.bak"));
  EXPECT_EQ(Counter("data.bin"), 2);
  EXPECT_EQ(Counter("data.bin.bak"), 1);
}

// "data.bin" and its backup are both damaged, and the backup cannot be moved aside (pinned):
// the game starts empty, an import replaces "data.bin" and keeps the game before it under a
// name of its own, and neither the import nor any save of this run or of the game started
// again on the imported save writes over the backup.
TEST_F(FullDiskTest, AnImportNeverOverwritesADamagedBackupThatCouldNotBeMovedAside) {
  engine::WriteFileAtomic(folder / "data.bin", "not a save");
  engine::WriteFileAtomic(folder / "data.bin.bak", "a damaged backup");
  disk_fault::Pinned pinned("data.bin.bak");
  Make();
  ASSERT_TRUE(store->loadReport().damagedFile);
  ASSERT_FALSE(store->loadReport().damagedFileKeptAs.empty()) << "data.bin itself could be moved aside";
  ASSERT_TRUE(store->binaryData.Empty());
  EXPECT_TRUE(folder.FilesWith("data.bin.bak.damaged-").empty());
  EXPECT_EQ(Bytes("data.bin.bak"), "a damaged backup");

  ASSERT_EQ(SaveCounter(1), Result::Written);
  ASSERT_EQ(SaveCounter(2), Result::Written);
  BinaryData incoming;
  incoming._intVal["k"] = 30;
  ASSERT_EQ(store->ReplaceWith(incoming), DataSaveBinary::ReplaceResult::Replaced);
  EXPECT_EQ(Counter("data.bin"), 30);
  ASSERT_EQ(folder.FilesWith(".before-import-").size(), 1u);
  EXPECT_EQ(Bytes("data.bin.bak"), "a damaged backup") << "the import";

  // The game starts again on the imported save and plays on.
  Make();
  ASSERT_EQ(store->GetInt("k"), 30);
  ASSERT_EQ(SaveCounter(31), Result::Written);
  ASSERT_EQ(SaveCounter(32), Result::Written);
  EXPECT_EQ(Counter("data.bin"), 32);
  EXPECT_EQ(Bytes("data.bin.bak"), "a damaged backup") << "the saves after it";
  EXPECT_TRUE(folder.Logged(engine::log::Level::Error, "data.bin.bak"));
}

}  // namespace
