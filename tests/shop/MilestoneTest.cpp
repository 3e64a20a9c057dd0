// The three milestone panels and their waiting order, the level-up rewards, the spiral, and
// the advert gate.
#include "ShopGame.h"

#include "ads/ADControlDummy.h"
#include "bonus/LvUpEffectObject.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/StageUpEffectUIControl.h"
#include "board/MergeControl.h"
#include "drills/LvData.h"
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"
#include "values/BigInt.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using shop_testing::ShopGame;

// The pointers are copied from each control's `current` when a Panels is built, so build one only
// after the game has started. Open() reads the flags live and joins the names in a fixed order,
// each with a trailing space; comparing the whole string therefore also proves that no other panel
// is open, and "" means none.
struct Panels {
  MaxDrillUpEffectUIControl* maxDrill = MaxDrillUpEffectUIControl::current;
  LvUpEffectUIControl* lvUp = LvUpEffectUIControl::current;
  StageUpEffectUIControl* stageUp = StageUpEffectUIControl::current;
  std::string Open() const {
    std::string s;
    if (maxDrill->NowThisPanelShow) s += "max ";
    if (lvUp->NowThisPanelShow) s += "level ";
    if (stageUp->NowThisPanelShow) s += "stage ";
    return s;
  }
};

std::vector<std::string> RewardKinds(const json& s) {
  std::vector<std::string> out;
  for (const auto& r : s["levelUpPanel"]["rewards"]) out.push_back(r["kind"]);
  return out;
}

TEST(Milestones, NoTwoPanelsStandOnScreenTogether) {
  ShopGame g("milestone-order");
  Panels p;
  // Both panels are asked for before any frame runs, and three frames then give the waiting one
  // every chance to show up wrongly beside the first.
  p.lvUp->Show(4);
  p.stageUp->Show(" x1.5");
  g.Do("frames 3");
  EXPECT_EQ(p.Open(), "level ");
  p.lvUp->HideUI();
  g.Do("frames 1");
  EXPECT_EQ(p.Open(), "stage ") << "the stage-up panel follows at the latest one frame later";
  EXPECT_EQ(g.State()["stageUpPanel"]["text"], " x1.5");

  // While the stage-up panel stands, a new highest drill and a level-up both wait; the
  // new-drill panel asked first and shows first.
  p.maxDrill->Show(5);
  p.lvUp->Show(6);
  g.Do("frames 3");
  EXPECT_EQ(p.Open(), "stage ");
  p.stageUp->HideUI();
  g.Do("frames 1");
  EXPECT_EQ(p.Open(), "max ");
  p.maxDrill->HideUI();
  g.Do("frames 1");
  EXPECT_EQ(p.Open(), "level ");
  EXPECT_EQ(g.State()["levelUpPanel"]["level"], 6);
}

