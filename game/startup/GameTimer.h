#pragma once
// The local game clock: the device's seconds since 1970 on its local time line, read when the
// clock is made and again whenever the application returns to the foreground, and counted up by
// one every second of real time in between. Shop timers, double speed and free boxes run on it.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <cstdint>

class GameTimer : public engine::Behaviour, public engine::Current<GameTimer> {
 public:
  using TimerDelegate = engine::Event<int32_t>;
  // Raised after every change of the clock, with the new value.
  static inline TimerDelegate timeEvent;

  GameTimer();
  static int32_t TimeStamp() { return current ? current->_timeStamp : 0; }

  // (local now) − (1970-01-01 00:00 UTC in local time), truncated to 32 bits.
  static int32_t DeviceClockValue();
  nlohmann::json StateJson() const;

  void OnApplicationPause(bool paused) override;

 private:
  void setTimeStamp();
  void SetTimeStamp(int32_t value);
  engine::Routine Tick(bool resumed);
  int32_t _timeStamp = 0;
  engine::Scheduler::Id tick_ = 0;
};
