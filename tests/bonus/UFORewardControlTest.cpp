// The UFO's reward panel: five-fold earnings for sixty seconds or four boxed drills, for an
// advert or 3 fairystone, and five-fold earnings that never overlap.
#include "support/GameSteps.h"

#include "text/NumberFormat.h"
#include "text/TextUnit.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::SourceTable;

using Reward = UFORewardControl::RewardType;

json Reward_(GameSteps& g) { return g.State()["ufoReward"]; }
std::string Text(const char* key) { return TextUnit::GetText(StringFileName::defaults, key); }

TEST(UFORewardControl, FiveFoldEarningsRunSixtySecondsAndMeanwhileTheUfoOffersDrills) {
  auto drills = SourceTable("drillData");
  drills[19]["boxOpenMax"] = 15;  // the row of the highest drill, level 20
  GameSteps g("ufo-five-fold", {{"drillData", drills}});
  g.SetHighestDrillLevel(20);
  g.SetFairystone(3);
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {static_cast<int>(Reward::fiveTimes)});
  g.UntilUfoFlies();
  g.Do("advance 8 10");  // wholly onto the screen, where a player can touch it
  g.Do("tap ufo/saucer");
  g.Do("advance 0.3");
  auto s = Reward_(g);
  EXPECT_EQ(s["reward"], "fiveTimes");
  EXPECT_EQ(s["title"], Text("gold5Time"));
  EXPECT_EQ(s["underImage"], "X5");
  g.Do("tap ufoPanel/box/ad");
  s = g.State();
  EXPECT_FALSE(s["ufoReward"]["open"]);
  EXPECT_TRUE(s["ufoReward"]["fiveTimes"]);
  EXPECT_TRUE(s["ufoReward"]["goldEffect"]);
  g.Do("advance 1");
  EXPECT_EQ(Reward_(g)["label"], "0:59") << "a time, not a figure beside the x5 mark";

  // Another UFO while they run: only the drills, whatever the draw says.
  g.OpenUfoReward();
  s = Reward_(g);
  EXPECT_EQ(s["reward"], "fourDrills");
  EXPECT_EQ(s["title"], Text("drill4"));
  EXPECT_EQ(s["underImage"], "X4");
  EXPECT_EQ(s["drillLevel"], "15") << "the drills' level on their picture";
  EXPECT_EQ(s["boardFull"], "") << "room on the board: no warning";
  g.Do("tap ufoPanel/box/fairystone");
  s = g.State();
  EXPECT_EQ(s["currency"]["fairystone"], 0);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Cell(s, c)["level"], 15) << "the row's upper box level";
    EXPECT_TRUE(Cell(s, c)["boxed"]);
  }
  EXPECT_EQ(s["ufoReward"]["secondsLeft"], 59) << "the drills neither restart nor extend the five-fold earnings";

  g.Do("advance 58.5");
  EXPECT_TRUE(Reward_(g)["fiveTimes"]);
  g.Do("advance 0.6");
  s = Reward_(g);
  EXPECT_FALSE(s["fiveTimes"]) << "over 60 s after the claim";
  EXPECT_EQ(s["label"], "");
  EXPECT_FALSE(s["goldEffect"]);
}

TEST(UFORewardControl, ClosingThePanelOrLackingFairystoneOrNetworkGrantsNothing) {
  GameSteps g("ufo-nothing");
  // Drills are the offered reward because a grant would then be visible at once as a level in cell
  // 0.
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {static_cast<int>(Reward::fourDrills)});
  // One fairystone short of the price of 3, so the button must leave both the purse and the board
  // as they were.
  g.SetFairystone(2);
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/fairystone");
  engine::Platform::Get().ForceNetwork(false);
  g.Do("tap ufoPanel/box/ad");
  auto s = g.State();
  EXPECT_TRUE(s["ufoReward"]["open"]) << "the panel stays";
  EXPECT_EQ(s["currency"]["fairystone"], 2);
  EXPECT_FALSE(Cell(s, 0).contains("level"));
  // The network comes back before the panel closes, so the forced state does not outlast this test
  // in the shared platform object.
  engine::Platform::Get().ForceNetwork(true);
  g.Do("tap ufoPanel/box/close");
  s = g.State();
  EXPECT_FALSE(s["ufoReward"]["open"]);
  EXPECT_FALSE(Cell(s, 0).contains("level")) << "forfeited";
  // While the panel stands there is no next showing. Closing it without a reward must still
  // schedule one.
  EXPECT_FALSE(s["ufo"]["nextShowIn"].is_null());
}