TEST(Milestones, AMergeThatLevelsUpShowsTheNewDrillFirstAndCreditsTheRewardOnce) {
  ShopGame g("milestone-merge");
  ASSERT_TRUE(MergeControl::current->NewMergeObejct(1, false));
  ASSERT_TRUE(MergeControl::current->NewMergeObejct(1, false));
  // One point short, so the experience of a single merge has to carry the player over the
  // threshold.
  LvData::current->ExPoint->val(14);  // level 2 needs 15
  // Read after the two drills are placed and before the drag. No drill works in the field, so the
  // level's reward is all that can move the purse.
  BigInt gold = BigInt::FromString(g.Gold());
  g.Do("drag board/cell1 board/cell0");
  Panels p;
  auto s = g.State();
  EXPECT_EQ(s["level"]["level"], 2);
  EXPECT_EQ(p.Open(), "max ");
  BigInt credited = BigInt::FromString(g.Gold()) - gold;
  EXPECT_EQ(credited, BigInt(31000)) << "the level's gold, credited as the level rose";
  EXPECT_EQ(s["currency"]["fairystone"], 5);

  // The panel has no close button until its 1.25 s spiral is over, so a tap before that would hit
  // nothing.
  g.Do("advance 1.5");
  g.Do("tap maxDrillPanel/box/close");
  g.Do("frames 1");
  EXPECT_EQ(p.Open(), "level ");
  // Level 2 lists a cell, a working drill, gold and fairystone, 0.3 s apart.
  EXPECT_EQ(RewardKinds(g.State()), (std::vector<std::string>{"cell", "drill", "coin", "gem"}));
  std::vector<int> shown;
  // The samples fall halfway between slots, at 0.15, 0.45, 0.75, 1.05 and 1.35 s, while slots
  // appear at 0.3, 0.6, 0.9 and 1.2 s. The counts are therefore 0 to 4, and a frame of drift
  // changes none of them.
  for (int i = 0; i < 5; ++i) {
    g.Do("advance 0.15");
    shown.push_back(g.State()["levelUpPanel"]["slotsShown"]);
    g.Do("advance 0.15");
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(p.lvUp->effectObjects[1]->AddedDrillCountObject->activeSelf()) << "the extra drill shows its marker";
  EXPECT_FALSE(p.lvUp->effectObjects[1]->RewardItemImage->activeSelf());

  g.Do("tap levelUpPanel/box/close");
  int flying = 0;
  // Each active coin adds 1; only the presence of flying coins matters, not their number.
  for (auto* img : p.lvUp->flyCoins) flying += img->activeSelf();
  EXPECT_GT(flying, 0) << "coins fly to the top bar";
  g.Do("advance 2");
  s = g.State();
  EXPECT_EQ(p.Open(), "");
  EXPECT_EQ(BigInt::FromString(s["currency"]["gold"].get<std::string>()) - gold, BigInt(31000)) << "not credited a second time";
  EXPECT_EQ(s["currency"]["fairystone"], 5);
}

TEST(Milestones, TheLevelUpPanelListsWhatTheLevelBrings) {
  // Rows count from zero, so index 10 is level 11 and index 11 is level 12. Level 12 keeps its
  // gold and loses only the fairystone.
  json levels = shop_testing::SourceTable("lvData");
  levels[10]["rewardGold"] = "0";  // level 11 brings nothing
  levels[10]["rewardFairystone"] = 0;
  levels[11]["rewardFairystone"] = 0;
  ShopGame g("milestone-rewards", {{"lvData", levels}});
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
    LvUpEffectUIControl::current->Show(c.lv);
    // Longer than the 1.2 s that four slots need at 0.3 s apart, so slotsShown has reached its
    // final value, or stayed 0 for the empty list of level 11.
    g.Do("advance 1.5");
    auto s = g.State();
    EXPECT_EQ(s["levelUpPanel"]["level"], c.lv);
    EXPECT_EQ(RewardKinds(s), c.kinds) << "level " << c.lv;
    EXPECT_EQ(s["levelUpPanel"]["slotsShown"], c.kinds.size());
    LvUpEffectUIControl::current->HideUI();
    g.Do("advance 0.4");
  }
}

TEST(Milestones, ASpiralClosedEarlyRunsOutAndTheNextStartsAfresh) {
  ShopGame g("milestone-spiral");
  auto* p = MaxDrillUpEffectUIControl::current.get();
  p->Show(3);
  g.Do("advance 0.3");
  ASSERT_TRUE(p->nowAnim);
  EXPECT_NE(p->before1->localPosition, p->originPos1) << "the drills move";
  p->HideUI();
  // With the 0.3 s before the close this makes 1.5 s, past the spiral's 1.25 s, although the panel
  // is hidden.
  g.Do("advance 1.2");
  EXPECT_FALSE(p->nowAnim) << "the spiral ended in the background after 1.25 s";
  EXPECT_TRUE(p->MaxDrillImage->activeSelf());
  EXPECT_EQ(p->MaxDrillImage->sprite, "art/drill_3.svg");

  // Show has to undo what the first spiral left behind: the old drills return to their starting
  // place and size, the picture of the level below (4 − 1 = 3) is set, and the new drill stays
  // hidden until the spiral ends.
  p->Show(4);
  EXPECT_TRUE(p->NowThisPanelShow);
  EXPECT_EQ(p->before1->localScale, (engine::Vec2{1, 1}));
  EXPECT_EQ(p->before1->localPosition, p->originPos1);
  EXPECT_EQ(p->BeforeDrillImage->sprite, "art/drill_3.svg");
  EXPECT_FALSE(p->MaxDrillImage->activeSelf());
  g.Do("advance 2.3");  // 1.25 s of spiral, then 1 s of the new drill's pop
  EXPECT_EQ(p->MaxDrillImage->localScale, (engine::Vec2{1, 1}));
  EXPECT_TRUE(p->CloseBtnObject->activeSelf());
}

TEST(AdvertGate, GrantsAtOnceOnlineAndNothingOffline) {
  testing_support::TestApp t;
  auto* gate = t.root->Add<ADControlDummy>();
  int granted = 0;
  engine::Platform::Get().ForceNetwork(false);
  EXPECT_FALSE(gate->ADShow([&] { ++granted; }));
  EXPECT_EQ(granted, 0);
  EXPECT_FALSE(gate->networkReachable());
  engine::Platform::Get().ForceNetwork(true);
  EXPECT_TRUE(gate->ADShow([&] { ++granted; }));
  EXPECT_EQ(granted, 1) << "on the caller's stack, before ADShow returns";
  EXPECT_TRUE(gate->ADShow(nullptr)) << "an empty action with a network";
  // The platform object outlives the test, so the forced network state is lifted here by hand;
  // ShopGame does this in its destructor.
  engine::Platform::Get().ForceNetwork(std::nullopt);
}

}  // namespace
