// A working drill's earning routine: gold to the purse and to the stage, every tick.
#include "support/GameSteps.h"

#include "bonus/UFORewardControl.h"
#include "text/NumberFormat.h"

namespace {

using testing_support::GameSteps;
using testing_support::SourceTable;

TEST(DrillControl, ADrillEarnsTwiceItsTableEarningTimesTheStageMultiplier) {
  auto drills = SourceTable("drillData");
  drills[0]["earning"] = "50";
  auto stages = SourceTable("stageData");
  stages[0]["earingUp"] = 50;
  stages[0]["goldReserve"] = "1000";
  GameSteps g("earning", {{"drillData", drills}, {"stageData", stages}});
  g.PutDrills({1});
  g.Do("drag board/cell0 field");
  auto s = g.State();
  EXPECT_EQ(s["field"]["goldPerSecond"], "150/sec") << "what the drill really pays";
  BigInt gold = g.GoldValue();
  g.Do("advance 3");
  s = g.State();
  EXPECT_EQ(g.GoldValue() - gold, BigInt(450));
  EXPECT_EQ(s["stage"]["dug"], "450");
  g.Do("advance 4");  // 1050 dug passes the reserve of 1000 on the seventh tick
  s = g.State();
  EXPECT_EQ(s["stage"]["stage"], 2);
  EXPECT_EQ(s["stage"]["dug"], "0") << "nothing dug beyond the reserve carries over";
}

TEST(DrillControl, TheEarningLabelShowsWhatTheDrillsPayInEveryBonusStateAndTheRulesFigureStays) {
  struct Case {
    bool fast, five;
    const char* label;       // 2 × 50 × 1.5 a tick, ticks per second, five-fold
    const char* rulesFigure; // E × m (× 2, 5 or 10): what the offline reward and background read
  };
  const Case cases[] = {
      {false, false, "150/sec", "75"},
      {true, false, "300/sec", "150"},
      {false, true, "750/sec", "375"},
      {true, true, "1.500K/sec", "750"},
  };
  auto drills = SourceTable("drillData");
  drills[0]["earning"] = "50";
  auto stages = SourceTable("stageData");
  stages[0]["earingUp"] = 50;
  GameSteps g("earning-label", {{"drillData", drills}, {"stageData", stages}});
  g.PutDrills({1});
  g.Do("drag board/cell0 field");
  for (const Case& c : cases) {
    g.SetBonuses(c.fast, c.five);
    auto s = g.State();
    EXPECT_EQ(s["field"]["goldPerSecond"], c.label) << c.fast << c.five;
    EXPECT_EQ(s["field"]["earnPerSec"], c.rulesFigure) << c.fast << c.five;
    BigInt gold = g.GoldValue();
    g.Do("advance 2");
    std::string paid = NumberFormat::ToMString(((g.GoldValue() - gold) / BigInt(2)).ToString()) + "/sec";
    EXPECT_EQ(paid, c.label) << "the label matches what arrives";
  }
  g.SetBonuses(false, false);
}

TEST(DrillControl, TheBonusesGrantedThroughTheirPanelsMultiplyTheGoldAndRefreshTheLabel) {
  GameSteps g("bonus-earnings", {}, {"Ads.minInterval=0"});  // two adverts in a row
  g.PutDrills({1});  // table earning 10, stage multiplier 1
  g.Do("drag board/cell0 field");
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {0});  // the UFO offers five-fold earnings
  // Gold in ten seconds and the label (what arrives a second), once a bonus has reached the
  // next tick.
  auto measure = [&g](const char* what, int gold, const char* label) {
    SCOPED_TRACE(what);
    g.Do("advance 1.1");
    BigInt before = g.GoldValue();
    g.Do("advance 10");
    EXPECT_EQ(g.GoldValue() - before, BigInt(gold));
    EXPECT_EQ(g.State()["field"]["goldPerSecond"], label);
  };
  measure("no bonus", 200, "20/sec");
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/ad");
  measure("five-fold", 1000, "100/sec");
  g.Do("tap bottombar/speed");
  g.Do("advance 0.3");
  g.Do("tap doubleSpeedPanel/box/ad");
  g.Do("tap doubleSpeedPanel/box/close");
  measure("both", 2000, "200/sec");
  g.Do("advance 40");  // the five-fold earnings end
  measure("double speed: twice as many ticks", 400, "40/sec");
}

}  // namespace
