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

// A level-3 player with two level-3 drills at work in the first stage (multiplier 1): each
// pays 2 × 52 gold a second, and the display shows the 4 × 52 of the two. The offline reward
// pays half of that figure for half of the seconds away.
struct Away : GameSteps {
  explicit Away(const std::string& name, int level = 3, const std::vector<std::string>& settings = {}) : GameSteps(name, {}, settings) {
    SetLastingLevel(level);
    PutWorkingDrills({3, 3});
  }
  static BigInt Shown() { return Earning(3) * BigInt(4); }
  static BigInt HalfShown() { return Shown() / BigInt(2); }
  nlohmann::json Rest() { return State()["restTime"]; }
  BigInt Reward() { return *BigInt::Parse(Rest()["reward"].get<std::string>()); }
  // A launch: plays until the offline reward has looked at the time away (once the working
  // drills are back, their starts staggered).
  void Relaunch() {
    Do("restart");
    UntilStarted();
    for (int i = 0; i < 30 && Rest()["waiting"]; ++i) Do("advance 0.1");
    ASSERT_FALSE(Rest()["waiting"]);
  }
};

TEST(RestTimeReward, TimePassingWhileTheGameIsClosedIsPaidAtAQuarterOfTheShownEarningPerSecond) {
  Away g("rest-hour");
  EXPECT_FALSE(g.Rest()["open"]) << "the first launch offers nothing";
  EXPECT_EQ(g.State()["field"]["goldPerSecond"], NumberFormat::ToMString(Away::Shown().ToString()) + "/sec");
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
  EXPECT_EQ(g.Reward(), Away::HalfShown() * BigInt(static_cast<int64_t>(static_cast<float>(away) * 0.5f)));
  if (away % 2 == 0) EXPECT_EQ(g.Reward() * BigInt(4), Away::Shown() * BigInt(away)) << "a quarter of the shown figure a second";
}

// An hour on the server between two launches pays half the shown earning per second × 1,800.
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
    EXPECT_EQ(reward, Away::HalfShown() * BigInt(1800));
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
    EXPECT_EQ(g.Reward(), Away::HalfShown() * BigInt(c.counted / 2));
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
  EXPECT_EQ(g.Reward(), Away::HalfShown() * BigInt(60));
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
  EXPECT_EQ(g.Reward(), Away::HalfShown() * BigInt(1800));
}

// The server's clock as the game reads it, and the time that launch got when it started.
int64_t Stamp(GameSteps& g) { return g.State()["timeStamp"]["value"]; }

// A launch that never hears the server: it starts, the request fails, the player closes the
// server-error pop-up and plays a few seconds; then it ends by `leaving` ("quit", or "pause"
// and the phone ends the paused game). Gives the leaving time stored when it started.
nlohmann::json LaunchWithoutServer(Away& g, const std::string& leaving) {
  g.Do("restart");
  g.UntilStarted();
  const nlohmann::json stored = g.State()["restTime"]["pauseTime"];
  for (int i = 0; i < 60 && g.State()["timeStamp"]["ready"] != "Fail"; ++i) g.Do("advance 0.1");
  EXPECT_EQ(g.State()["timeStamp"]["ready"], "Fail");
  g.Do("key back");  // the server-error pop-up
  g.Do("advance 2");
  if (leaving == "pause") {
    g.Do("pause");
    g.Do("kill");
  } else {
    g.Do(leaving);
  }
  return stored;
}