// Five-fold earnings claimed and played for a while (two level-3 drills at work).
struct FiveFold : GameSteps {
  explicit FiveFold(const std::string& name) : GameSteps(name) {
    PutWorkingDrills({3, 3});
    plain = State()["field"]["goldPerSecond"];
    SetFairystone(3);
    AnswerDraws(0, UFORewardControl::kRewardTypes, {static_cast<int>(Reward::fiveTimes)});
    OpenUfoReward();
    JustAfterClockTick();
    Do("tap ufoPanel/box/fairystone");
  }
  json plain;  // the gold per second shown without five-fold earnings
};

// Paid for, five-fold earnings go on after a restart to the end they had, with the multiplied
// gold per second, the seconds left and the shimmer on screen again, and then end on time.
TEST(UFORewardControl, FiveFoldEarningsGoOnAfterARestartToTheEndTheyHad) {
  struct Case {
    const char* what;
    std::vector<std::string> leave;
  };
  const Case cases[] = {
      {"quit", {"quit"}},
      {"pause, and the phone ends the game", {"pause", "kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FiveFold g("ufo-five-fold-restart");
    g.Do("advance 20");
    auto before = g.State();
    const int end = before["clock"]["gameTimer"].get<int>() + before["ufoReward"]["secondsLeft"].get<int>();
    const json fiveFold = before["field"]["goldPerSecond"];
    ASSERT_NE(fiveFold, g.plain);
    for (const auto& step : c.leave) g.Do(step);
    g.Do("advance 5");
    g.Do("restart");
    g.UntilStarted();
    g.Do("advance 0.5");
    auto s = g.State();
    const int left = s["ufoReward"]["secondsLeft"];
    EXPECT_TRUE(s["ufoReward"]["fiveTimes"]);
    EXPECT_NEAR(left, end - s["clock"]["gameTimer"].get<int>(), 1) << "the same end";
    EXPECT_EQ(s["ufoReward"]["label"], NumberFormat::getSecStringTimerType(left));
    EXPECT_TRUE(s["ufoReward"]["goldEffect"]);
    EXPECT_EQ(s["field"]["goldPerSecond"], fiveFold);
    g.OpenUfoReward();
    EXPECT_EQ(g.State()["ufoReward"]["reward"], "fourDrills") << "no second five-fold over the first";
    g.Do("tap ufoPanel/box/close");

    g.Do("advance " + std::to_string(left + 1));
    s = g.State();
    EXPECT_FALSE(s["ufoReward"]["fiveTimes"]);
    EXPECT_EQ(s["ufoReward"]["label"], "");
    EXPECT_FALSE(s["ufoReward"]["goldEffect"]);
    EXPECT_EQ(s["field"]["goldPerSecond"], g.plain);
  }
}

TEST(UFORewardControl, AStoredFiveFoldEndIsTrustedOnlyAsFarAsOneClaimReaches) {
  struct Case {
    const char* what;
    std::optional<int64_t> end;  // from the game clock's second at the quit; nothing: no key
    int left;                    // seconds left after the restart; 0: off
  };
  const Case cases[] = {
      {"a save from before five-fold earnings were kept", std::nullopt, 0},
      {"an end that has passed", -100, 0},
      {"an end an hour ahead", 3600, 60},
      {"an end before 1970", -int64_t{1} << 31, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSteps g("ufo-five-fold-stored");
    g.JustAfterClockTick();
    const int64_t clock = g.State()["clock"]["gameTimer"];
    if (c.end) g.WriteStoredInt("fiveTimesendTime", static_cast<int>(*c.end == (-int64_t{1} << 31) ? *c.end : clock + *c.end));
    g.Do("quit");
    g.Do("restart");
    g.UntilStarted();
    auto s = g.State()["ufoReward"];
    EXPECT_EQ(s["fiveTimes"], c.left > 0);
    if (c.left == 0) continue;
    EXPECT_NEAR(s["secondsLeft"].get<int>(), c.left, 1);
    g.Do("advance " + std::to_string(c.left + 1));
    EXPECT_FALSE(g.State()["ufoReward"]["fiveTimes"]) << "no longer than what is left";
  }
}

}  // namespace
