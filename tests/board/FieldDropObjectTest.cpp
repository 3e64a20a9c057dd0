// Drills put to work by a drop on the field, called back by a tap, and a full field.
#include "support/GameSteps.h"

#include "text/TextUnit.h"

namespace {

using testing_support::Cell;
using testing_support::GameSteps;

TEST(FieldDropObject, WorkingRecallingAndAFullField) {
  GameSteps g("field");
  g.PutDrills({1, 2, 3});
  g.Do("drag board/cell0 field");
  g.Do("drag board/cell1 field");
  auto s = g.State();
  EXPECT_EQ(s["field"]["inUse"], 2);
  EXPECT_EQ(s["field"]["label"], "2/2");
  EXPECT_TRUE(Cell(s, 0)["working"]);
  EXPECT_TRUE(Cell(s, 0)["workMark"]) << "the piece of a drill at work shows the mark";
  EXPECT_FALSE(Cell(s, 2)["workMark"]);
  g.Do("drag board/cell2 field");  // level 1 allows two working drills
  s = g.State();
  EXPECT_EQ(s["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "fullDrill"));
  EXPECT_FALSE(Cell(s, 2)["working"]);
  // A working piece cannot be dragged away; a tap calls it back.
  g.Do("drag board/cell0 trash");
  EXPECT_EQ(Cell(g.State(), 0)["level"], 1);
  g.Do("tap board/cell0");
  s = g.State();
  EXPECT_FALSE(Cell(s, 0)["working"]);
  EXPECT_FALSE(Cell(s, 0)["workMark"]) << "back from the field: no mark";
  EXPECT_EQ(s["field"]["inUse"], 1);
  EXPECT_EQ(s["field"]["label"], "1/2");
}

}  // namespace
