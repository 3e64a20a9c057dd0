/*
 * Asks the server for the time once at Start and then counts it on locally, second by second. The
 * answer goes through ParseAnswer; a good one sets value_, starts the TimeGoOn routine and raises
 * timeStampGetEvent, a bad one ends in Failed. Both outcomes set TimeStampProcessEnd, so code
 * waiting for the request to finish is not held up by a failure. Other code reads the outcome as
 * Prepare, Success or Fail.
 */
#include "net/TimeStamp.h"

#include "engine/core/Log.h"
#include "net/WebKeys.h"
#include "startup/CoroutineUtil.h"
#include "values/GameData.h"

#include <charconv>
#include <limits>

namespace {

// Far beyond any date, and far enough below the type's limit that counting on cannot wrap.
constexpr int64_t kLatestStamp = std::numeric_limits<int64_t>::max() / 4;

const char* ReadyName(GetTimeStampResult r) {
  switch (r) {
    case GetTimeStampResult::Prepare:
      return "Prepare";
    case GetTimeStampResult::Success:
      return "Success";
    case GetTimeStampResult::Fail:
      return "Fail";
  }
  // Reached just for a value outside the enum.
  return "Prepare";
}

}  // namespace

TimeStamp::TimeStamp() : engine::Behaviour("TimeStamp") {}

// Accepts a whole number from 1 to kLatestStamp with blanks around it: " 1700000000\n" gives
// 1700000000, while "", "0", "-5" and "12a" give nothing.
std::optional<int64_t> TimeStamp::ParseAnswer(std::string_view body) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!body.empty() && space(body.front())) body.remove_prefix(1);
  while (!body.empty() && space(body.back())) body.remove_suffix(1);
  if (body.empty() || body.front() < '0' || body.front() > '9') return std::nullopt;  // no sign, no empty answer
  int64_t v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  // The end is compared because from_chars stops without an error at the first character that is
  // no digit; a number too large for the type is reported in ec.
  if (ec != std::errc() || end != body.data() + body.size() || v < 1 || v > kLatestStamp) return std::nullopt;
  return v;
}

void TimeStamp::Start() {
  engine::log::Info("start timestamp");
  pram.clear();
  pram.emplace_back(WebKeys::_timestamp, "timestamp");
  WebAccess::POST(WebKeys::TimestampURL, pram, [this](const WebResult& r) { Answer(r); }, false);
  ready_ = GetTimeStampResult::Prepare;
}

// value_ is left as it was, so ready_ has to be checked before the value is relied on.
void TimeStamp::Failed() {
  error_ = true;
  ready_ = GetTimeStampResult::Fail;
  TimeStampProcessEnd = true;
}

void TimeStamp::Answer(const WebResult& result) {
  if (result.status != WebStatus::success) return Failed();
  std::optional<int64_t> stamp = ParseAnswer(result.results);
  if (!stamp) {
    // Not a time: the offline reward must not wait for one that never comes.
    engine::log::Error("the server's time stamp is not a number of seconds: \"{0}\"", result.results.substr(0, 64));
    return Failed();
  }
  error_ = false;
  value_ = *stamp;
  // Just the first good answer starts the counting; a second routine would make the clock run at
  // double speed. A later answer corrects value_ and the running routine counts on from there.
  if (!nowTimeGoOn) {
    nowTimeGoOn = true;
    StartRoutine(TimeGoOn());
    ready_ = GetTimeStampResult::Success;
  }
  timeStampGetEvent.Raise();
  TimeStampProcessEnd = true;
  engine::log::Info("pauseTime.val {0}", pauseTime);
}

// Waits first, so the server's value stands for a full second before it grows. Listeners get the
// value already raised: after 100 they receive 101. Play time is added just when the game data
// exist.
engine::Routine TimeStamp::TimeGoOn() {
  for (;;) {
    co_await CoroutineUtil::WaitForRealSeconds(1);
    ++value_;
    if (GameData::current && GameData::current->playTime) GameData::current->AddPlayTimeSec();
    timeGoOnEvent.Raise(value_);
  }
}

void TimeStamp::OnApplicationPause(bool pause) {
  nowPause = pause;
  engine::log::Info("nowPause : {0}", pause);
  if (pause) {
    engine::log::Info("{0}", value_);
    // Keeps the clock's value at the moment of pausing; resuming leaves it unchanged.
    pauseTime = value_;
  } else {
    engine::log::Info("onpause : False");
  }
}

nlohmann::json TimeStamp::StateJson() const {
  return {{"value", value_}, {"ready", ReadyName(ready_)}, {"processEnd", TimeStampProcessEnd}, {"error", error_}, {"pauseTime", pauseTime}};
}
