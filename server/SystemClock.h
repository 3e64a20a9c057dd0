#pragma once
// The machine's own clock: what a real server answers.
#include "server/Clock.h"

class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point Now() const override;
  // One shared instance, for servers that are given no clock.
  static const SystemClock& Instance();
};
