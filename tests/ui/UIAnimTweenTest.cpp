// The panel tween's guard and its one-time actions.
#include "support/TestApp.h"
#include "ui/UIAnimTween.h"

#include <gtest/gtest.h>

namespace {

TEST(UIAnimTween, APlayAskedForWhileOneRunsIsIgnoredAndOneTimeActionsRunOnce) {
  testing_support::TestApp t;
  auto* panel = t.root->Add<engine::Node>("panel");
  UIAnimTween tween;
  tween.UIObjectTransform = panel;
  tween.StartValue = {0, 0};
  tween.EndValue = {1, 1};
  tween.duration = 0.2f;
  int completions = 0, once = 0;
  tween.OnCompleteEvent.Add([&] { ++completions; });
  tween.SetOnCompleteEvent([&] { ++once; }, true);
  tween.Play(true);
  t.Run(0.1);
  tween.Play(false);  // ignored: the opening still runs
  // The opening takes 0.2 s and has had 0.1 s, so this run carries it past its end; had the second
  // call turned it round, the scale could not be 1.
  t.Run(0.2);
  EXPECT_EQ(panel->localScale, (engine::Vec2{1, 1}));
  tween.Play(false);
  t.Run(0.3);
  EXPECT_EQ(panel->localScale, (engine::Vec2{0, 0}));
  EXPECT_EQ(completions, 2);
  // The action added with true is dropped after the opening ends, so the closing does not count
  // here.
  EXPECT_EQ(once, 1);
}

}  // namespace
