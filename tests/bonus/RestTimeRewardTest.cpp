// The offline reward, played headless: a player quits, time passes on the stand-in server, and
// the next launch offers gold for the time away, measured on the server's clock.
#include "support/GameSteps.h"

#include "text/NumberFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;
using testing_support::SourceTable;

BigInt Earning(int lv) { return *BigInt::Parse(SourceTable("drillData")[static_cast<size_t>(lv - 1)]["earning"].get<std::string>()); }

// A level-3 player with two level-3 drills at work in the first stage (multiplier 1): the
// display shows 2 × 52 gold per second.
struct Away : GameSteps {
  explicit Away(const std::string& name, int level = 3, const std::vector<std::string>& settings = {}) : GameSteps(name, {}, settings) {
    SetLastingLevel(level);
    PutWorkingDrills({3, 3});
  }
  static BigInt PerSecond() { return Earning(3) * BigInt(2); }
  nlohmann::json Rest() { return State()["restTime"]; }
  BigInt Reward() { return *BigInt::Parse(Rest()["reward"].get<std::string>()); }
};

TEST(RestTimeReward, TimePassingWhileTheGameIsClosedIsPaidAtHalfTheShownEarningPerSecond) {
  Away g("rest-hour");
  EXPECT_FALSE(g.Rest()["open"]) << "the first launch offers nothing";
  g.Do("quit");
  g.Do("advance 3600");  // the game is closed; the server's clock runs on
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
  auto rest = g.Rest();
  ASSERT_TRUE(rest["open"]);
  // The absence runs from the quit to the next launch's answer, which comes after the loading.
  int64_t away = rest["away"];
  EXPECT_GE(away, 3600);
  EXPECT_LE(away, 3603);
  EXPECT_EQ(g.Reward(), Away::PerSecond() * BigInt(static_cast<int64_t>(static_cast<float>(away) * 0.5f)));
}

// An hour on the server between two launches pays the earning per second × 1,800.
TEST(RestTimeReward, TheBackKeyCollectPaysOnceTheAdvertAndThreeFairystonePayThreeTimes) {
  struct Case {
    const char* claim;
    int fairystone;
    int times;
    int fairystoneAfter;
  };
  const Case cases[] = {
      {"key back", 5, 1, 5},
      {"tap restTime/box/collect", 5, 1, 5},
      {"tap restTime/box/ad", 5, 3, 5},
      {"tap restTime/box/fairystone", 3, 3, 0},
      {"tap restTime/box/fairystone", 2, 0, 2},  // too few: nothing happens, the panel stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.claim) + " with " + std::to_string(c.fairystone) + " fairystone");
    Away g("rest-claim");
    g.QuitAndComeBackAfter(3600);
    ASSERT_TRUE(g.Rest()["open"]);
    const BigInt reward = g.Reward();
    EXPECT_EQ(reward, Away::PerSecond() * BigInt(1800));
    EXPECT_EQ(g.Rest()["multiplied"], NumberFormat::ToMString((reward * BigInt(3)).ToString())) << "the label shows what the claim pays";
    g.SetFairystone(c.fairystone);
    g.SetTimeScale(0);  // the drills stop earning while the claim is counted
    const BigInt before = g.GoldValue();
    g.Do(c.claim);
    g.Do("frames 2");
    EXPECT_EQ(g.GoldValue() - before, reward * BigInt(c.times));
    EXPECT_EQ(g.State()["currency"]["fairystone"], c.fairystoneAfter);
    EXPECT_EQ(g.Rest()["open"], c.times == 0);
    g.SetTimeScale(1);
    if (c.times == 0) {
      g.Do("key back");
      g.Do("advance 0.5");
      EXPECT_FALSE(g.Rest()["open"]);
      EXPECT_GE(g.GoldValue() - before, reward) << "closing it afterwards pays the plain reward";
    }
  }
}

