// The three milestone panels wait for each other: no two stand on screen together.
#include "support/GameSteps.h"
#include "support/MilestonePanels.h"

#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/StageUpEffectUIControl.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::GameSteps;
using testing_support::Panels;
using testing_support::RewardKinds;

TEST(MilestonePanels, NoTwoPanelsStandOnScreenTogether) {
  GameSteps g("milestone-order");
  Panels p;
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

TEST(MilestonePanels, ACelebrationDueWhileThePlayerShopsWaitsForTheShopToClose) {
  GameSteps g("milestone-shop");
  g.PutDrills({1});
  g.Do("drag board/cell0 field");  // digging on while the player shops
  g.Do("tap bottombar/shop");
  g.Do("advance 0.6");
  g.PassStage();
  g.Do("advance 1");
  auto s = g.State();
  EXPECT_TRUE(s["shopPanel"]["open"]);
  EXPECT_FALSE(s["stageUpPanel"]["open"]) << "not over the shop";
  g.Do("tap shopPanel/box/close");  // the shop's own button works
  g.Do("advance 0.5");
  s = g.State();
  EXPECT_FALSE(s["shopPanel"]["open"]);
  EXPECT_TRUE(s["stageUpPanel"]["open"]) << "shown once the shop has closed";
}

}  // namespace
