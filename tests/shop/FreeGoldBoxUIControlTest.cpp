// The gold box: a boxed drill takes it when it is due; opening it offers 1,200 times the table
// earnings of every drill on the board for an advert. A gold box not yet paid, or only due,
// outlasts a quit, a restart and a kill.
#include "support/BoardSteps.h"
#include "support/GameSteps.h"

#include "text/NumberFormat.h"
#include "text/TextUnit.h"

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::SaveNow;
using testing_support::SourceTable;
using testing_support::StoredNow;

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

void Restart(GameSteps& g, const char* how) {
  g.Do(how);
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
}

// The gold box is opened and its advert watched: the gold it pays.
BigInt OpenAndWatch(GameSteps& g, int cell) {
  g.Do("tap " + g.CellPoint(cell));
  g.Do("advance 0.3");
  EXPECT_TRUE(g.State()["goldBoxPanel"]["open"]) << "the gold box offers its reward";
  BigInt before = g.GoldValue();
  g.Do("tap goldBoxPanel/box/ad");
  BigInt paid = g.GoldValue() - before;
  g.Do("advance 0.5");  // the panel has gone
  return paid;
}

TEST(FreeGoldBoxUIControl, AnUnopenedGoldBoxComesBackAfterARestartAndStillPays) {
  GameSteps g("gold-box-restart", Earnings50AtLevel3());
  BoardOfSeventy(g);
  g.Do("tap " + g.CellPoint(0));  // the working drill comes back: the purse stands still
  Restart(g, "quit");
  auto s = g.State();
  EXPECT_TRUE(Cell(s, 2)["goldBox"]) << "a gold box, not an opened drill";
  EXPECT_TRUE(Cell(s, 2)["boxed"]);
  EXPECT_EQ(Cell(s, 2)["level"], 3);
  g.Do("advance 5");
  EXPECT_TRUE(Cell(g.State(), 2)["boxed"]) << "it waits for a tap";
  EXPECT_EQ(OpenAndWatch(g, 2), BigInt(84000));
  EXPECT_EQ(StoredNow().goldBoxes, 0) << "paid";
  Restart(g, "quit");
  s = g.State();
  EXPECT_FALSE(Cell(s, 2)["boxed"]) << "a paid gold box pays once";
  EXPECT_FALSE(Cell(s, 2)["goldBox"]);
}

TEST(FreeGoldBoxUIControl, AGoldBoxOpenedButNotAnsweredComesBackAfterAKillAndClosingUsesItUp) {
  GameSteps g("gold-box-kill", Earnings50AtLevel3());
  BoardOfSeventy(g);
  g.Do("tap " + g.CellPoint(0));
  g.Do("tap " + g.CellPoint(2));
  g.Do("advance 0.5");
  ASSERT_TRUE(g.State()["goldBoxPanel"]["open"]);
  ASSERT_FALSE(Cell(g.State(), 2)["boxed"]) << "opened";
  SaveNow();  // a save while the reward is offered, then the system ends the game
  Restart(g, "kill");
  auto s = g.State();
  EXPECT_TRUE(Cell(s, 2)["goldBox"]) << "the offer was never answered";
  EXPECT_EQ(OpenAndWatch(g, 2), BigInt(84000));

  // Closed without the advert: used up, for good.
  g.GoldBoxDue();
  g.ThrowAway(1);
  g.GrantBoxedDrills(1, 1);
  ASSERT_TRUE(Cell(g.State(), 1)["goldBox"]);
  g.Do("advance 1");
  g.Do("tap " + g.CellPoint(1));
  g.Do("advance 0.3");
  g.Do("tap goldBoxPanel/box/close");
  g.Do("advance 0.5");
  SaveNow();
  Restart(g, "kill");
  s = g.State();
  EXPECT_FALSE(Cell(s, 1)["goldBox"]);
  EXPECT_FALSE(Cell(s, 1)["boxed"]);
}

// The gold box due when the game ends is given to the first boxed drill after the restart, a
// drill that waited in the queue as well.
TEST(FreeGoldBoxUIControl, AGoldBoxDueOutlastsARestartAndGoesToTheNextBoxEvenAWaitingOne) {
  GameSteps g("gold-box-due");
  g.PutDrills({1, 1, 1, 1});
  g.GoldBoxDue();
  g.GrantBoxedDrills(2, 2);  // a full board: both wait, and the gold box is still due
  auto s = g.State();
  ASSERT_EQ(s["board"]["queue"].size(), 2u);
  ASSERT_TRUE(s["shop"]["goldBox"]);
  Restart(g, "quit");
  s = g.State();
  EXPECT_TRUE(s["shop"]["goldBox"]) << "still due";
  EXPECT_EQ(s["board"]["queue"].size(), 2u);
  g.ThrowAway(0);
  s = g.State();
  EXPECT_TRUE(Cell(s, 0)["goldBox"]) << "the first waiting drill in takes it";
  EXPECT_EQ(Cell(s, 0)["level"], 2);
  EXPECT_FALSE(s["shop"]["goldBox"]);
  SaveNow();
  Restart(g, "kill");
  s = g.State();
  EXPECT_TRUE(Cell(s, 0)["goldBox"]);
  EXPECT_FALSE(s["shop"]["goldBox"]) << "one gold box, not two";
  EXPECT_EQ(s["board"]["queue"].size(), 1u);
}

}  // namespace
