// The level-up panel: after the new-drill panel, listing what the level brings.
#include "support/GameSteps.h"
#include "support/MilestonePanels.h"
#include "support/BoardSteps.h"

#include "bonus/LvUpEffectObject.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/StageUpEffectUIControl.h"
#include "engine/scene/Widgets.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::GameSteps;
using testing_support::Panels;
using testing_support::RewardKinds;
using testing_support::SourceTable;

TEST(LvUpEffectUIControl, AMergeThatLevelsUpShowsTheNewDrillFirstAndCreditsTheRewardOnce) {
  GameSteps g("milestone-merge");
  g.PutDrills({1, 1});
  // Rows start at level 1, so index 1 is level 2.
  const json level2 = SourceTable("lvData")[1];
  // One point short of the need, so the test does not depend on how much experience a merge gives.
  g.SetExperience(level2["needExp"].get<int>() - 1);  // the merge's experience crosses into level 2
  BigInt gold = BigInt::FromString(g.Gold());
  g.Do("drag board/cell1 board/cell0");
  Panels p;
  // This state is from right after the drop. The fairystone check further down still reads it, and
  // so proves that the reward was credited before any panel opened.
  auto s = g.State();
  EXPECT_EQ(s["level"]["level"], 2);
  EXPECT_EQ(p.Open(), "") << "the merge effect shows first";
  ASSERT_EQ(s["effects"]["merges"].size(), 1u);
  g.Do("advance 0.6");
  EXPECT_EQ(p.Open(), "") << "the new drill still grows";
  g.UntilMergeShown();
  EXPECT_EQ(p.Open(), "max ");
  BigInt credited = BigInt::FromString(g.Gold()) - gold;
  EXPECT_EQ(credited, BigInt::FromString(level2["rewardGold"].get<std::string>())) << "the level's gold, credited as the level rose";
  const int stones = level2["rewardFairystone"].get<int>();
  EXPECT_EQ(s["currency"]["fairystone"], stones);

  g.Do("advance 1.5");
  g.Do("tap maxDrillPanel/box/close");
  // A single frame is enough for the level-up panel, which was waiting, to follow the closed one.
  g.Do("frames 1");
  EXPECT_EQ(p.Open(), "level ");
  // Level 2 lists a cell, a working drill, gold and fairystone, 0.3 s apart.
  EXPECT_EQ(RewardKinds(g.State()), (std::vector<std::string>{"cell", "drill", "coin", "gem"}));
  // Samples fall at 0.15, 0.45, 0.75, 1.05 and 1.35 s, midway between the slots that appear every
  // 0.3 s, so a small shift in timing does not change the counts 0 to 4.
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    g.Do("advance 0.15");
    shown.push_back(g.State()["levelUpPanel"]["slotsShown"]);
    g.Do("advance 0.15");
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4}));
  // Index 1 is the "drill" entry of the list above; it shows the marker in place of the usual
  // reward picture.
  EXPECT_TRUE(p.lvUp->effectObjects[1]->AddedDrillCountObject->activeSelf()) << "the extra drill shows its marker";
  EXPECT_FALSE(p.lvUp->effectObjects[1]->RewardItemImage->activeSelf());

  g.Do("tap levelUpPanel/box/close");
  g.Do("frames 1");
  s = g.State();
  EXPECT_GT(s["effects"]["gems"]["smallCoins"].get<int>(), 0) << "the gold's small coins fly to the top bar";
  EXPECT_EQ(s["effects"]["gems"]["count"], stones) << "a gem for each fairystone";
  g.Do("advance 2");
  s = g.State();
  EXPECT_EQ(p.Open(), "");
  // Measured from the gold before the merge, so a second payment when the panel closes or the
  // coins land would show up here.
  EXPECT_EQ(BigInt::FromString(s["currency"]["gold"].get<std::string>()) - gold, credited) << "not credited a second time";
  EXPECT_EQ(s["currency"]["fairystone"], stones);
}

