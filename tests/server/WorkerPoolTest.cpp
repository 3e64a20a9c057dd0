/*
 * Checks how many jobs a WorkerPool takes at once and that the accepted ones have run when
 * Shutdown returns. A Gate holds jobs on their threads, which keeps the pool full for as long as a
 * test needs.
 */
#include "server/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <condition_variable>
#include <mutex>

namespace {

// Jobs that hold their thread until released.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> ran{0};
  std::function<void()> Job() {
    // The job keeps a pointer to the gate, so the gate must outlive the pool.
    return [this] {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return open; });
      ++ran;
    };
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
};

TEST(WorkerPool, RunsUpToItsCeilingAtOnceEvenBeforeItsThreadsHaveStarted) {
  for (int round = 0; round < 20; ++round) {
    Gate gate;
    WorkerPool pool(1, 3);
    // Submitted right away, while the pool's threads may not be running yet.
    EXPECT_TRUE(pool.TrySubmit(gate.Job())) << round;
    EXPECT_TRUE(pool.TrySubmit(gate.Job())) << round;
    EXPECT_TRUE(pool.TrySubmit(gate.Job())) << round;
    EXPECT_FALSE(pool.TrySubmit(gate.Job())) << "a fourth job at once, round " << round;
    EXPECT_EQ(pool.threads(), 3u);
    gate.Open();
    pool.Shutdown();
    EXPECT_EQ(gate.ran.load(), 3);
    EXPECT_FALSE(pool.TrySubmit(gate.Job())) << "accepted after Shutdown";
  }
}

TEST(WorkerPool, AFreedThreadTakesTheNextJob) {
  Gate gate;
  // With a ceiling of one, a job can be refused while the one before it runs; the loop yields and
  // tries again until all 50 are taken.
  WorkerPool pool(0, 1);
  gate.Open();
  std::atomic<int> done{0};
  for (int i = 0; i < 50; ++i) {
    while (!pool.TrySubmit([&] { ++done; })) std::this_thread::yield();
  }
  pool.Shutdown();
  EXPECT_EQ(done.load(), 50);
}

}  // namespace
