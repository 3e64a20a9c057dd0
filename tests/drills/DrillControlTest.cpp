// A working drill's earning routine: gold to the purse and to the stage, every tick.
#include "support/GameSteps.h"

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
  EXPECT_EQ(s["field"]["goldPerSecond"], "75/sec");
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

}  // namespace
