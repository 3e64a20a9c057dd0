// The board's effects, on the virtual clock: a merge shows the two old drills crashing
// together before the new one grows out of nothing; a boxed drill shows once its own box has
// fallen onto its cell; an opened box hides itself and shows its puff.
#include "support/GameSteps.h"

#include "board/MergeBaseCell.h"
#include "board/MergeBoxShowControl.h"
#include "board/MergeBoxShowObject.h"
#include "board/MergeCellEffect.h"
#include "board/MergeObject.h"
#include "board/MergeBoxAnimation.h"
#include "engine/scene/Widgets.h"

namespace {

using testing_support::Cell;
using testing_support::GameSteps;

MergeObject* Piece(int c) { return MergeControl::current->cells[static_cast<size_t>(c)]->mergeObject; }

int MergeSounds(const nlohmann::json& s) {
  int n = 0;
  for (const auto& p : s["audio"]["recent"]) n += p["effect"] == "merge";
  return n;
}

TEST(MergeEffects, AMergeIntoLevelTwoShowsTwoLevelOneCopiesThenTheNewDrillGrowsFromNothing) {
  GameSteps g("merge-effect");
  g.PutDrills({1, 1});
  g.Do("drag board/cell1 board/cell0");
  auto s = g.State();
  ASSERT_EQ(Cell(s, 0)["level"], 2);
  ASSERT_EQ(s["effects"]["merges"].size(), 1u);
  EXPECT_EQ(s["effects"]["merges"][0]["cell"], 0);
  EXPECT_EQ(s["effects"]["merges"][0]["copies"], 2);
  EXPECT_EQ(s["effects"]["merges"][0]["copySprite"], "art/drill_1.svg") << "the copies show the level before the merge";
  EXPECT_EQ(Cell(s, 0)["badge"], "1") << "so does the badge, while they fly";
  engine::Image* drill = Piece(0)->DrillImage;
  EXPECT_EQ(drill->localScale.x, 0) << "the new drill waits hidden";
  const int soundsBefore = MergeSounds(s);

  // 0.2 s: the copies have jumped apart; 0.45 s: they are crashing back, the drill still hidden.
  MergeCellEffect* fx = MergeControl::current->cells[0]->effect;
  g.Do("advance 0.2");
  EXPECT_LT(fx->before1->localPosition.x, -30);
  EXPECT_GT(fx->before2->localPosition.x, 30);
  g.Do("advance 0.25");
  EXPECT_EQ(drill->localScale.x, 0);
  s = g.State();
  EXPECT_EQ(MergeSounds(s), soundsBefore) << "no crash yet";
  EXPECT_EQ(Cell(s, 0)["badge"], "1");

  // 0.6 s: crashed (burst, sound, copies gone), the drill growing.
  g.Do("advance 0.15");
  s = g.State();
  EXPECT_EQ(s["effects"]["merges"][0]["copies"], 0);
  EXPECT_EQ(MergeSounds(s), soundsBefore + 1);
  EXPECT_GT(drill->localScale.x, 0);
  EXPECT_LT(drill->localScale.x, 1.2f);
  EXPECT_EQ(Cell(s, 0)["badge"], "2") << "the new level, with the new drill growing";

  // 0.85 s: done, the drill at its size.
  g.Do("advance 0.25");
  s = g.State();
  EXPECT_TRUE(s["effects"]["merges"].empty());
  EXPECT_EQ(drill->localScale, (engine::Vec2{1, 1}));
}

TEST(MergeEffects, TwoBoxesInOneFrameFallApartAndEachPieceShowsWhenItsOwnBoxLands) {
  GameSteps g("box-fall");
  g.GoldBoxDue();  // the first boxed drill takes the gold box
  g.GrantBoxedDrills(1, 2);
  auto s = g.State();
  ASSERT_TRUE(Cell(s, 0)["goldBox"].get<bool>());
  ASSERT_FALSE(Cell(s, 1)["goldBox"].get<bool>());
  EXPECT_EQ(s["effects"]["fallingBoxes"]["falling"], 2) << "one falling box each";
  auto& boxes = MergeBoxShowControl::current->boxShowObjects;
  EXPECT_EQ(boxes[0]->color, MergeBoxShowControl::kYellow) << "a gold box falls yellow";
  EXPECT_EQ(boxes[1]->color, MergeBoxShowControl::kWhite) << "an ordinary box falls white";
  EXPECT_LT(boxes[0]->WorldPosition().y, Piece(0)->WorldPosition().y - 300) << "from the top of the screen";
  EXPECT_EQ(Piece(0)->localScale.x, 0);
  EXPECT_EQ(Piece(1)->localScale.x, 0);

  // A third drill 0.15 s later: the first two show when theirs land, the third when its own does.
  g.Do("advance 0.15");
  g.GrantBoxedDrills(2, 1);
  g.Do("advance 0.15");
  EXPECT_EQ(Piece(0)->localScale.x, 1);
  EXPECT_EQ(Piece(1)->localScale.x, 1);
  EXPECT_EQ(Piece(2)->localScale.x, 0) << "its box is still in the air";
  EXPECT_EQ(g.State()["effects"]["fallingBoxes"]["falling"], 1);
  g.Do("advance 0.2");
  EXPECT_EQ(Piece(2)->localScale.x, 1);
  EXPECT_EQ(g.State()["effects"]["fallingBoxes"]["falling"], 0);
}

TEST(MergeEffects, WithEveryFallingBoxInTheAirAPieceShowsAtOnce) {
  GameSteps g("box-pool");
  auto& control = *MergeBoxShowControl::current;
  int landed = 0;
  for (size_t i = 0; i < control.boxShowObjects.size(); ++i) control.ShowObject(MergeBoxShowControl::kWhite, {100, 800}, [&landed] { ++landed; });
  EXPECT_EQ(landed, 0);
  control.ShowObject(MergeBoxShowControl::kWhite, {100, 800}, [&landed] { ++landed; });
  EXPECT_EQ(landed, 1) << "no box left: the piece must not stay invisible";
  g.Do("advance 0.35");
  EXPECT_EQ(landed, static_cast<int>(control.boxShowObjects.size()) + 1);
}

TEST(MergeEffects, AnOpenedBoxHidesItselfAtTheEndOfItsAnimationAndShowsItsPuff) {
  GameSteps g("box-open");
  g.GoldBoxDue();
  g.GrantBoxedDrills(1, 1);
  g.Do("advance 0.4");
  MergeObject* piece = Piece(0);
  g.Do("tap " + piece->BoxObject->Path());
  g.Do("advance 0.2");
  EXPECT_TRUE(piece->boxShown()) << "still opening";
  EXPECT_FALSE(piece->boxAnimation->OpenEffect->activeSelf());
  g.Do("advance 0.15");
  EXPECT_FALSE(piece->boxShown());
  EXPECT_TRUE(piece->boxAnimation->OpenEffect->activeSelf());
  g.CloseCelebrations();  // the gold box offers its reward
  g.Do("advance 0.5");
  EXPECT_FALSE(piece->boxAnimation->OpenEffect->activeSelf()) << "the puff plays and goes";
}

// A second merge on a cell whose effect still plays starts the effect over; when it ends no
// drill is left hidden: neither the drill of the cell nor one the first merge hid.
TEST(MergeEffects, AMergeEffectStartedOverOnItsCellLeavesNoDrillHidden) {
  GameSteps g("merge-again");
  g.PutDrills({1, 1, 2});
  g.Do("advance 1.5");  // the spiral of the closed new-drill panel plays out: its sound is not the board's
  MergeCellEffect* fx = MergeControl::current->cells[0]->effect;
  engine::Image* drill = Piece(0)->DrillImage;
  g.Do("drag board/cell1 board/cell0 2");  // level 2 on cell 0, its effect playing
  ASSERT_EQ(Cell(g.State(), 0)["level"], 2);
  g.Do("advance 0.3");
  ASSERT_TRUE(fx->playing());
  ASSERT_EQ(drill->localScale.x, 0);
  const int sounds = MergeSounds(g.State());
  g.Do("drag board/cell2 board/cell0 2");  // level 3 on the same cell, 0.3 s into the first
  auto s = g.State();
  ASSERT_EQ(Cell(s, 0)["level"], 3);
  EXPECT_EQ(s["effects"]["merges"][0]["copies"], 2) << "the copies show again";
  EXPECT_EQ(s["effects"]["merges"][0]["copySprite"], "art/drill_2.svg");
  // Where the first effect would have crashed its copies, the new one is still apart.
  g.Do("advance 0.3");
  EXPECT_EQ(g.State()["effects"]["merges"][0]["copies"], 2);
  EXPECT_EQ(drill->localScale.x, 0);
  g.Do("advance 0.7");
  s = g.State();
  EXPECT_TRUE(s["effects"]["merges"].empty());
  EXPECT_EQ(MergeSounds(s), sounds + 1) << "one crash for the effect that played to its end";
  EXPECT_EQ(drill->localScale, (engine::Vec2{1, 1})) << "the drill shows";

  // The effect taken over for another drill's image gives the first one back.
  g.PutDrills({1});
  engine::Image* other = Piece(1)->DrillImage;
  fx->ShowEffect(4, drill);
  g.Do("advance 0.2");
  fx->ShowEffect(2, other);
  g.Do("advance 1");
  EXPECT_EQ(drill->localScale, (engine::Vec2{1, 1})) << "the drill of the first merge shows";
  EXPECT_EQ(other->localScale, (engine::Vec2{1, 1}));
}

// A box still falling for a piece's earlier use lands on nothing of its next one: the piece,
// sorted away from its box and taken by a new boxed drill, shows when its own box lands.
TEST(MergeEffects, ABoxFallingForAPiecesEarlierUseRevealsNothingOfItsNextOne) {
  GameSteps g("box-late");
  g.PutDrills({3, 1, 1});  // pieces 0, 1, 2
  g.GrantBoxedDrills(2, 1);
  MergeObject* late = Piece(3);
  ASSERT_TRUE(late->boxShown());
  ASSERT_EQ(late->localScale.x, 0) << "its box is falling";
  g.Do("drag board/cell2 board/cell1 1");  // piece 2 merged away
  g.Do("tap sort");                        // three drills on pieces 0 … 2: piece 3 is free
  ASSERT_FALSE(late->activeSelf());
  g.GrantBoxedDrills(1, 1);                // a new boxed drill takes piece 3
  ASSERT_TRUE(late->activeSelf());
  ASSERT_TRUE(late->boxShown());
  ASSERT_EQ(g.State()["effects"]["fallingBoxes"]["falling"], 2) << "the old box still falls, and the new one";
  for (int i = 0; i < 30 && g.State()["effects"]["fallingBoxes"]["falling"] == 2; ++i) g.Do("frames 1");
  ASSERT_EQ(g.State()["effects"]["fallingBoxes"]["falling"], 1) << "the old box has landed";
  EXPECT_EQ(late->localScale.x, 0) << "the piece waits for its own box";
  g.Do("advance 0.35");
  EXPECT_EQ(late->localScale.x, 1);
}

}  // namespace
