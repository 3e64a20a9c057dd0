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

TEST(DrillStoreControl, TheListOpensNearTheHighestDrillAndShowsTheDiscount) {
  // The first entry applies before any upgrade and the second after one, so a single tap on the
  // sale upgrade takes the discount from 0 to 15 percent.
  GameSteps g("scroll", {{"reduceDrillPrice", DiscountTable({0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15})}});
  for (auto [m, position] : {std::pair{8, 0.f}, std::pair{20, 1920.f}}) {
    g.SetHighestDrillLevel(m);
    OpenShop(g);
    EXPECT_EQ(g.State()["shopPanel"]["scroll"], position) << "m " << m;
    // The position is checked as the list opens, so the shop must close before the next level is
    // tried.
    CloseShop(g);
  }
  OpenUpgrades(g);
  TapUpgrade(g, "sale");
  CloseUpgrades(g);
  OpenShop(g);
  auto s = g.State();
  for (const auto& c : s["shopPanel"]["cells"]) EXPECT_EQ(c["sale"], "15% off");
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
