// A new player's first minutes through taps and drags: buy, merge, celebrate, work, shop.
#include "support/ShopSteps.h"

#include <vector>

namespace {

using testing_support::Cell;
using testing_support::CloseShop;
using testing_support::GameSteps;
using testing_support::OpenShop;
using testing_support::PurchaseCount;
using testing_support::ShopCell;
using testing_support::StripButton;

TEST(NewPlayer, ANewPlayerBuysMergesPutsToWorkAndShops) {
  GameSteps g("new-player");
  g.Do("tap bottombar/buy");
  g.Do("tap bottombar/buy");
  auto s = g.State();
  // The two prices come to 2,170, so 17,830 left means the player began with 20,000.
  EXPECT_EQ(s["currency"]["gold"], "17830") << "1,000 for the first, 1,170 for the second";
  EXPECT_EQ(Cell(s, 0)["level"], 1);
  EXPECT_EQ(Cell(s, 1)["level"], 1);
  EXPECT_FALSE(Cell(s, 1)["boxed"]) << "quick-buy drills come without a box";
  EXPECT_EQ(PurchaseCount(g.State(), 1), 2);
  // From the second purchase on, the level 1 price checked here is 1,170 times the purchases so
  // far: 2 give 2,340, and further down 3 give 3,510 and 4 give 4,680.
  EXPECT_EQ(StripButton(s, 1)["price"], "2340");

  g.Do("drag board/cell1 board/cell0");
  // s is a copy of the state at one moment, so it has to be read again after a step to see what
  // the step did.
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 2);
  EXPECT_EQ(s["board"]["maxDrillLevel"], 2);
  EXPECT_FALSE(s["maxDrillPanel"]["open"]) << "the merge shows first";
  g.UntilMergeShown();
  s = g.State();
  EXPECT_TRUE(s["maxDrillPanel"]["open"]);
  EXPECT_EQ(s["maxDrillPanel"]["level"], 2);
  EXPECT_TRUE(s["maxDrillPanel"]["spiral"]);
  EXPECT_FALSE(s["maxDrillPanel"]["closeButton"]);
  g.Do("advance 1.3");  // the spiral closes in 1.25 s
  s = g.State();
  EXPECT_FALSE(s["maxDrillPanel"]["spiral"]);
  // An ASSERT, because the next step taps this button.
  ASSERT_TRUE(s["maxDrillPanel"]["closeButton"]);
  g.Do("tap maxDrillPanel/box/close");
  g.Do("advance 0.5");
  EXPECT_FALSE(g.State()["maxDrillPanel"]["open"]);

  g.Do("drag board/cell0 field");
  s = g.State();
  ASSERT_EQ(s["field"]["inUse"], 1);
  // Gold is kept as decimal text, and as text "9" is greater than "10"; BigInt compares the
  // amounts.
  BigInt before = BigInt::FromString(s["currency"]["gold"].get<std::string>());
  g.Do("advance 3");
  EXPECT_GT(BigInt::FromString(g.Gold()), before) << "the level-2 drill earns";

  OpenShop(g);
  s = g.State();
  EXPECT_EQ(s["shopPanel"]["cellCount"], 60);
  // ShopCell counts levels from 1, while the node tapped below for level 1 is cell0. With level 2
  // the highest so far, level 1 sells for gold, and levels 2 and 3 are refused for different
  // reasons.
  EXPECT_EQ(ShopCell(s, 1)["kind"], "gold");
  EXPECT_EQ(ShopCell(s, 2)["kind"], "notPurchaseMax");
  EXPECT_EQ(ShopCell(s, 3)["kind"], "notPurchase");
  EXPECT_EQ(ShopCell(s, 3)["name"], "?????");
  EXPECT_EQ(ShopCell(s, 1)["price"], "2340");

  // A purchase in the shop raises the strip's price of the same level...
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  s = g.State();
  EXPECT_EQ(PurchaseCount(g.State(), 1), 3);
  // The merge emptied cell 1, and the shop's drill takes it.
  EXPECT_TRUE(Cell(s, 1)["boxed"]) << "shop drills come in a box";
  EXPECT_EQ(ShopCell(s, 1)["price"], "3510");
  EXPECT_EQ(StripButton(s, 1)["price"], "3510");
  CloseShop(g);

  // ...and a purchase on the strip the shop's.
  g.Do("tap bottombar/buy");
  EXPECT_EQ(PurchaseCount(g.State(), 1), 4);
  OpenShop(g);
  EXPECT_EQ(ShopCell(g.State(), 1)["price"], "4680");
}

}  // namespace
