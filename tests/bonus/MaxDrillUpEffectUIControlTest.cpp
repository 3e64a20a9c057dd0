// The new-highest-drill panel's spiral.
#include "support/GameSteps.h"

#include "bonus/MaxDrillUpEffectUIControl.h"
#include "engine/scene/Widgets.h"

#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;

TEST(MaxDrillUpEffectUIControl, ASpiralClosedEarlyRunsOutAndTheNextStartsAfresh) {
  GameSteps g("milestone-spiral");
  auto* p = MaxDrillUpEffectUIControl::current.get();
  p->Show(3);
  g.Do("advance 0.3");
  ASSERT_TRUE(p->nowAnim);
  EXPECT_NE(p->before1->localPosition, p->originPos1) << "the drills move";
  // Closed 0.3 s into the spiral; the 1.2 s that follow bring it to 1.5 s, past its end at 1.25 s.
  p->HideUI();
  g.Do("advance 1.2");
  EXPECT_FALSE(p->nowAnim) << "the spiral ended in the background after 1.25 s";
  EXPECT_TRUE(p->MaxDrillImage->activeSelf());
  EXPECT_EQ(p->MaxDrillImage->sprite, "art/drill_3.svg");

  // No time passes before the next checks, so they see what Show itself resets: both old drills
  // back at their start and full size, showing level 3, one below the new drill, which is hidden
  // again.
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

}  // namespace
