/*
 * Each call first adds the tokens an address has earned since its last one, then spends one or
 * works out the wait.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

RateLimiter::RateLimiter(size_t perMinute, size_t maxAddresses)
    : perMinute_(static_cast<double>(std::max<size_t>(1, perMinute))), maxAddresses_(maxAddresses) {}

// At 30 a minute, 2 tokens and 10 s give 2 + 5 = 7. An earlier time adds nothing.
double RateLimiter::Refilled(const Bucket& b, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  return std::min(perMinute_, b.tokens + std::max(0.0, seconds) * perMinute_ / 60.0);
}

int64_t RateLimiter::Take(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxAddresses_) {
      std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= perMinute_; });
      if (buckets_.size() >= maxAddresses_) return 0;
    }
    it = buckets_.emplace(address, Bucket{perMinute_, now}).first;
  }
  Bucket& b = it->second;
  b.tokens = Refilled(b, now);
  b.at = now;
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return 0;
  }
  // Rounded up: at 30 a minute, 0.25 tokens lack 0.75, which takes 1.5 s, so 2.
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil((1.0 - b.tokens) * 60.0 / perMinute_)));
}

size_t RateLimiter::addresses() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}
