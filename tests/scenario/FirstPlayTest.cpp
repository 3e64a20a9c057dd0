// A new player's first run: the tutorial's finger leads, the player taps and drags only where it
// points, and free play follows. The test reads the finger's target from the headless state.
#include "support/TutorialSteps.h"

#include "persistence/DataSaveBinary.h"
#include "tutorial/TutorialControl.h"

namespace {

using nlohmann::json;
using testing_support::FirstPlay;
using testing_support::GameSteps;
using testing_support::kFirstPlay;

TEST(FirstPlay, TheFingerLeadsFromFirstBuyToEndAndThenThePlayerPlaysFreely) {
  FirstPlay g("lead");
  json t = g.Tutorial();
  EXPECT_EQ(t["state"], "firstBuy");
  EXPECT_TRUE(t["NowTutorial"]);
  EXPECT_FALSE(t["interfaceInput"]);
  EXPECT_FALSE(t["saving"]);
  EXPECT_EQ(t["finger"]["kind"], "tap");
  EXPECT_TRUE(t["finger"]["mask"]);
  const std::string before = g.SaveFile();

  // Every step in its order, each reached by doing only what the finger showed.
  for (const char* step : {"secondeBuy", "dragAndMerge", "dragField", "boxShow", "backToCell", "dragAndMerge2", "dragField2", "end"}) {
    g.FollowUntil(step);
    if (step != std::string("end")) EXPECT_EQ(g.SaveFile(), before) << "nothing reaches the disk during " << step;
  }
  auto s = g.State();
  EXPECT_FALSE(s["tutorial"]["NowTutorial"]);
  EXPECT_TRUE(s["tutorial"]["interfaceInput"]);
  EXPECT_TRUE(s["tutorial"]["saving"]);
  EXPECT_EQ(s["tutorial"]["finger"]["kind"], "none");
  EXPECT_FALSE(s["tutorial"]["finger"]["mask"]);
  EXPECT_EQ(testing_support::Cell(s, 0)["level"], 3) << "two merges: 1+1 and 2+2";
  EXPECT_TRUE(testing_support::Cell(s, 0)["working"]);
  EXPECT_NE(g.SaveFile(), before) << "the finished tutorial is saved at once";

  // Free play: the strip buys, every drill moves, the field takes and gives back.
  g.Do("tap bottombar/buy");
  g.Do("tap bottombar/buy");
  s = g.State();
  ASSERT_EQ(testing_support::Cell(s, 1)["level"], 1);
  ASSERT_EQ(testing_support::Cell(s, 2)["level"], 1);
  g.Do("drag board/cell1 board/cell3");  // a move
  g.Do("tap board/cell0");               // called back from the field
  g.Do("drag board/cell2 board/cell3");  // a merge into level 2
  g.CloseCelebrations();
  g.Do("drag board/cell0 field");
  s = g.State();
  EXPECT_EQ(testing_support::Cell(s, 3)["level"], 2);
  EXPECT_TRUE(testing_support::Cell(s, 0)["working"]);
  EXPECT_FALSE(testing_support::Cell(s, 1).contains("level")) << "cell 1 moved away";
  g.Do("tap bottombar/shop");
  g.Do("advance 0.6");
  EXPECT_FALSE(g.State()["panels"]["open"].empty()) << "the interface answers again";
  g.CloseCelebrations();

  const std::string finished = g.SaveFile();
  g.Do("quit");
  EXPECT_NE(g.SaveFile(), finished) << "free play saves on quit";
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 1");
  s = g.State();
  EXPECT_EQ(s["tutorial"]["state"], "end") << "a saved end starts without the finger";
  EXPECT_FALSE(s["tutorial"]["NowTutorial"]);
  EXPECT_EQ(s["tutorial"]["finger"]["kind"], "none");
  EXPECT_TRUE(s["tutorial"]["saving"]);
  EXPECT_EQ(testing_support::Cell(s, 3)["level"], 2);
}

TEST(FirstPlay, AGameClosedDuringDragAndMergeStartsOverAtFirstBuy) {
  FirstPlay g("closed");
  g.FollowUntil("dragAndMerge");
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
  auto s = g.State();
  EXPECT_EQ(s["tutorial"]["state"], "firstBuy");
  EXPECT_EQ(s["tutorial"]["finger"]["kind"], "tap");
  EXPECT_EQ(s["currency"]["gold"], "20000") << "the purchases of the lost tutorial were never saved";
  for (int c = 0; c < 4; ++c) EXPECT_FALSE(testing_support::Cell(s, c).contains("level")) << c;
  g.FollowUntil("end");  // and the second run gets through
}

TEST(FirstPlay, AStoredStateMidLessonStartsOverAtFirstBuy) {
  FirstPlay g("stored-mid");
  // A save that holds a state mid-lesson and an empty board (a build that saved during the
  // lesson): it must not resume there. (Drills on the board skip the lesson instead.)
  TutorialControl::current->_status(TutorialControl::tutorial::dragAndMerge);
  DataSaveBinary::current->dataSaveCancel = false;
  DataSaveBinary::current->SaveData();
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
  EXPECT_EQ(g.Step(), "firstBuy");
}

TEST(FirstPlay, DuringTheMergeLessonOnlyTheDrillOfCellOneMovesAndOnlyOntoCellZero) {
  FirstPlay g("approved");
  g.FollowUntil("dragAndMerge");
  auto levels = [&g] {
    auto s = g.State();
    return std::vector<json>{testing_support::Cell(s, 0), testing_support::Cell(s, 1), testing_support::Cell(s, 2)};
  };
  const auto start = levels();
  g.Do("drag board/cell0 board/cell1");  // the other drill
  EXPECT_EQ(g.State()["board"]["selected"], -1) << "the other drill is never picked up";
  g.Do("drag board/cell0 field");
  g.Do("drag board/cell1 board/cell2");  // the right drill, the wrong cell
  g.Do("drag board/cell1 field");        // at work it could not be dragged onto its partner
  g.Do("drag board/cell1 trash");
  g.Do("tap bottombar/shop");  // the interface is off
  g.Do("advance 0.6");
  EXPECT_EQ(levels(), start);
  EXPECT_EQ(g.Step(), "dragAndMerge");
  EXPECT_TRUE(g.State()["panels"]["open"].empty());
  g.Do("drag board/cell1 board/cell0");
  EXPECT_EQ(testing_support::Cell(g.State(), 0)["level"], 2);
  EXPECT_EQ(g.Step(), "dragField");
}

TEST(FirstPlay, AfterTheEndTheTutorialsHandlersDoNothing) {
  FirstPlay g("after-end");
  g.FollowUntil("end");
  g.CloseCelebrations();
  const auto before = g.State();
  TutorialControl& t = *TutorialControl::current;
  t.TouchedFinger();
  t.BuyDrillBtnClicked();
  t.DragAndMergeEnd();
  t.MaxLvHide();
  t.TouchTempOn();
  t.BoxTouched();
  t.DrillBackEnd();
  g.Do("advance 1");
  const auto after = g.State();
  EXPECT_EQ(after["tutorial"], before["tutorial"]);
  EXPECT_EQ(after["board"]["cells"], before["board"]["cells"]) << "no purchase, no box";
  EXPECT_EQ(after["currency"]["gold"].get<std::string>().size(), before["currency"]["gold"].get<std::string>().size());
}

// ---- never stuck

TEST(FirstPlay, AMergeThatReachesNoNewHighestLevelGoesOnWithoutTheCelebration) {
  FirstPlay g("no-new-highest");
  g.SetHighestDrillLevel(2);  // an old record: level 2 was reached before
  g.FollowUntil("dragField");
  g.Do("advance 0.5");
  auto s = g.State();
  EXPECT_TRUE(s["panels"]["open"].empty());
  EXPECT_EQ(s["tutorial"]["finger"]["kind"], "drag") << "the field lesson starts without a panel to close";
  g.FollowUntil("end");
}

TEST(FirstPlay, ABoxLeftAloneOpensByItselfAndTheLessonGoesOn) {
  FirstPlay g("box-alone");
  g.FollowUntil("boxShow");
  g.Do("advance 5");  // the player never taps it
  EXPECT_EQ(g.Step(), "backToCell");
  EXPECT_EQ(g.Tutorial()["finger"]["kind"], "tap");
}

TEST(FirstPlay, WithCellOneTakenTheBoxAndTheSecondMergeUseTheNextFreeCell) {
  FirstPlay g("cell-one-taken");
  g.FollowUntil("dragField");
  g.PutDrills({1});  // a drill that arrived on cell 1 after the first merge
  g.FollowUntil("boxShow");
  g.Do("advance 0.6");
  EXPECT_EQ(g.Tutorial()["finger"]["at"], (json{228 + 132, 752})) << "the finger taps the box on cell 2";
  g.FollowUntil("end");
  EXPECT_EQ(testing_support::Cell(g.State(), 0)["level"], 3);
}

TEST(FirstPlay, APurchaseThatCannotBePaidEndsTheTutorialInFreePlay) {
  FirstPlay g("no-gold");
  g.SetGold("0");
  g.FollowOnce();
  auto t = g.Tutorial();
  EXPECT_EQ(t["state"], "end");
  EXPECT_TRUE(t["interfaceInput"]);
  EXPECT_TRUE(t["saving"]);
  EXPECT_EQ(t["finger"]["kind"], "none");
}

TEST(FirstPlay, AnOpenPanelCanAlwaysBeClosedAndTheUfoWaits) {
  FirstPlay g("panels");
  g.Do("key back");  // the quit question
  g.Do("advance 0.5");
  EXPECT_FALSE(g.State()["panels"]["open"].empty());
  EXPECT_TRUE(g.Tutorial()["interfaceInput"]) << "a panel opened mid-lesson takes taps";
  g.Do("tap popup/box/no");  // "Quit the game?" No: the lesson goes on
  g.Do("advance 0.5");
  EXPECT_TRUE(g.State()["panels"]["open"].empty());
  EXPECT_FALSE(g.Tutorial()["interfaceInput"]);
  g.Do("advance 80");  // longer than the UFO's longest interval
  EXPECT_FALSE(g.State()["ufo"]["flying"]) << "no UFO crosses a lesson";
  g.FollowUntil("end");
  bool flew = false;
  for (int i = 0; i < 75 && !flew; ++i) {
    g.Do("advance 1");
    flew = g.State()["ufo"]["flying"];
  }
  EXPECT_TRUE(flew) << "and comes again after it";
}

TEST(FirstPlay, AnOldSaveWithDrillsOnTheBoardSkipsTheTutorial) {
  GameSteps g("old-save");
  g.PutDrills({1, 2});
  TutorialControl::current->_status(TutorialControl::tutorial::none);  // a save from before the tutorial
  g.Do("quit");
  engine::Settings::Get().Override(kFirstPlay);
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
  auto t = g.State()["tutorial"];
  EXPECT_EQ(t["state"], "end");
  EXPECT_FALSE(t["NowTutorial"]);
  EXPECT_TRUE(t["interfaceInput"]);
}

}  // namespace