TEST(RestTimeReward, WhatIsOfferedForAnAbsenceAtALevel) {
  struct Case {
    const char* what;
    int level;
    int64_t away;
    int upgrade;  // the rest-time upgrade's level: 0 caps at 7,200 s, 1 at 10,800 s
    int64_t counted;  // 0: nothing offered
    bool repaired = false;  // the stored pause time was held to the server's now
  };
  const Case cases[] = {
      {"a level-2 player", 2, 3600, 0, 0},
      {"exactly a minute", 3, 60, 0, 0},
      {"a server clock a little behind the quit", 3, -30, 0, 0},
      {"a stored pause time hours after the server's now", 3, -7200, 0, 0, true},
      {"a minute and a second", 3, 61, 0, 61},
      {"a day, under the first cap", 3, 86400, 0, 7200},
      {"a day, under an upgraded cap", 3, 86400, 1, 10800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Away g("rest-cases", c.level);
    if (c.upgrade) g.SetRestTimeLevel(c.upgrade);
    g.QuitAndComeBackAfter(c.away);
    auto rest = g.Rest();
    if (c.counted == 0) {
      EXPECT_FALSE(rest["open"]);
      EXPECT_EQ(rest["offers"], 0);
      int64_t now = g.State()["timeStamp"]["value"];
      EXPECT_EQ(rest["pauseTime"] == now - 1 || rest["pauseTime"] == now, c.repaired) << rest.dump();
      continue;
    }
    ASSERT_TRUE(rest["open"]);
    EXPECT_EQ(rest["counted"], c.counted);
    EXPECT_EQ(g.Reward(), Away::PerSecond() * BigInt(c.counted / 2));
    EXPECT_EQ(rest["awayText"], "You were away for " + NumberFormat::secToStringLong(c.away) + ".");
    if (c.counted < c.away) {
      EXPECT_EQ(rest["capText"], "Earnings are counted for up to " + NumberFormat::secToStringLong(c.counted) + ".");
    } else {
      EXPECT_FALSE(rest.contains("capText")) << "no cap notice when the cap did not cut the time";
    }
  }
}

TEST(RestTimeReward, ChangingTheDeviceDateMovesNothing) {
  Away g("rest-device-date");
  int64_t atQuit = g.State()["timeStamp"]["value"];
  g.Do("quit");
  g.host().deviceClock().Shift(86400);  // the player sets the device a day ahead
  g.Do("server freeze " + std::to_string(atQuit + 120));
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
  EXPECT_EQ(g.Rest()["counted"], 120);
  EXPECT_EQ(g.Reward(), Away::PerSecond() * BigInt(60));
}

TEST(RestTimeReward, AnAbsenceAcrossTheEndOfSigned32BitTimeIsMeasuredRight) {
  Away g("rest-2038");
  const int64_t lastSigned = 2147483647;
  // A launch whose server time is just before the limit (it pays the capped reward for the
  // long way there, which is closed).
  g.Do("server freeze " + std::to_string(lastSigned - 100));
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
  g.Do("key back");
  EXPECT_EQ(g.State()["timeStamp"]["value"], lastSigned - 100);
  g.QuitAndComeBackAfter(3600);
  EXPECT_GT(g.State()["timeStamp"]["value"].get<int64_t>(), lastSigned);
  EXPECT_EQ(g.Rest()["counted"], 3600);
  EXPECT_EQ(g.Reward(), Away::PerSecond() * BigInt(1800));
}

TEST(RestTimeReward, ALaunchWithoutServerTimeLeavesTheFullCapForTheNext) {
  // The next launch's server time before and after the end of signed 32-bit time.
  for (const char* next : {"", "server freeze 2147490000"}) {
    SCOPED_TRACE(next);
    Away g("rest-no-server", 3, {"Headless.networkWait=0.05"});
    g.Do("server stall");
    g.Do("quit");
    g.Do("restart");
    g.UntilStarted();
    g.Do("advance 6");  // the time stamp times out
    EXPECT_EQ(g.State()["timeStamp"]["ready"], "Fail");
    EXPECT_EQ(g.State()["timeStamp"]["value"], -1);
    g.Do("key back");  // the server-error pop-up
    g.Do("quit");      // leaves without a server time: the pause time stored is -1
    g.Do("server up");
    if (*next) g.Do(next);
    g.Do("restart");
    g.UntilStarted();
    g.Do("advance 0.5");
    auto rest = g.Rest();
    ASSERT_TRUE(rest["open"]);
    EXPECT_EQ(rest["counted"], 7200);
    EXPECT_FALSE(rest.contains("awayText")) << "how long is not known";
    EXPECT_EQ(g.Reward(), Away::PerSecond() * BigInt(3600));
  }
}

TEST(RestTimeReward, AResumeAfterAPauseOffersNothing) {
  Away g("rest-resume");
  g.Do("pause");
  g.Do("advance 3600");
  g.Do("resume");
  g.Do("advance 0.5");
  EXPECT_FALSE(g.Rest()["open"]) << "the server clock stands still in the background";
}

}  // namespace
