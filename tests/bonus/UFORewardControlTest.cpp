// The UFO's reward panel: five-fold earnings for sixty seconds or four boxed drills, for an
// advert or 3 fairystone, and five-fold earnings that never overlap.
#include "support/GameSteps.h"

#include "text/TextUnit.h"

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
  EXPECT_EQ(Reward_(g)["label"], "59");

  // Another UFO while they run: only the drills, whatever the draw says.
  g.OpenUfoReward();
  s = Reward_(g);
  EXPECT_EQ(s["reward"], "fourDrills");
  EXPECT_EQ(s["title"], Text("drill4"));
  EXPECT_EQ(s["underImage"], "X4");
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
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {static_cast<int>(Reward::fourDrills)});
  g.SetFairystone(2);
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/fairystone");
  engine::Platform::Get().ForceNetwork(false);
  g.Do("tap ufoPanel/box/ad");
  auto s = g.State();
  EXPECT_TRUE(s["ufoReward"]["open"]) << "the panel stays";
  EXPECT_EQ(s["currency"]["fairystone"], 2);
  EXPECT_FALSE(Cell(s, 0).contains("level"));
  engine::Platform::Get().ForceNetwork(true);
  g.Do("tap ufoPanel/box/close");
  s = g.State();
  EXPECT_FALSE(s["ufoReward"]["open"]);
  EXPECT_FALSE(Cell(s, 0).contains("level")) << "forfeited";
  EXPECT_FALSE(s["ufo"]["nextShowIn"].is_null());
}

}  // namespace
