/*
 * Reads the system clock and shares one instance, built on first use.
 */
#include "server/SystemClock.h"

std::chrono::system_clock::time_point SystemClock::Now() const { return std::chrono::system_clock::now(); }

const SystemClock& SystemClock::Instance() {
  static const SystemClock clock;
  return clock;
}
