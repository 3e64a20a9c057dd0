// Properties of the shipped balance that the game's flow depends on.
#include "TableFixture.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "balance/TableRows.h"

namespace {

using TableDesign = TableFixture;

TEST_F(TableDesign, TheTutorialCanBuyTwoDrillsAndMergeThemIntoANewHighest) {
  DrillStaticData drills;
  drills.MakeData();
  const BigInt price = drills.GetDrillData(1).GetPurchasePrice();
  // Before its first purchase the player's highest drill is level 1, whose quick-buy strip
  // holds the level of boxOpenMin only: it must be level 1.
  EXPECT_EQ(drills.GetDrillData(1).boxMin, 1);
  EXPECT_LE(FormulaData::GetDrillPrice(price, 0, 0) + FormulaData::GetDrillPrice(price, 1, 0), BigInt(FormulaData::StartGold));
}

TEST_F(TableDesign, UpgradesGetBetterAtEveryStepAndTheRestCapGrowsFromTwoToTwelveHours) {
  const auto sale = TableRows::DrillPrices();
  const auto rest = TableRows::RestTimes();
  ASSERT_EQ(sale.size(), 11u);
  ASSERT_EQ(rest.size(), 11u);
  EXPECT_EQ(sale[0].salePercent, 0);
  EXPECT_EQ(rest.front().maxRestTime, 2 * 3600);
  EXPECT_EQ(rest.back().maxRestTime, 12 * 3600);
  for (size_t k = 1; k < 11; ++k) {
    EXPECT_GT(sale[k].salePercent, sale[k - 1].salePercent) << k;
    EXPECT_GT(rest[k].maxRestTime, rest[k - 1].maxRestTime) << k;
  }
}

TEST_F(TableDesign, LevelRowsCoverEveryUnlockAndExperienceFitsItsHolder) {
  LvStaticData levels;
  levels.MakeData();
  // Cells and working slots unlock up to level 10.
  EXPECT_GE(levels.dataLists.size(), 10u);
  // Experience is a 32-bit holder: leave room for years of merges beyond the last level.
  EXPECT_LT(levels.ExpLv.back(), 1 << 30);
}

}  // namespace
