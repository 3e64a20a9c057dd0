/*
 * Runs each job on a thread of its own, with the queue and counters guarded by one mutex.
 * TrySubmit queues a job only if a waiting, starting or new thread can take it, and workers sleep
 * on wake_ between jobs.
 */
#include "server/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(size_t startThreads, size_t maxThreads) : max_(std::max<size_t>(1, maxThreads)) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < std::min(startThreads, max_); ++i) {
    ++starting_;
    threads_.emplace_back([this] { Work(); });
  }
}

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::TrySubmit(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  // Each waiting job has claimed an idle thread or one that is still starting.
  if (idle_ + starting_ > jobs_.size()) {
    jobs_.push_back(std::move(job));
    wake_.notify_one();
    return true;
  }
  if (threads_.size() >= max_) return false;
  jobs_.push_back(std::move(job));
  ++starting_;
  threads_.emplace_back([this] { Work(); });
  return true;
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  // Moves from starting to idle under one lock, so TrySubmit never sees this thread missing from
  // both counts.
  --starting_;
  for (;;) {
    ++idle_;
    wake_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
    --idle_;
    if (jobs_.empty()) return;  // stopping, nothing left
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
  }
}

void WorkerPool::Shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taken out so that joining happens without the mutex, which workers need to finish. A second
    // call finds nothing to join.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& t : threads) t.join();
}

size_t WorkerPool::threads() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

size_t WorkerPool::busy() const {
  std::lock_guard lock(mutex_);
  return threads_.size() - idle_ - starting_;
}
