#include "persistence/AES.h"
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

void Start(Child& child, const std::filesystem::path& folder) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(SAVE_CRASH_CHILD, SAVE_CRASH_CHILD, folder.c_str(), DS_SOURCE_DIR "/assets/settings.json", nullptr);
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

}  // namespace
