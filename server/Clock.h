#pragma once
// The time the server hands out. Injected, so that a test or the game's headless driver can
// let "an hour pass on the server" in one call (see MovableClock).
#include <chrono>
#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  // Must be safe to call from any thread at the same time.
  virtual std::chrono::system_clock::time_point Now() const = 0;
  // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down (also before 1970).
  int64_t UnixSeconds() const;
};
