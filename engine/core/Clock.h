#pragma once
// Clocks are injectable: the window runs on the steady clock, tests and the headless driver on a
// virtual clock that only moves when told to. Nothing in the game reads the system clock directly.
#include <chrono>
#include <cstdint>

namespace engine {

// Real time in seconds since an arbitrary start; never goes backwards.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Seconds() = 0;
};

class SteadyClock final : public Clock {
 public:
  double Seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
 public:
  double Seconds() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

// The device's calendar clock: Unix time and the local time zone's offsets.
class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual int64_t UnixSeconds() = 0;
  // Seconds east of UTC now and on 1970-01-01.
  virtual int64_t UtcOffsetNow() = 0;
  virtual int64_t UtcOffsetAt1970() = 0;
};

class SystemDeviceClock final : public DeviceClock {
 public:
  int64_t UnixSeconds() override;
  int64_t UtcOffsetNow() override;
  int64_t UtcOffsetAt1970() override;
};

// Follows a real-time clock from a chosen start date; tests move it to simulate the device's
// date changing or time passing while the game is closed.
class VirtualDeviceClock final : public DeviceClock {
 public:
  VirtualDeviceClock(Clock& realTime, int64_t startUnixSeconds) : real_(realTime), start_(startUnixSeconds), base_(realTime.Seconds()) {}
  int64_t UnixSeconds() override { return start_ + shift_ + static_cast<int64_t>(real_.Seconds() - base_); }
  int64_t UtcOffsetNow() override { return offsetNow_; }
  int64_t UtcOffsetAt1970() override { return offset1970_; }
  void Shift(int64_t seconds) { shift_ += seconds; }
  void SetOffsets(int64_t now, int64_t at1970) { offsetNow_ = now; offset1970_ = at1970; }

 private:
  Clock& real_;
  int64_t start_;
  double base_;
  int64_t shift_ = 0;
  int64_t offsetNow_ = 0;
  int64_t offset1970_ = 0;
};

}  // namespace engine
