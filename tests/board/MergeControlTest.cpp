// The board as a whole: the trash, the sort button, and the queue of drills that wait for a
// free cell.
#include "support/GameSteps.h"

#include "board/MergeControl.h"
#include "text/TextUnit.h"

namespace {

using testing_support::Cell;
using testing_support::GameSteps;

TEST(MergeControl, TrashSortAndTheQueue) {
  GameSteps g("trash-sort");
  g.PutDrills({2, 5, 3});
  g.ThrowAway(0);
  EXPECT_FALSE(Cell(g.State(), 0).contains("level"));

  g.PutDrills({3});                                              // cell 0: level 3
  g.MakeGoldBox(2);                                              // cell 2's level 3
  g.Do("tap sort");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_EQ(Cell(s, 1)["level"], 3);
  EXPECT_EQ(Cell(s, 2)["level"], 3);
  int goldBoxes = Cell(s, 1)["goldBox"].get<bool>() + Cell(s, 2)["goldBox"].get<bool>();
  EXPECT_EQ(goldBoxes, 1);
  EXPECT_FALSE(Cell(s, 3).contains("level"));

  // Four cells, three full: two more drills than fit wait in the queue, boxed.
  g.GrantBoxedDrills(1, 3);
  s = g.State();
  EXPECT_EQ(Cell(s, 3)["level"], 1);
  EXPECT_EQ(s["board"]["queue"].size(), 2u);
  EXPECT_FALSE(MergeControl::current->NewMergeObejct(1, false)) << "a full board takes nothing";
  EXPECT_EQ(g.State()["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
  g.ThrowAway(0);
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 1) << "a queued drill fills the freed cell";
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["board"]["queue"].size(), 1u);
}

TEST(MergeControl, NoNewDrillJumpsTheQueueEvenOntoAFreeCell) {
  GameSteps g("queue-first");
  g.GrantBoxedDrills(1, 6);  // four cells taken, two drills queued
  g.SetPlayerLevel(2);       // cell 4 opens, free, while the queue waits
  std::string gold = g.Gold();
  g.Do("tap bottombar/buy");
  auto s = g.State();
  EXPECT_FALSE(Cell(s, 4).contains("level")) << "the bought drill would have jumped the queue";
  EXPECT_EQ(s["board"]["queue"].size(), 2u);
  EXPECT_EQ(s["currency"]["gold"], gold) << "a refused purchase costs nothing";
}

}  // namespace
