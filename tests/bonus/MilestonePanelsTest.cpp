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

}  // namespace
