// The hooks by which a lower folder asks a higher one belong to the game that wired them: a
// test that answers them for its own game leaves nothing behind for the next game, or for a
// component built alone, in the same process.
#include "support/GameSteps.h"

#include "bonus/MilestoneGate.h"

namespace {

using testing_support::GameSteps;

TEST(GameWiring, TwoGamesInOneProcessDoNotSeeEachOthersHooks) {
  {
    GameSteps first("hooks-first");
    first.AnswerEveryHook();
    first.PutWorkingDrills({1});  // table earning 10, stage multiplier 1
    ASSERT_EQ(first.State()["field"]["earnPerSec"], "100") << "both bonuses answered on";
    ASSERT_EQ(DrillStoreData::DrillSalePercent(), 50);
    ASSERT_FALSE(MilestoneGate::Open());
  }

  // Between the games nothing answers: what a unit test builds alone hears no hook of the
  // game before.
  EXPECT_EQ(DrillStoreData::DrillSalePercent(), 0);
  EXPECT_TRUE(MilestoneGate::Open());
  {
    DrillContainer field;
    EXPECT_FALSE(field.DoubleSpeed());
    EXPECT_FALSE(field.FiveTimes());
    FreeDrillControl freeBoxes;
    EXPECT_FALSE(freeBoxes.HoldSource);
    UFOControl ufo;
    EXPECT_FALSE(ufo.HoldSource);
  }

  // The second game answers with its own wiring: no bonus, no discount, nothing held back.
  GameSteps second("hooks-second");
  second.PutWorkingDrills({1});
  EXPECT_EQ(second.State()["field"]["earnPerSec"], "10");
  second.SetGold("20000");
  second.Do("tap bottombar/buy");
  second.Do("tap bottombar/buy");
  EXPECT_EQ(second.Gold(), "17830") << "1,000 and then 1,170: full prices";
  EXPECT_TRUE(MilestoneGate::Open());
}

}  // namespace
