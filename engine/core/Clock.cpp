/*
 * Reads calendar time from the system and gets the local time zone's offset at a given moment,
 * daylight saving included.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

int64_t SystemDeviceClock::UnixSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

namespace {
int64_t OffsetAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}
}  // namespace

int64_t SystemDeviceClock::UtcOffsetNow() { return OffsetAt(std::time(nullptr)); }
int64_t SystemDeviceClock::UtcOffsetAt1970() { return OffsetAt(0); }

}  // namespace engine
