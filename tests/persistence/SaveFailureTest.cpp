// Saves on a disk that fills up (injected: see DiskFault.h): the failure is told once, memory
// and both files stay as they were, a later save succeeds quietly, and nothing temporary is
// left behind. The document stores beside the save store keep their old file whole through a
// write that fails or is killed halfway. And a damaged backup that cannot be moved aside: no
// save and no import overwrites it.
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DataSaveJson.h"
#include "persistence/SaveData.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/DiskFault.h"
#include "tests/persistence/SaveTestFolder.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

using Result = DataSaveBinary::SaveResult;
namespace fs = std::filesystem;

// Works on the store alone, without an app, so pause and the periodic save are called by hand.
// Make() stands for a game start on the same folder.
struct FullDiskTest : ::testing::Test {
  SaveTestFolder folder;
  std::unique_ptr<DataSaveBinary> store;
  int told = 0;

  DataSaveBinary& Make() {
    store.reset();
    store = std::make_unique<DataSaveBinary>();
    store->MakeData();
    // Set after MakeData: a failure while the store was being made is told at this moment, not
    // lost.
    store->SetSaveFailedHook([this] { ++told; });
    return *store;
  }
  std::string Bytes(std::string_view name) { return engine::ReadFile(folder / name).value_or("<missing>"); }
  int32_t Counter(std::string_view name) {
    // Decodes the file itself instead of asking the store, so it shows what is on disk and not in
    // memory. A file without k gives 0.
    auto d = SaveFileFormat::ReadFile(folder / name, AES::aesKey());
    EXPECT_TRUE(d.ok()) << name << ": " << d.detail;
    return d.data._intVal["k"];
  }
  // Compares inode numbers, since equal bytes could not tell a copy from two names of one file. A
  // missing file also gives false, so the Counter checks that follow are needed to show that both
  // exist.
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
    // After two saves the main file holds 2 and the backup 1.
    const std::string main = Bytes("data.bin"), backup = Bytes("data.bin.bak");
    {
      // The disk has room again as soon as this block ends.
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
    // The backup is the last file written before this save, which holds 2: the failed 3 and 4 did
    // not reach the disk.
    EXPECT_EQ(Counter("data.bin.bak"), 2);

    // A new run of failures after a success is news again.
    disk_fault::Full again;
    EXPECT_EQ(SaveCounter(6), Result::Failed);
    EXPECT_EQ(told, 2);
  }
}

TEST_F(FullDiskTest, AFirstRunWriteThatFailedIsToldWhenTheGameListens) {
  // Built by hand and not with Make(), because the disk has to be full during MakeData alone, with
  // no hook set yet.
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
    // Ten bytes let the write begin and then stop it, which is when a temporary file could be
    // left.
    disk_fault::Full full(10);
    ASSERT_EQ(SaveCounter(3), Result::Failed);
  }
  EXPECT_FALSE(OneFile("data.bin", "data.bin.bak"));
  ASSERT_EQ(SaveCounter(4), Result::Written);
  ASSERT_EQ(SaveCounter(5), Result::Written);
  store.reset();  // the game exits
  EXPECT_TRUE(folder.FilesWith(".tmp").empty());
  EXPECT_FALSE(OneFile("data.bin", "data.bin.bak"));
  // The failed 3 is in neither file: 4 became the backup when 5 was written.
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
  // The new content goes to another file that is renamed to data.bin, so the backup name keeps the
  // old one with 1. Writing in place would have changed both names at once.
  ASSERT_EQ(SaveCounter(2), Result::Written);
  EXPECT_TRUE(folder.FilesWith(".tmp").empty());
  EXPECT_FALSE(OneFile("data.bin", "data.bin.bak"));
  EXPECT_EQ(Counter("data.bin"), 2);
  EXPECT_EQ(Counter("data.bin.bak"), 1);
}

// ---- the document stores ("saveData.txt", "saveFile.txt")

