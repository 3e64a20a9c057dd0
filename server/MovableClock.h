#pragma once
// The system clock plus an offset that tests move: Advance(std::chrono::hours(1)) is "an hour
// passes on the server". It keeps ticking in real time between moves.
#include "server/Clock.h"

#include <atomic>

class MovableClock final : public Clock {
 public:
  std::chrono::system_clock::time_point Now() const override;
  // Moves the clock forward (or back, with a negative amount).
  void Advance(std::chrono::system_clock::duration amount);
  // Moves the clock so that Now() is `when` at this moment.
  void Set(std::chrono::system_clock::time_point when);
  std::chrono::system_clock::duration offset() const;

 private:
  std::atomic<std::chrono::system_clock::rep> offset_{0};
};
