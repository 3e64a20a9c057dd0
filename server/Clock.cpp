/*
 * Converts the clock's time to Unix seconds; half a second before the epoch gives -1, not 0.
 */
#include "server/Clock.h"

int64_t Clock::UnixSeconds() const {
  return std::chrono::floor<std::chrono::seconds>(Now().time_since_epoch()).count();
}
