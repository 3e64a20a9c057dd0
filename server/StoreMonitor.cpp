/*
 * Follows the store between up and down and logs just the changes. The usual case reads up_
 * without a lock; a change takes the mutex and looks again, so that of several threads noticing it
 * at once one logs it.
 */
#include "server/StoreMonitor.h"

#include <spdlog/spdlog.h>

namespace {

// The store's own message, kept to one line of the log.
std::string OneLine(std::string text) {
  for (char& c : text) {
    // Bytes from 0x80 up stay, so UTF-8 survives; the cast matters where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

}  // namespace

void StoreMonitor::Worked() {
  if (up_.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(mutex_);
  if (up_.load()) return;
  up_ = true;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - downSince_);
  spdlog::info("the report store works again after {0} s; {1} use(s) of it failed meanwhile", seconds.count(),
               errors_.load() - errorsAtDown_);
}

void StoreMonitor::Failed(const std::string& why) {
  const uint64_t count = errors_.fetch_add(1, std::memory_order_relaxed) + 1;
  if (!up_.load(std::memory_order_relaxed)) {
    spdlog::debug("report store still unavailable: {0}", OneLine(why));
    return;
  }
  std::lock_guard lock(mutex_);
  if (!up_.load()) return;
  up_ = false;
  downSince_ = std::chrono::steady_clock::now();
  // Leaves out the failure that began the outage, so that Worked counts it: with 4 earlier errors
  // and 3 in the outage, 7 - 4 = 3.
  errorsAtDown_ = count - 1;
  spdlog::error("report store unavailable: {0}; reports are answered 503 until it is back (time stamps go on)",
                OneLine(why));
}
