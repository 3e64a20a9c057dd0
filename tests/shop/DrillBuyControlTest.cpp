// The quick-buy strip: its levels grow with the highest drill and never shrink, and its
// prices follow the discount at once.
#include "support/ProgressSteps.h"

#include "shop/DrillBuyControl.h"

#include <vector>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::DiscountTable;
using testing_support::OpenUpgrades;
using testing_support::TapUpgrade;
using testing_support::CloseShop;
using testing_support::GameSteps;
using testing_support::PurchaseCount;
using testing_support::SourceTable;
using testing_support::StripButton;
using testing_support::StripLevels;

TEST(DrillBuyControl, TheStripGrowsButNeverShrinks) {
  // Rows 10 and 13 with unusual lower box levels, so that the wanted range shrinks and jumps.
  json drills = SourceTable("drillData");
  drills[9]["boxOpenMin"] = 5;
  drills[12]["boxOpenMin"] = 3;
  GameSteps g("strip", {{"drillData", drills}});
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{1})) << "an empty range still gives one button";
  EXPECT_FALSE(g.State()["quickBuy"]["topArrow"]);
  EXPECT_FALSE(g.State()["quickBuy"]["bottomArrow"]);
  g.SetHighestDrillLevel(6);
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{1, 2}));
  g.SetHighestDrillLevel(9);
  auto s = g.State();
  EXPECT_EQ(StripLevels(s), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(s["quickBuy"]["snapping"]);
  EXPECT_EQ(s["quickBuy"]["shown"], 5);
  EXPECT_FALSE(s["quickBuy"]["topArrow"]) << "at the top: nothing above";
  EXPECT_TRUE(s["quickBuy"]["bottomArrow"]);
  g.SetHighestDrillLevel(10);  // wants 5 … 6: the list keeps its three buttons, the surplus shows the next level
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{5, 6, 7}));
  g.SetHighestDrillLevel(13);  // wants 3 … 9: four more at once
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));

  // The arrows page through it.
  g.Do("tap bottombar/buyDown");
  g.Do("advance 0.3");
  s = g.State();
  EXPECT_EQ(s["quickBuy"]["shown"], 8);
  EXPECT_TRUE(s["quickBuy"]["topArrow"]);
  g.Do("tap bottombar/buyUp");
  g.Do("advance 0.3");
  EXPECT_EQ(g.State()["quickBuy"]["shown"], 9);
}

TEST(DrillBuyControl, TheStripShowsANewDiscountAtOnceAndTheCountsAreSaved) {
  GameSteps g("discount", {{"reduceDrillPrice", DiscountTable({0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10})}});
  g.Do("tap bottombar/buy");
  ASSERT_EQ(StripButton(g.State(), 1)["price"], "1170");
  OpenUpgrades(g);
  TapUpgrade(g, "sale");
  EXPECT_EQ(StripButton(g.State(), 1)["price"], "1053") << "under the open upgrade view";
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  EXPECT_EQ(PurchaseCount(g.State(), 1), 1) << "counts are saved";
  EXPECT_EQ(StripButton(g.State(), 1)["price"], "1053");
}

}  // namespace