// The celebrations of a merge wait for its effect, and the game may go meanwhile: what they
// celebrate is on the disk from the merge's own frame. The next launch has the new drill, the
// new highest level, the level and its reward, paid once.
TEST(LvUpEffectUIControl, AGameThatGoesWhileTheCelebrationsWaitKeepsTheNewDrillAndTheReward) {
  const json level2 = SourceTable("lvData")[1];
  // "kill" ends the game without a quit, so that case relies on what was stored before it; "quit"
  // must not pay the reward again.
  for (const char* leaving : {"kill", "quit"}) {
    SCOPED_TRACE(leaving);
    GameSteps g(std::string("milestone-leave-") + leaving);
    g.PutDrills({1, 1});
    g.SetExperience(level2["needExp"].get<int>() - 1);
    // Puts the state before the merge on the disk. If the merge itself stored nothing, the launch
    // after a kill would bring back two level-1 drills and level 1.
    testing_support::SaveNow();  // the periodic save: the two level-1 drills, level 1
    const BigInt gold = g.GoldValue();
    const int stones = g.State()["currency"]["fairystone"];
    g.Do("drag board/cell1 board/cell0");
    // Well inside the wait: the test above finds no panel open even after 0.6 s.
    g.Do("advance 0.3");
    ASSERT_EQ(Panels().Open(), "") << "killed while the celebrations wait";
    g.Do(leaving);
    g.Do("restart");
    g.UntilStarted();
    g.Do("advance 0.5");
    auto s = g.State();
    EXPECT_EQ(testing_support::Cell(s, 0)["level"], 2);
    // An empty cell has no "level" key at all, so its absence is what shows that the cell is free.
    EXPECT_FALSE(testing_support::Cell(s, 1).contains("level")) << "the merged drill is gone";
    EXPECT_EQ(s["board"]["maxDrillLevel"], 2);
    EXPECT_EQ(s["level"]["level"], 2);
    // The exact difference catches both a lost reward and one paid twice.
    EXPECT_EQ((g.GoldValue() - gold).ToString(), level2["rewardGold"].get<std::string>()) << "the level's gold, once";
    EXPECT_EQ(s["currency"]["fairystone"], stones + level2["rewardFairystone"].get<int>());
  }
}

TEST(LvUpEffectUIControl, TheLevelUpPanelListsWhatTheLevelBrings) {
  // A changed copy of the table, where level n is at index n - 1: index 10 is level 11 and index
  // 11 is level 12.
  json levels = SourceTable("lvData");
  levels[10]["rewardGold"] = "0";  // level 11 brings nothing
  levels[10]["rewardFairystone"] = 0;
  // Level 12 keeps its gold, which leaves "coin" as its only entry.
  levels[11]["rewardFairystone"] = 0;
  GameSteps g("milestone-rewards", {{"lvData", levels}});
  struct Case {
    int lv;
    std::vector<std::string> kinds;
  };
  const std::vector<Case> cases = {
      {9, {"cell", "drill", "coin", "gem"}},
      {10, {"cell", "coin", "gem"}},
      {11, {}},
      {12, {"coin"}},
  };
  for (const Case& c : cases) {
    // Called directly, so the panel can be checked for any level without the player having reached
    // it.
    LvUpEffectUIControl::current->Show(c.lv);
    // Four slots at 0.3 s apart need 1.2 s, so by now the longest list is complete and the number
    // shown must equal the number listed.
    g.Do("advance 1.5");
    auto s = g.State();
    EXPECT_EQ(s["levelUpPanel"]["level"], c.lv);
    EXPECT_EQ(RewardKinds(s), c.kinds) << "level " << c.lv;
    EXPECT_EQ(s["levelUpPanel"]["slotsShown"], c.kinds.size());
    LvUpEffectUIControl::current->HideUI();
    // Gives the panel time to go before the next case shows it again.
    g.Do("advance 0.4");
  }
}

}  // namespace
