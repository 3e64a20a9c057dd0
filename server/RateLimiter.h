#pragma once
// Reports per client address: a bucket per address that holds up to a minute's worth and
// refills evenly, so a client may send a few stored-up reports at once, then perMinute a
// minute. The clock is passed in, so that tests step it.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // maxAddresses bounds the memory: beyond it, addresses whose bucket is full again are
  // forgotten, and if that is not enough a new address goes unlimited (a flood of addresses
  // is the connection limits' and the daily cap's business, not a reason to refuse players).
  explicit RateLimiter(size_t perMinute, size_t maxAddresses = 100000);

  // 0 when address may send one more now (and it is counted); else the whole seconds until it may.
  int64_t Take(const std::string& address, Clock::time_point now);
  size_t addresses() const;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double Refilled(const Bucket& b, Clock::time_point now) const;

  const double perMinute_;
  const size_t maxAddresses_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};
