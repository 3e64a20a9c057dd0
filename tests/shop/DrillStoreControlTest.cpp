// The shop panel: where its list opens, the discount, and the advertised free drill.
#include "support/ProgressSteps.h"

#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"

#include <vector>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::CloseUpgrades;
using testing_support::DiscountTable;
using testing_support::OpenUpgrades;
using testing_support::TapUpgrade;
using testing_support::CloseShop;
using testing_support::GameSteps;
using testing_support::OpenShop;
using testing_support::ShopCell;
using testing_support::StripButton;

TEST(DrillStoreControl, TheListOpensNearTheHighestDrill) {
  GameSteps g("scroll");
  for (auto [m, position] : {std::pair{8, 0.f}, std::pair{20, 1920.f}}) {
    g.SetHighestDrillLevel(m);
    OpenShop(g);
    EXPECT_EQ(g.State()["shopPanel"]["scroll"], position) << "m " << m;
    CloseShop(g);
  }
}

// The discount takes nothing off a level's first purchase: the tag is on the gold cells whose
// next purchase it lowers, and on no other.
TEST(DrillStoreControl, TheDiscountTagShowsOnlyWhereTheNextPurchaseIsDiscounted) {
  GameSteps g("sale-tag", {{"reduceDrillPrice", DiscountTable({0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15})}});
  g.SetHighestDrillLevel(8);  // gold for levels 1 to 4, fairystone 5 and 6, locks 7 and 8
  g.SetGold("1000000");
  OpenUpgrades(g);
  TapUpgrade(g, "sale");
  CloseUpgrades(g);
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell1/gold");  // a first level-2 drill, at the table price
  auto s = g.State();
  ASSERT_EQ(s["shop"]["purchaseCounts"][1], 1);
  for (const auto& c : s["shopPanel"]["cells"]) {
    const int lv = c["level"];
    SCOPED_TRACE("level " + std::to_string(lv) + ", " + c["kind"].get<std::string>());
    EXPECT_EQ(c["sale"], lv == 2 ? json("15% off") : json()) << "shown exactly where it applies";
  }
  EXPECT_EQ(ShopCell(s, 2)["price"], "2585") << "2,600 at first, then 1.17 × 2,600 less 15 percent";
  CloseShop(g);
  OpenShop(g);
  EXPECT_EQ(ShopCell(g.State(), 2)["sale"], "15% off") << "and again when the list is filled anew";
  EXPECT_EQ(ShopCell(g.State(), 1)["sale"], json());
}

TEST(DrillStoreControl, TheFreeDrillTakenInTheShopWaitsInTheQueueOfAFullBoard) {
  GameSteps g("free-offer-full");
  g.SetHighestDrillLevel(8);
  // Four drills fill every cell this player has, so the free one can only go to the queue.
  g.PutDrills({1, 1, 1, 1});
  (*DrillStoreData::current).FreeDrillTimeStamp->val(GameSteps::StampBeforeNextTick(30));
  g.Tick();
  OpenShop(g);
  g.ScrollShopTo(600);  // level 4 into view
  g.Do("frames 1");
  ASSERT_EQ(ShopCell(g.State(), 4)["kind"], "adFree");
  g.Do("tap shopPanel/box/list/content/cell3/ad");
  auto s = g.State();
  // Queueing counts as taking the drill: the offer ends at once, though nothing has reached a cell
  // yet, and the badge, the shop cell and the strip button must all drop it together.
  EXPECT_EQ(s["board"]["queue"], json::array({4}));
  EXPECT_EQ(s["shop"]["freeDrillLv"], -1);
  EXPECT_FALSE(s["shopPanel"]["badge"]);
  EXPECT_EQ(ShopCell(s, 4)["kind"], "gold") << "the cell sells for gold again";
  EXPECT_FALSE(StripButton(s, 4)["free"]);
}

}  // namespace
