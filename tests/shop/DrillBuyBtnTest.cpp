// One quick-buy button: dimmed while the purse is short, and still refusing a tap.
#include "support/ShopSteps.h"

#include "shop/DrillBuyBtn.h"

#include <vector>

namespace {

using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::StripButton;

TEST(DrillBuyBtn, NotEnoughGoldDimsAButtonThatStillTakesTheTapAndRefuses) {
  GameSteps g("no-gold");
  // One gold short of the 1000 that the first level-1 drill costs, so the refusal is tested right
  // at the edge of the price.
  g.SetGold("999");
  g.Do("frames 1");
  ASSERT_TRUE(StripButton(g.State(), 1)["disabled"]);
  g.Do("tap bottombar/buy");
  auto s = g.State();
  EXPECT_EQ(s["currency"]["gold"], "999");
  EXPECT_FALSE(Cell(s, 0).contains("level"));
  // The refused tap raised no price, so 1000 still covers the drill exactly and must leave 0.
  g.SetGold("1000");
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_EQ(s["currency"]["gold"], "0") << "exactly enough gold buys";
  EXPECT_EQ(Cell(s, 0)["level"], 1);
  EXPECT_TRUE(StripButton(s, 1)["disabled"]);
}

}  // namespace
