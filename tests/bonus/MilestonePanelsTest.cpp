// The three milestone panels wait for each other: no two stand on screen together.
#include "support/GameSteps.h"

#include "bonus/LvUpEffectObject.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/StageUpEffectUIControl.h"
#include "board/MergeControl.h"
#include "engine/scene/Widgets.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::GameSteps;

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
