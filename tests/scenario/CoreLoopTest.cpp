// The core loop played headless through the pointer path: merging, moving, working, recalling,
// throwing away, sorting, the queue, earning and the stage, and a quit and restart.
#include "support/ScenarioGame.h"

#include "balance/DrillStaticData.h"
#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "text/TextUnit.h"
#include "ui/UIPanelControl.h"
#include "values/BigInt.h"

#include <fstream>

namespace {

using nlohmann::json;
using testing_support::ScenarioGame;

// Loads a table from the assets so that a test can alter a few fields and hand the rest over
// unchanged. A missing or broken file makes the parse throw.
json SourceTable(const std::string& name) {
  std::ifstream in(std::string(DS_SOURCE_DIR) + "/assets/tables/" + name + ".json");
  return json::parse(in);
}

// The result refers into the given state, so a temporary from State() is good only within the same
// statement. A cell without a drill has no "level" member, which is why the tests ask
// contains("level") before treating it as filled.
const json& Cell(const json& state, int c) { return state["board"]["cells"][static_cast<size_t>(c)]; }

// A game that has started, with drills of the given levels put on cells 0, 1, 2, ...
struct Board : ScenarioGame {
  // The game must have started before MergeControl::current is used. Drills are created unboxed
  // and take the free cells in order, so the list index is also the cell number. The frame
  // afterwards lets the game take them in before any panel is closed.
  explicit Board(const std::string& name, std::vector<int> levels = {}, const Tables& tables = {}) : ScenarioGame(name, tables) {
    UntilStarted();
    for (int lv : levels) EXPECT_TRUE(MergeControl::current->NewMergeObejct(lv, false));
    Do("frames 1");
    CloseCelebrations();
  }
  // A drill above the highest level is celebrated by a panel that blocks the board; close it.
  void CloseCelebrations() {
    UIPanelControl::current->HideAllUIPanelBack();
    // Gives the panel time to finish closing before the next pointer command.
    Do("advance 0.4");
  }
  // Builds the "x,y" target of a drag from the cell's current position. dx moves the point
  // sideways, for a drop that is off the centre.
  std::string CellPoint(int c, float dx = 0) {
    auto p = MergeControl::current->cells[static_cast<size_t>(c)]->WorldPosition();
    return std::to_string(p.x + dx) + "," + std::to_string(p.y);
  }
};

TEST(CoreLoop, FirstRunStartsWithTheStartingGoldLevelOneAndFourCells) {
  ScenarioGame game("first-run");
  game.UntilStarted();
  auto s = game.State();
  EXPECT_EQ(s["currency"]["gold"], "20000");
  EXPECT_EQ(s["level"]["level"], 1);
  EXPECT_EQ(s["stage"]["stage"], 1);
  EXPECT_EQ(s["level"]["cells"], 4);
  EXPECT_EQ(s["level"]["slots"], 2);
  EXPECT_EQ(s["field"]["label"], "0/2");
  int active = 0;
  // The list also holds cells that are still locked, so the active ones are counted instead of
  // taking its size.
  for (const auto& c : s["board"]["cells"]) active += c["active"].get<bool>();
  EXPECT_EQ(active, 4);
}

TEST(CoreLoop, DeveloperResourcesArriveOnlyInDeveloperMode) {
  const std::vector<std::string> resources = {"GameControl.AddGold=true", "GameControl.GoldAmount=5000", "GameControl.AddFairystone=true",
                                              "GameControl.Fairystone=7"};
  // Both runs get the same resources and differ only in the mode flag, so a difference in the
  // result comes from the flag: 20000 + 5000 = 25000 gold with it, the plain 20000 without.
  for (bool dev : {false, true}) {
    auto settings = resources;
    settings.push_back(std::string("VxGameControl.isDevMode=") + (dev ? "true" : "false"));
    ScenarioGame game(dev ? "dev-on" : "dev-off", {}, 7, settings);
    game.UntilStarted();
    game.Do("advance 1.5");
    auto s = game.State();
    EXPECT_EQ(s["currency"]["gold"], dev ? "25000" : "20000") << dev;
    EXPECT_EQ(s["currency"]["fairystone"], dev ? 7 : 0) << dev;
    EXPECT_EQ(game.app().scene()->Find("devMode")->activeSelf(), dev);
  }
}

TEST(CoreLoop, ADamagedSaveIsKeptAsideAndThePlayerIsTold) {
  ScenarioGame game("damaged-save");
  // The game quits first so that it cannot save over the damaged file. The block below closes the
  // stream, which puts the text on disk before the restart reads it.
  game.Do("quit");
  {
    std::ofstream damaged(game.dataDir() / "data.bin", std::ios::binary | std::ios::trunc);
    damaged << "not a save at all";
  }
  game.Do("restart");
  game.UntilStarted();
  game.Do("frames 30");
  auto s = game.State();
  EXPECT_TRUE(s["save"]["damagedFile"]);
  EXPECT_EQ(s["popup"]["shown"]["message"], TextUnit::GetText(StringFileName::defaults, "saveDamaged"));
  EXPECT_EQ(s["currency"]["gold"], "20000") << "an empty record: a new game";
  bool keptAside = false;
  for (const auto& f : std::filesystem::directory_iterator(game.dataDir())) {
    // More text follows this prefix in the name, so only the start is compared.
    keptAside |= f.path().filename().string().find("data.bin.damaged-") == 0;
  }
  EXPECT_TRUE(keptAside);
}

TEST(CoreLoop, DragOntoAnEqualDrillMergesItAndOtherwiseNothingChanges) {
  Board b("merge", {4, 4, 5});
  // Taken after the drills were placed, so the comparison below measures the merge alone.
  int exp = b.State()["level"]["exp"];
  b.Do("drag board/cell1 board/cell0");
  auto s = b.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_FALSE(Cell(s, 1).contains("level")) << "the dragged drill is gone";
  // The experience gained is that of the new level 5, not of the two level 4 drills that went into
  // it.
  int exp5 = DrillStaticData::current->GetExp(5);
  EXPECT_EQ(s["level"]["exp"], exp + exp5);
  EXPECT_GE(s["board"]["maxDrillLevel"].get<int>(), 5);

  // A level-5 drill onto... a different level: nothing; onto its own cell: nothing.
  ASSERT_TRUE(MergeControl::current->NewMergeObejct(4, false));  // cell 1 again
  b.Do("frames 1");
  b.Do("drag board/cell1 board/cell2");
  // The drop lands 45 units right of the centre, still within the drill's own cell, so it is a
  // real drag that ends where it began.
  b.Do("drag board/cell2 " + b.CellPoint(2, 45));
  // Lets the refused drill return before its position is read.
  b.Do("frames 20");
  s = b.State();
  EXPECT_EQ(Cell(s, 1)["level"], 4);
  EXPECT_EQ(Cell(s, 2)["level"], 5);
  EXPECT_EQ(s["board"]["selected"], -1);
  auto* piece = MergeControl::current->cells[1]->mergeObject;
  // The position is relative to the cell, so zero means centred on it.
  EXPECT_EQ(piece->localPosition, (engine::Vec2{0, 0})) << "a refused drop snaps back to its cell";
}

TEST(CoreLoop, ABoxedDrillCannotBeDraggedButTakesAMerge) {
  Board b("boxed", {3});
  ASSERT_TRUE(MergeControl::current->NewMergeObejct(3, true));  // cell 1, boxed
  b.Do("frames 30");                                             // its box has fallen, not yet opened
  ASSERT_TRUE(b.State()["board"]["cells"][1]["boxed"]);
  // The target is empty, so an unboxed drill would have moved there. Level 3 still in cell 1 shows
  // that the box held it.
  b.Do("drag board/cell1 board/cell2");
  EXPECT_EQ(Cell(b.State(), 1)["level"], 3);
  // The other direction works: 3 onto 3 leaves a level 4 in the boxed drill's cell and empties
  // cell 0.
  b.Do("drag board/cell0 board/cell1");
  auto s = b.State();
  EXPECT_EQ(Cell(s, 1)["level"], 4);
  EXPECT_FALSE(Cell(s, 0).contains("level"));
}

TEST(CoreLoop, WorkingRecallingAndAFullField) {
  Board b("field", {1, 2, 3});
  // Dragging to the field does not empty the cell. The drill stays listed there and is marked as
  // working.
  b.Do("drag board/cell0 field");
  b.Do("drag board/cell1 field");
  auto s = b.State();
  EXPECT_EQ(s["field"]["inUse"], 2);
  EXPECT_EQ(s["field"]["label"], "2/2");
  EXPECT_TRUE(Cell(s, 0)["working"]);
  // Both slots are taken, so this drop is refused with a toast and the drill stays idle.
  b.Do("drag board/cell2 field");  // level 1 allows two working drills
  s = b.State();
  EXPECT_EQ(s["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "fullDrill"));
  EXPECT_FALSE(Cell(s, 2)["working"]);
  // A working piece cannot be dragged away; a tap calls it back.
  b.Do("drag board/cell0 trash");
  EXPECT_EQ(Cell(b.State(), 0)["level"], 1);
  // The recall frees a slot, and the label goes from 2/2 to 1/2.
  b.Do("tap board/cell0");
  s = b.State();
  EXPECT_FALSE(Cell(s, 0)["working"]);
  EXPECT_EQ(s["field"]["inUse"], 1);
  EXPECT_EQ(s["field"]["label"], "1/2");
}

TEST(CoreLoop, TrashSortAndTheQueue) {
  Board b("trash-sort", {2, 5, 3});
  b.Do("drag board/cell0 trash");
  EXPECT_FALSE(Cell(b.State(), 0).contains("level"));

  ASSERT_TRUE(MergeControl::current->NewMergeObejct(3, false));  // cell 0: level 3
  b.Do("frames 1");
  MergeControl::current->cells[2]->mergeObject->SetGoldBox();    // cell 2's level 3 is a gold box
  // Before the sort the cells hold 3, 5 and a gold 3. Afterwards they run from the highest level
  // down without gaps: 5, 3, 3.
  b.Do("tap sort");
  auto s = b.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_EQ(Cell(s, 1)["level"], 3);
  EXPECT_EQ(Cell(s, 2)["level"], 3);
  // Two drills of equal level may end up in either order, so only the number of gold boxes is
  // checked, not which cell has one.
  int goldBoxes = Cell(s, 1)["goldBox"].get<bool>() + Cell(s, 2)["goldBox"].get<bool>();
  EXPECT_EQ(goldBoxes, 1);
  EXPECT_FALSE(Cell(s, 3).contains("level"));

  // Four cells, three full: two more drills than fit wait in the queue, boxed.
  MergeControl::current->NewMultiMergeObject(1, 3);
  b.Do("frames 1");
  s = b.State();
  EXPECT_EQ(Cell(s, 3)["level"], 1);
  EXPECT_EQ(s["board"]["queue"].size(), 2u);
  EXPECT_FALSE(MergeControl::current->NewMergeObejct(1, false)) << "a full board takes nothing";
  EXPECT_EQ(b.State()["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
  // Freeing one cell takes exactly one drill from the queue, which goes from 2 to 1.
  b.Do("drag board/cell0 trash");
  s = b.State();
  EXPECT_EQ(Cell(s, 0)["level"], 1) << "a queued drill fills the freed cell";
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["board"]["queue"].size(), 1u);
}

TEST(CoreLoop, AMovedDrillKeepsItsTargetCellWhenQueuedDrillsArrive) {
  Board b("move-queue");
  MergeControl::current->NewMultiMergeObject(2, 6);  // four on the board, two queued
  b.Do("advance 4.5");                              // the boxes have fallen and opened
  b.CloseCelebrations();
  // Setting the level alone is not relied on to open the cell; SetCellCount is called right after
  // it.
  LvData::current->Lv->val(2);                       // a fifth cell opens, empty: the queue waits
  MergeControl::current->SetCellCount();
  b.Do("frames 1");
  // The rest of the test needs both drills still waiting beside the empty fifth cell, so it stops
  // here if they were already placed.
  ASSERT_EQ(b.State()["board"]["queue"].size(), 2u);
  b.Do("drag board/cell0 board/cell4");
  auto s = b.State();
  // All six drills have level 2, so the level cannot tell them apart. The record number shows that
  // this is the drill that came from cell 0.
  EXPECT_EQ(Cell(s, 4)["record"], 0) << "the moved drill is on its target";
  EXPECT_TRUE(Cell(s, 0)["boxed"]) << "a queued drill took the freed cell";
  EXPECT_EQ(s["board"]["queue"].size(), 1u);
}

TEST(CoreLoop, ADrillEarnsTwiceItsTableEarningTimesTheStageMultiplier) {
  json drills = SourceTable("drillData");
  // The changed tables make the sums simple: 50 plus the stage's 50 percent is 75, the rate shown
  // in the field. Each tick pays twice that, 150, so three seconds give 450 and the seventh tick
  // reaches 1050, past the reserve of 1000.
  drills[0]["earning"] = "50";
  json stages = SourceTable("stageData");
  stages[0]["earingUp"] = 50;
  stages[0]["goldReserve"] = "1000";
  Board b("earning", {1}, {{"drillData", drills}, {"stageData", stages}});
  b.Do("drag board/cell0 field");
  auto s = b.State();
  EXPECT_EQ(s["field"]["goldPerSecond"], "75/sec");
  // Gold is kept as text in the state, so it is converted before subtracting.
  BigInt gold = BigInt::FromString(s["currency"]["gold"].get<std::string>());
  b.Do("advance 3");
  s = b.State();
  EXPECT_EQ(BigInt::FromString(s["currency"]["gold"].get<std::string>()) - gold, BigInt(450));
  EXPECT_EQ(s["stage"]["dug"], "450");
  b.Do("advance 4");  // 1050 dug passes the reserve of 1000 on the seventh tick
  s = b.State();
  EXPECT_EQ(s["stage"]["stage"], 2);
  // The 50 above the reserve are dropped, so the second stage starts from zero.
  EXPECT_EQ(s["stage"]["dug"], "0") << "nothing dug beyond the reserve carries over";
}

TEST(CoreLoop, AQuitAndRestartBringsEverythingBack) {
  Board b("restart", {3, 3, 2});
  b.Do("drag board/cell0 board/cell1");  // a level 4
  b.CloseCelebrations();
  b.Do("drag board/cell1 field");
  b.Do("advance 2");
  // Taken while a drill is at work, so the comparison after the restart covers a working cell as
  // well as resting ones.
  auto before = b.State();
  b.Do("quit");
  b.Do("restart");
  b.UntilStarted();
  b.Do("advance 0.6");
  auto after = b.State();
  // Compares the whole cell list at once, with every member the state reports for a cell.
  EXPECT_EQ(after["board"]["cells"], before["board"]["cells"]);
  EXPECT_EQ(after["field"]["inUse"], 1) << "the working drill restarts";
  EXPECT_EQ(after["level"]["exp"], before["level"]["exp"]);
  EXPECT_EQ(after["board"]["maxDrillLevel"], before["board"]["maxDrillLevel"]);
  // The drill can go on earning after the first state was taken, so the gold may be higher but not
  // lower. Comparing as BigInt matters, since as text "9" would rank above "10".
  EXPECT_GE(BigInt::FromString(after["currency"]["gold"].get<std::string>()), BigInt::FromString(before["currency"]["gold"].get<std::string>()));
}

}  // namespace
