#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DocumentLock.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/SaveCrashRecord.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <thread>

namespace {

struct Child {
  pid_t pid = -1;
  int ackFd = -1;
  // A failed check must not leave a saver running.
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (ackFd >= 0) ::close(ackFd);
  }
};

void Start(Child& child, const std::filesystem::path& folder, const char* mode = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(SAVE_CRASH_CHILD, SAVE_CRASH_CHILD, folder.c_str(), DS_SOURCE_DIR "/assets/settings.json", mode, nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  child.pid = pid;
  child.ackFd = fds[0];
}

// Reads acknowledgements until `until` or, with no deadline, until the pipe closes. Returns
// false on a timeout; `last` holds the highest counter seen.
bool ReadAcks(int fd, int32_t& last, std::optional<std::chrono::steady_clock::time_point> until, bool stopAtFirst) {
  char buf[4096];
  size_t have = 0;
  for (;;) {
    int timeout = 10000;
    if (until) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now()).count();
      if (left <= 0) return true;
      timeout = static_cast<int>(left);
    }
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, timeout);
    if (r == 0) return until.has_value();
    ssize_t n = ::read(fd, buf + have, sizeof buf - have);
    if (n <= 0) return true;
    have += static_cast<size_t>(n);
    size_t whole = have / 4 * 4;
    for (size_t i = 0; i < whole; i += 4) std::memcpy(&last, buf + i, 4);
    std::memmove(buf, buf + whole, have - whole);
    have -= whole;
    if (stopAtFirst && whole > 0) return true;
  }
}

TEST(SaveCrash, AKilledSaverAlwaysLeavesAnAcknowledgedStateOrALaterOne) {
  SaveTestFolder folder;
  const std::string key = AES::aesKey();
  std::mt19937 rng(20261222);
  int32_t acked = 0;
  int killedBeforeFirstAck = 0, killedMidLoop = 0;
  const int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child child;
    Start(child, folder.dir);
    ASSERT_GT(child.pid, 0);
    int32_t last = acked;
    // Now and then kill it while it loads; the first round must get as far as a save.
    bool early = round > 0 && rng() % 8 == 0;
    if (early) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
      ++killedBeforeFirstAck;
    } else {
      ASSERT_TRUE(ReadAcks(child.ackFd, last, std::nullopt, true)) << "the child never saved";
      auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 20000);
      ReadAcks(child.ackFd, last, until, false);
      ++killedMidLoop;
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
    ReadAcks(child.ackFd, last, std::nullopt, false);  // whatever it acknowledged before dying
    ASSERT_GE(last, acked);
    acked = last;

    auto main = SaveFileFormat::ReadFile(folder / "data.bin", key);
    ASSERT_TRUE(main.ok()) << SaveFileFormat::Describe(main.fault) << ": " << main.detail;
    int32_t onDisk = SaveCrashRecord::Check(main.data);
    // The save in flight when it died may have reached the disk without its acknowledgement.
    ASSERT_GE(onDisk, acked);
    ASSERT_LE(onDisk, acked + 1);
    acked = onDisk;
    if (std::filesystem::exists(folder / "data.bin.bak")) {
      auto backup = SaveFileFormat::ReadFile(folder / "data.bin.bak", key);
      ASSERT_TRUE(backup.ok()) << backup.detail;
      int32_t previous = SaveCrashRecord::Check(backup.data);
      ASSERT_GE(previous, 0);
      ASSERT_LE(previous, onDisk);
    }
  }
  EXPECT_TRUE(folder.FilesWith("damaged").empty());
  // The lock went with the last killed process.
  DocumentLock lock;
  EXPECT_TRUE(lock.TryLock(folder.dir)) << lock.message();
  EXPECT_GT(acked, kRounds);
  std::printf("kills while loading: %d, mid-loop: %d, last counter: %d\n", killedBeforeFirstAck, killedMidLoop, acked);
}

// An import killed at any moment leaves the old game or the imported one, whole; the game kept
// aside is the old one; what a killed import leaves half-written is cleaned up at the next start.
TEST(SaveCrash, AKilledImportLeavesTheOldGameOrTheNewOneWhole) {
  SaveTestFolder folder;
  const std::string key = AES::aesKey();
  constexpr int32_t kOld = 5;
  {
    DataSaveBinary store;
    store.MakeData();
    SaveCrashRecord::Fill(store, kOld);
    ASSERT_EQ(store.SaveData(), DataSaveBinary::SaveResult::Written);
  }
  const std::string oldFile = *engine::ReadFile(folder / "data.bin");
  std::mt19937 rng(20261224);
  int oldKept = 0, newKept = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    engine::WriteFileAtomic(folder / "data.bin", oldFile);
    for (const auto& f : folder.FilesWith(".before-import-")) std::filesystem::remove(f);
    Child child;
    Start(child, folder.dir, "import");
    ASSERT_GT(child.pid, 0);
    // The first acknowledgement alone: the load, with the old counter.
    int32_t last = -1;
    pollfd p{child.ackFd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the child never loaded";
    ASSERT_EQ(::read(child.ackFd, &last, sizeof last), static_cast<ssize_t>(sizeof last));
    ASSERT_EQ(last, kOld);
    // The import takes a few milliseconds (two files flushed to disk): kill it somewhere in there.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 6000));
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    child.pid = -1;
    ReadAcks(child.ackFd, last, std::nullopt, false);

    auto main = SaveFileFormat::ReadFile(folder / "data.bin", key);
    ASSERT_TRUE(main.ok()) << SaveFileFormat::Describe(main.fault) << ": " << main.detail;
    int32_t onDisk = SaveCrashRecord::Check(main.data);
    ASSERT_TRUE(onDisk == kOld || onDisk == SaveCrashRecord::kImported) << onDisk;
    if (last == SaveCrashRecord::kImported) ASSERT_EQ(onDisk, SaveCrashRecord::kImported) << "acknowledged, so on disk";
    (onDisk == kOld ? oldKept : newKept)++;
    for (const auto& f : folder.FilesWith(".before-import-")) {
      if (f.string().find(".tmp") != std::string::npos) continue;  // a backup being written when it died
      auto kept = SaveFileFormat::ReadFile(f, key);
      ASSERT_TRUE(kept.ok()) << f << ": " << kept.detail;
      ASSERT_EQ(SaveCrashRecord::Check(kept.data), kOld) << "the game kept aside is the one replaced";
    }
    if (onDisk == SaveCrashRecord::kImported) ASSERT_EQ(folder.FilesWith(".before-import-").size(), 1u) << "replaced only once kept aside";
  }
  // The next start removes what a killed import left half-written.
  {
    DataSaveBinary store;
    store.MakeData();
  }
  EXPECT_TRUE(folder.FilesWith(".tmp").empty());
  EXPECT_TRUE(folder.FilesWith("damaged").empty());
  std::printf("killed imports that left the old game: %d, the new one: %d\n", oldKept, newKept);
}

}  // namespace
