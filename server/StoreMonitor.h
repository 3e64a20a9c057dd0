#pragma once
// Whether the report store works, as its last use showed, and its outages in the log: one
// error line when it stops working and one line when it is back, nothing per request in
// between (a database that is down for a minute must not write a line per report).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

class StoreMonitor {
 public:
  // Each use of the store ends in one of these.
  void Worked();
  void Failed(const std::string& why);

  bool up() const { return up_.load(std::memory_order_relaxed); }
  uint64_t errors() const { return errors_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> up_{true};
  std::atomic<uint64_t> errors_{0};
  std::mutex mutex_;
  std::chrono::steady_clock::time_point downSince_{};
  uint64_t errorsAtDown_ = 0;
};
