/*
 * Adds an atomic offset to the system clock, so one thread can move the time while others read it.
 */
#include "server/MovableClock.h"

using std::chrono::system_clock;

system_clock::time_point MovableClock::Now() const { return system_clock::now() + offset(); }

// An atomic add, so two concurrent advances of an hour give two hours.
void MovableClock::Advance(system_clock::duration amount) { offset_.fetch_add(amount.count()); }

// Replaces the offset, dropping earlier advances.
void MovableClock::Set(system_clock::time_point when) { offset_.store((when - system_clock::now()).count()); }

system_clock::duration MovableClock::offset() const { return system_clock::duration(offset_.load()); }
