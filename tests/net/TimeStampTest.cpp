// The server clock: one answer per launch, counted on every real second; an answer that is
// not a time ends the process as a failure, and times past 2038 are times like any other.
#include "support/GameSteps.h"
#include "support/WebFixture.h"

#include "net/TimeStamp.h"
#include "values/GameData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;
using testing_support::Web;

// White space around the digits is accepted, but a sign, a decimal point or a trailing letter is
// not, and neither is zero. The last case has twenty digits, more than int64_t can hold, and must
// be refused rather than wrapped or clamped.
TEST(TimeStamp, OnlyADecimalCountOfSecondsIsATime) {
  struct Case {
    const char* body;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"1700000000", 1700000000},
      {" 1700000000\r\n", 1700000000},
      {"2147483748", 2147483748},  // after 2038-01-19
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"17000x", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"0", std::nullopt},
      {"1.5", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeStamp::ParseAnswer(c.body), c.value) << '"' << c.body << '"';
}

struct Clock : Web {
  TimeStamp* stamp = nullptr;
  std::vector<int64_t> ticks;
  int got = 0;
  // Declared last, so it is destroyed before ticks and got, which its handlers write to.
  engine::Subscriptions subs;
  explicit Clock(void (*setup)(Clock&) = nullptr) {
    // The order matters: the server is put in its state and the handlers are subscribed before the
    // TimeStamp node is added, so neither the request nor its events can come too early. A setup
    // function must not touch stamp, which is still null here.
    if (setup) setup(*this);
    subs.push_back(TimeStamp::timeGoOnEvent.Subscribe([this](int64_t v) { ticks.push_back(v); }));
    subs.push_back(TimeStamp::timeStampGetEvent.Subscribe([this] { ++got; }));
    stamp = ui.t.root->Add<TimeStamp>();
    Until([this] { return stamp->TimeStampProcessEnd; });
  }
};

TEST(TimeStamp, TheAnswerSetsTheClockOrEndsTheProcessAsAFailure) {
  struct Case {
    const char* what;
    void (*setup)(Clock&);
    GetTimeStampResult ready;
    int64_t value;
  };
  const Case cases[] = {
      {"an answer", [](Clock& c) { c.server.SetNow(1'700'000'000); }, GetTimeStampResult::Success, 1'700'000'000},
      {"an answer after 2038", [](Clock& c) { c.server.SetNow(2'147'483'748); }, GetTimeStampResult::Success, 2'147'483'748},
      {"an answer that is not a number", [](Clock& c) { c.server.SetMode(LocalGameServer::Mode::garbage); }, GetTimeStampResult::Fail, -1},
      {"no server", [](Clock& c) { c.server.SetMode(LocalGameServer::Mode::down); }, GetTimeStampResult::Fail, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clock k(c.setup);
    EXPECT_TRUE(k.stamp->TimeStampProcessEnd);
    EXPECT_EQ(TimeStamp::timeStampReady(), c.ready);
    EXPECT_EQ(TimeStamp::error(), c.ready == GetTimeStampResult::Fail);
    EXPECT_EQ(TimeStamp::value(), c.value);
    EXPECT_EQ(k.got, c.ready == GetTimeStampResult::Success ? 1 : 0);
    // Three seconds of real time, with game time stopped: the clock runs only after an answer.
    engine::Time::setTimeScale(0);
    // The condition is never true, so all 30 rounds of 0.1 s run. The clock should then have moved
    // on by three and announced each new value once.
    k.Until([] { return false; }, 30, 0.1, 0);
    if (c.ready == GetTimeStampResult::Success) {
      EXPECT_EQ(TimeStamp::value(), c.value + 3);
      EXPECT_EQ(k.ticks, (std::vector<int64_t>{c.value + 1, c.value + 2, c.value + 3}));
    } else {
      EXPECT_EQ(TimeStamp::value(), -1);
      EXPECT_TRUE(k.ticks.empty());
    }
  }
}

TEST(TimeStamp, APauseRecordsTheClockAndAResumeAsksNothing) {
  Clock k([](Clock& c) { c.server.SetNow(1'700'000'000); });
  k.ui.t.app.Pause();
  EXPECT_TRUE(k.stamp->nowPause);
  EXPECT_EQ(k.stamp->pauseTime, 1'700'000'000);
  // Ten minutes pass during the pause, but the clock does not catch up on them: after the resume
  // it stands one second further, not 600.
  k.ui.t.clock.Advance(600);
  k.ui.t.app.Resume();
  k.Frame(1.0 / 60, 0);
  EXPECT_FALSE(k.stamp->nowPause);
  EXPECT_EQ(TimeStamp::value(), 1'700'000'001) << "the pending second completes at once; the server is not asked again";
  // The one request is the one made at launch.
  EXPECT_EQ(k.server.requests().size(), 1u);
}

TEST(TimeStamp, EverySecondOfTheServerClockIsASecondOfPlayTime) {
  GameSteps g("timestamp-playtime");
  // Play time may already have been counted during the start, so the test checks the gain over
  // three seconds, not the total.
  int before = GameData::current->playTime->val();
  g.Do("advance 3");
  EXPECT_EQ(GameData::current->playTime->val(), before + 3);
}

}  // namespace