TEST(RestTimeReward, LaunchesWithoutTheServerKeepTheLastLeavingTimeTheServerGave) {
  struct Case {
    const char* what;
    int64_t closedAfter;  // seconds closed after the launches without a server
  };
  const Case cases[] = {
      {"three short launches, then back at once: seconds away, nothing offered", 0},
      {"three short launches, then an hour closed", 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Away g("rest-no-server", 3, {"Headless.networkWait=0.05"});
    const int64_t left = Stamp(g);
    g.Do("quit");
    g.Do("server down");
    for (const char* leaving : {"quit", "pause", "quit"}) EXPECT_EQ(LaunchWithoutServer(g, leaving), left) << "before a launch left by " << leaving;
    g.Do("server up");
    g.Do("advance " + std::to_string(c.closedAfter));
    g.Relaunch();
    auto rest = g.Rest();
    // Measured from the last leaving the server gave: the whole time since, launches included.
    ASSERT_TRUE(rest.contains("away")) << rest.dump();
    EXPECT_NEAR(rest["away"].get<int64_t>(), Stamp(g) - left, 1);
    EXPECT_LT(rest["counted"].get<int64_t>(), 7200) << "never the full cap";
    if (c.closedAfter == 0) {
      EXPECT_FALSE(rest["open"]);
      EXPECT_EQ(rest["offers"], 0);
      continue;
    }
    ASSERT_TRUE(rest["open"]);
    const int64_t away = rest["away"];
    EXPECT_GE(away, 3600);
    EXPECT_EQ(rest["awayText"], "You were away for " + NumberFormat::secToStringLong(away) + ".");
    EXPECT_EQ(g.Reward(), Away::HalfShown() * BigInt(static_cast<int64_t>(static_cast<float>(away) * 0.5f)));
  }
}

TEST(RestTimeReward, ALeavingAnOlderBuildStoredWithoutServerTimePaysNothingAndTheNextCounts) {
  Away g("rest-old-unknown", 3, {"Headless.networkWait=0.05"});
  g.Do("quit");
  g.Do("server down");
  g.Do("restart");
  g.UntilStarted();
  g.WriteStoredInt("restTimepauseTime", -1);  // what an older build stored for a launch like this
  g.Do("quit");
  g.Do("server up");
  g.Do("advance 3600");
  g.Relaunch();
  auto rest = g.Rest();
  EXPECT_FALSE(rest["open"]) << "how long the player was away is not known";
  EXPECT_EQ(rest["offers"], 0);
  g.QuitAndComeBackAfter(3600);
  EXPECT_EQ(g.Rest()["counted"], 3600) << "the leaving of the launch that knew the time counts";
}

TEST(RestTimeReward, APausedGameEndedWithoutAQuitMeasuresTheAbsenceFromThePause) {
  Away g("rest-killed");
  g.Do("advance 20");
  const int64_t atPause = Stamp(g);
  g.Do("pause");
  g.Do("kill");  // the phone ends the paused game: no quit
  g.Do("server freeze " + std::to_string(atPause + 3600));
  g.Relaunch();
  auto rest = g.Rest();
  ASSERT_TRUE(rest["open"]);
  EXPECT_EQ(rest["away"], 3600);
  EXPECT_EQ(g.Reward(), Away::HalfShown() * BigInt(1800));
}

// However the game goes away while the panel is open, the offer is paid, and only once: the
// gold after the next launch holds what was owed, as the top bar shows.
TEST(RestTimeReward, AnOfferOpenWhenTheGameGoesAwayIsPaidOnceWhateverFollows) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // with the panel open; the last one ends the game
    int times;                        // rewards paid in all
    int fairystoneAfter;
  };
  const std::vector<std::string> away = {"pause", "advance 30", "resume", "advance 0.5"};
  auto then = [&away](std::vector<std::string> more) {
    std::vector<std::string> all = away;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"quit", {"quit"}, 1, 5},
      {"pause, and the phone ends the game", {"pause", "kill"}, 1, 5},
      {"pause twice, and the phone ends the game", then({"pause", "kill"}), 1, 5},
      {"back from a pause, the back key, quit", then({"key back", "quit"}), 1, 5},
      {"back from a pause, the advert, quit", then({"tap restTime/box/ad", "quit"}), 3, 5},
      {"back from a pause, 3 fairystone, quit", then({"tap restTime/box/fairystone", "quit"}), 3, 2},
      {"back from a pause, quit", then({"quit"}), 1, 5},
      {"the back key, then quit", {"key back", "quit"}, 1, 5},
      {"the back key, then the game dies without a pause after a periodic save", {"key back", "advance 11", "kill"}, 1, 5},
      {"the advert, then pause, and the phone ends the game", {"tap restTime/box/ad", "pause", "kill"}, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Away g("rest-leave-open");
    g.QuitAndComeBackAfter(3600);
    ASSERT_TRUE(g.Rest()["open"]);
    const BigInt reward = g.Reward();
    g.SetFairystone(5);
    const BigInt before = g.GoldValue();
    for (const auto& step : c.steps) g.Do(step);
    g.Relaunch();  // the server's clock still stands: no new absence to pay
    auto s = g.State();
    EXPECT_FALSE(s["restTime"]["open"]);
    EXPECT_EQ(s["restTime"]["offers"], 0);
    const BigInt extra = g.GoldValue() - before - reward * BigInt(c.times);
    EXPECT_TRUE(extra >= BigInt(0)) << "what was owed is there, short by " << (-extra).ToString();
    EXPECT_TRUE(extra < Away::HalfShown() * BigInt(60)) << "no more than the drills dug meanwhile, not " << extra.ToString();
    EXPECT_EQ(s["currency"]["fairystone"], c.fairystoneAfter);
    EXPECT_EQ(g.ShownGold(), NumberFormat::ToMString(g.Gold()));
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
