#pragma once
// Threads for the server's connections, one connection per thread. The pool starts small and
// grows on demand up to a ceiling (threads, once made, stay for the next connections); it
// never queues work, so a caller whose job does not fit is told at once and can turn the
// client away instead of leaving it hanging.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  WorkerPool(size_t startThreads, size_t maxThreads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs job on an idle thread, or on a new one while there are fewer than maxThreads.
  // False when every thread is busy (or the pool is shut down); the job is not run.
  bool TrySubmit(std::function<void()> job);
  // Lets running jobs finish, then joins every thread. Later submissions are refused.
  void Shutdown();

  size_t threads() const;
  size_t busy() const;

 private:
  void Work();

  const size_t max_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  size_t starting_ = 0;  // made, but not yet waiting for work
  bool stopping_ = false;
};
