// The gold box: a boxed drill takes it when it is due; opening it offers 1,200 times the table
// earnings of every drill on the board for an advert.
#include "support/GameSteps.h"

#include "text/NumberFormat.h"
#include "text/TextUnit.h"

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::SourceTable;

// Drills of table earnings 10, 10 and 50, the last one in the gold box on cell 2, and the
// first one working in the field.
GameSteps& BoardOfSeventy(GameSteps& g) {
  g.PutDrills({1, 1});
  g.Do("drag board/cell0 field");
  g.GoldBoxDue();
  g.GrantBoxedDrills(3, 1);
  g.CloseCelebrations();  // a new highest drill
  g.Do("advance 5");      // it has landed, and a gold box does not open by itself
  return g;
}

GameSteps::Tables Earnings50AtLevel3() {
  auto drills = SourceTable("drillData");
  drills[2]["earning"] = "50";
  return {{"drillData", drills}};
}

TEST(FreeGoldBoxUIControl, OpeningTheGoldBoxOffers1200TimesTheBoardsTableEarnings) {
  GameSteps g("gold-box-panel", Earnings50AtLevel3());
  BoardOfSeventy(g);
  auto s = g.State();
  ASSERT_TRUE(Cell(s, 2)["goldBox"]);
  ASSERT_TRUE(Cell(s, 2)["boxed"]);
  EXPECT_FALSE(s["shop"]["goldBox"]) << "taken by the box";
  g.Do("tap " + g.CellPoint(2));
  s = g.State();
  EXPECT_TRUE(s["goldBoxPanel"]["open"]);
  EXPECT_EQ(s["goldBoxPanel"]["gold"], "84000") << "70 × 1,200";
  EXPECT_EQ(s["goldBoxPanel"]["goldLabel"], NumberFormat::ToMString("84000"));
  EXPECT_EQ(s["goldBoxPanel"]["title"], TextUnit::GetText(StringFileName::defaults, "freeGoldTitle"));
  EXPECT_FALSE(Cell(s, 2)["goldBox"]);

  BigInt gold = g.GoldValue();
  engine::Platform::Get().ForceNetwork(false);
  g.Do("tap goldBoxPanel/box/ad");
  EXPECT_TRUE(g.State()["goldBoxPanel"]["open"]) << "offline the advert grants nothing";
  engine::Platform::Get().ForceNetwork(true);
  g.Do("tap goldBoxPanel/box/ad");
  s = g.State();
  EXPECT_FALSE(s["goldBoxPanel"]["open"]);
  // The working drill earned a little meanwhile.
  EXPECT_GE(g.GoldValue() - gold, BigInt(84000));
  EXPECT_LT(g.GoldValue() - gold, BigInt(84100));
}

TEST(FreeGoldBoxUIControl, ClosingThePanelGrantsNothingAndTheBoxIsUsedUp) {
  GameSteps g("gold-box-closed", Earnings50AtLevel3());
  BoardOfSeventy(g);
  g.Do("tap " + g.CellPoint(0));  // the working drill comes back: the purse stands still
  BigInt gold = g.GoldValue();
  g.Do("tap " + g.CellPoint(2));
  g.Do("advance 0.3");
  g.Do("tap goldBoxPanel/box/close");
  g.Do("advance 1");
  auto s = g.State();
  EXPECT_FALSE(s["goldBoxPanel"]["open"]);
  EXPECT_EQ(g.GoldValue(), gold);
  EXPECT_FALSE(Cell(s, 2)["boxed"]) << "the box opened";
  g.Do("tap " + g.CellPoint(2));
  EXPECT_FALSE(g.State()["goldBoxPanel"]["open"]) << "and offers nothing again";
}

}  // namespace
