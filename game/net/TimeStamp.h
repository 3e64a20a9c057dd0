#pragma once
// The server clock: asked of the game server once per launch, then counted on by one every
// second of real time (with a second of play time each). The player cannot move it by
// changing the device's date; the offline reward measures absences on it.
//
// The value is 64-bit all the way from the answer on, so the clock runs on past 2038-01-19;
// only its low 32 bits are ever stored (by the offline reward).
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "net/WebAccess.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

enum class GetTimeStampResult { Prepare = 0, Success = 1, Fail = 2 };

class TimeStamp : public engine::Behaviour, public engine::Current<TimeStamp> {
 public:
  TimeStamp();

  // Class-wide reads of the live clock (value −1 and Prepare without one).
  static int64_t value() { return current ? current->value_ : -1; }
  static GetTimeStampResult timeStampReady() { return current ? current->ready_ : GetTimeStampResult::Prepare; }
  static bool error() { return current && current->error_; }
  // After each one-second step, with the new value; after each successful answer.
  static inline engine::Event<int64_t> timeGoOnEvent;
  static inline engine::Event<> timeStampGetEvent;

  WebAccess::Parm pram;     // the request's form, reused
  int64_t pauseTime = 0;    // the value at the last pause (in memory only)
  bool nowPause = false;
  bool nowTimeGoOn = false;  // the one-second routine runs (started at most once)
  // An answer, good or bad, has been dealt with.
  bool TimeStampProcessEnd = false;

  // A usable answer: a decimal count of seconds since 1970 (white space around it allowed),
  // at least 1. Anything else is not a time stamp.
  static std::optional<int64_t> ParseAnswer(std::string_view body);

  void Start() override;
  void OnApplicationPause(bool pause) override;
  nlohmann::json StateJson() const;

 private:
  void Answer(const WebResult& result);
  void Failed();
  engine::Routine TimeGoOn();

  int64_t value_ = -1;
  GetTimeStampResult ready_ = GetTimeStampResult::Prepare;
  bool error_ = false;
};
