#include "startup/GameTimer.h"

#include "engine/scene/App.h"
#include "startup/CoroutineUtil.h"

GameTimer::GameTimer() : engine::Behaviour("GameTimer") {
  setTimeStamp();
  StartRoutine(Tick());
}

int32_t GameTimer::DeviceClockValue() {
  engine::DeviceClock* clock = engine::App::current ? engine::App::current->deviceClock : nullptr;
  engine::SystemDeviceClock system;
  if (!clock) clock = &system;
  int64_t local = clock->UnixSeconds() + clock->UtcOffsetNow() - clock->UtcOffsetAt1970();
  return static_cast<int32_t>(static_cast<uint32_t>(local));  // past 2038 the value wraps, as a 32-bit clock must
}

void GameTimer::setTimeStamp() { SetTimeStamp(DeviceClockValue()); }

void GameTimer::SetTimeStamp(int32_t value) {
  _timeStamp = value;
  timeEvent.Raise(value);
}

engine::Routine GameTimer::Tick() {
  for (;;) {
    co_await CoroutineUtil::WaitForRealSeconds(1);
    SetTimeStamp(static_cast<int32_t>(static_cast<uint32_t>(_timeStamp) + 1u));
  }
}

void GameTimer::OnApplicationPause(bool paused) {
  // Back in the foreground the device clock is read again; the tick routine keeps its rhythm.
  if (!paused) setTimeStamp();
}

nlohmann::json GameTimer::StateJson() const { return {{"gameTimer", _timeStamp}}; }
