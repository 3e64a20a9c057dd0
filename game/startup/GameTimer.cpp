#include "startup/GameTimer.h"

#include "engine/scene/App.h"
#include "startup/CoroutineUtil.h"

GameTimer::GameTimer() : engine::Behaviour("GameTimer") {
  setTimeStamp();
  tick_ = StartRoutine(Tick(false));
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

engine::Routine GameTimer::Tick(bool resumed) {
  // Between frames the frame's real time is still the one from before the background: the
  // first wait after a resume starts with the next frame.
  if (resumed) co_await engine::NextFrame{};
  for (;;) {
    co_await CoroutineUtil::WaitForRealSeconds(1);
    SetTimeStamp(static_cast<int32_t>(static_cast<uint32_t>(_timeStamp) + 1u));
  }
}

void GameTimer::OnApplicationPause(bool paused) {
  // Back in the foreground the device clock is read again, and the next tick comes a second
  // after that: the tick that was waiting counted the time away already, and left running it
  // would set the clock one second ahead of the device in the first frame back.
  if (paused) return;
  setTimeStamp();
  StopRoutine(tick_);
  tick_ = StartRoutine(Tick(true));
}

nlohmann::json GameTimer::StateJson() const { return {{"gameTimer", _timeStamp}}; }
