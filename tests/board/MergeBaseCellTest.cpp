// Drops on board cells, played through the pointer path: a merge of equal drills, a move to a
// free cell, and every drop that must change nothing.
#include "support/GameSteps.h"

#include "balance/DrillStaticData.h"
#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"

namespace {

using testing_support::Cell;
using testing_support::GameSteps;

TEST(MergeBaseCell, DragOntoAnEqualDrillMergesItAndOtherwiseNothingChanges) {
  GameSteps g("merge", {}, {});
  g.PutDrills({4, 4, 5});
  int exp = g.State()["level"]["exp"];
  g.Do("drag board/cell1 board/cell0");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_FALSE(Cell(s, 1).contains("level")) << "the dragged drill is gone";
  EXPECT_EQ(s["level"]["exp"], exp + DrillStaticData::current->GetExp(5));
  EXPECT_GE(s["board"]["maxDrillLevel"].get<int>(), 5);

  // A level-4 drill onto a level-5 one: nothing; a drop on its own cell: nothing.
  g.PutDrills({4});  // cell 1 again
  g.Do("drag board/cell1 board/cell2");
  g.Do("drag board/cell2 " + g.CellPoint(2, 45));
  g.Do("frames 20");
  s = g.State();
  EXPECT_EQ(Cell(s, 1)["level"], 4);
  EXPECT_EQ(Cell(s, 2)["level"], 5);
  EXPECT_EQ(s["board"]["selected"], -1);
  auto* piece = MergeControl::current->cells[1]->mergeObject;
  EXPECT_EQ(piece->localPosition, (engine::Vec2{0, 0})) << "a refused drop snaps back to its cell";
}

TEST(MergeBaseCell, NoDrillMergesOntoADrillAtWork) {
  GameSteps g("merge-working");
  g.PutDrills({3, 3});
  g.Do("drag board/cell0 field");
  ASSERT_TRUE(Cell(g.State(), 0)["working"]);
  g.Do("drag board/cell1 board/cell0");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 3) << "the working drill is not raised";
  EXPECT_EQ(Cell(s, 1)["level"], 3) << "the dragged drill stays";
  EXPECT_TRUE(Cell(s, 0)["working"]);
}

TEST(MergeBaseCell, ABoxedDrillCannotBeDraggedButTakesAMerge) {
  GameSteps g("boxed");
  g.PutDrills({3});
  g.GrantBoxedDrills(3, 1);  // cell 1, boxed
  g.Do("frames 30");         // its box has fallen, not yet opened
  ASSERT_TRUE(Cell(g.State(), 1)["boxed"]);
  g.Do("drag board/cell1 board/cell2");
  EXPECT_EQ(Cell(g.State(), 1)["level"], 3);
  g.Do("drag board/cell0 board/cell1");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 1)["level"], 4);
  EXPECT_FALSE(Cell(s, 0).contains("level"));
}

TEST(MergeBaseCell, AMovedDrillKeepsItsTargetCellWhenQueuedDrillsArrive) {
  GameSteps g("move-queue");
  g.GrantBoxedDrills(2, 6);  // four on the board, two queued
  g.Do("advance 4.5");       // the boxes have fallen and opened
  g.CloseCelebrations();
  g.SetPlayerLevel(2);  // a fifth cell opens, empty: the queue waits
  ASSERT_EQ(g.State()["board"]["queue"].size(), 2u);
  g.Do("drag board/cell0 board/cell4");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 4)["record"], 0) << "the moved drill is on its target";
  EXPECT_TRUE(Cell(s, 0)["boxed"]) << "a queued drill took the freed cell";
  EXPECT_EQ(s["board"]["queue"].size(), 1u);
}

}  // namespace