// Caps the size of every file this process writes, whatever code writes it: a write that
// crosses the cap stops there. With SIGXFSZ ignored it fails (EFBIG); a child that kills
// itself on SIGXFSZ dies in the middle of the write.
struct FileSizeCap {
  rlimit old{};
  explicit FileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit capped = old;
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeCap() { ::setrlimit(RLIMIT_FSIZE, &old); }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;
};

struct DocumentStore {
  const char* name;
  const char* file;
  void (*add)(engine::Node& root);
  void (*put)(const std::string& value);
  void (*save)();
  std::string (*get)();
};

const DocumentStore kDocumentStores[] = {
    {"category document", "saveData.txt", [](engine::Node& root) { root.Add<SaveData>(); },
     [](const std::string& v) { SaveData::setString("cargo", v, "load"); }, [] { SaveData::current->SaveNow(); },
     [] { return SaveData::getString("cargo", "load"); }},
    {"JSON store", "saveFile.txt", [](engine::Node& root) { root.Add<DataSaveJson>(); },
     [](const std::string& v) { DataSaveJson::current->SetString("load", v); }, [] { DataSaveJson::current->SaveData(); },
     [] { return DataSaveJson::current->GetString("load").value_or("<none>"); }},
};

enum class Cut { DiskFullAtOnce, DiskFullMidway, FileSizeCapMidway, KilledMidway };

TEST(DocumentStores, ASaveThatFailsOrIsKilledHalfwayLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    Cut cut;
  };
  const Case cases[] = {
      {"no room on the disk", Cut::DiskFullAtOnce},
      {"the disk fills up halfway", Cut::DiskFullMidway},
      {"a file size limit halfway", Cut::FileSizeCapMidway},
      {"the game is killed halfway", Cut::KilledMidway},
  };
  // Far larger than the room left, so that every cut falls inside the file.
  const std::string before(20000, 'o'), after(20000, 'n');
  constexpr size_t kRoom = 4096;
  for (const DocumentStore& store : kDocumentStores) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(store.name) + ", " + c.what);
      SaveTestFolder folder;
      auto app = std::make_unique<testing_support::TestApp>([&](engine::Node& root) { store.add(root); });
      store.put(before);
      store.save();
      const std::optional<std::string> old = engine::ReadFile(folder / store.file);
      ASSERT_TRUE(old && old->size() > 2 * kRoom);
      store.put(after);
      switch (c.cut) {
        case Cut::DiskFullAtOnce:
        case Cut::DiskFullMidway: {
          disk_fault::Full full(c.cut == Cut::DiskFullAtOnce ? 0 : kRoom);
          store.save();
          break;
        }
        case Cut::FileSizeCapMidway: {
          auto* previous = ::signal(SIGXFSZ, SIG_IGN);
          {
            FileSizeCap cap(kRoom);
            store.save();
          }
          ::signal(SIGXFSZ, previous);
          break;
        }
        case Cut::KilledMidway: {
          pid_t child = ::fork();
          if (child == 0) {
            ::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
            FileSizeCap cap(kRoom);
            store.save();
            ::_exit(0);
          }
          int status = 0;
          ASSERT_EQ(::waitpid(child, &status, 0), child);
          ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not cut off: status " << status;
          break;
        }
      }
      const std::optional<std::string> now = engine::ReadFile(folder / store.file);
      EXPECT_TRUE(now == old) << "the old file is not whole: " << (now ? std::to_string(now->size()) + " bytes" : "missing") << " of "
                              << old->size();
      if (c.cut != Cut::KilledMidway) {
        EXPECT_EQ(store.get(), after) << "memory keeps the progress";
        EXPECT_EQ(folder.FilesWith(".tmp").size(), 0u) << "a failed write leaves nothing behind";
      }
      // The next run reads the old document.
      app.reset();
      engine::Platform::Get().SetDocumentFolder(folder.dir);
      app = std::make_unique<testing_support::TestApp>([&](engine::Node& root) { store.add(root); });
      EXPECT_EQ(store.get(), before);
      app.reset();
    }
  }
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
