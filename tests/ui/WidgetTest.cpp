// The small interface widgets: the gauge's fill and colour ramp, the panel tween's guard, and the
// frame-rate readout.
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"
#include "ui/FrameUI.h"
#include "ui/UIAnimTween.h"
#include "ui/VxGauge.h"

#include <gtest/gtest.h>

namespace {

TEST(VxGauge, FillIsClampedAndTheRampBlendsNeighbours) {
  testing_support::TestApp t;
  auto* bar = t.root->Add<engine::Image>("bar", "", engine::Vec2{200, 20});
  VxGauge g;
  g.spriteRenderer = bar;
  g.UseChangeColor = true;
  // A fill above 1 is held at 1, so the colour and the scale are worked out from the clamped
  // value, not from 1.7.
  g.setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(g.fillAmount(), 1.f);
  EXPECT_EQ(bar->color, (engine::Color{0, 1, 0, 1})) << "full is the last colour";
  g.setFillAmount(0.25f);
  EXPECT_NEAR(bar->color.r, 1.f, 1e-5);
  EXPECT_NEAR(bar->color.g, 0.46f, 1e-5) << "halfway between red and yellow";
  EXPECT_FLOAT_EQ(bar->localScale.x, 0.25f);
  // The scale shrinks the sprite about its centre, so the gauge also has to shift it: a quarter of
  // 200 is 50, and half of that from the edge at -100 is -75.
  EXPECT_FLOAT_EQ(bar->localPosition.x, -100 + 25) << "the sprite stretches from its left edge";
  g.SetValue(3, 0);
  EXPECT_FLOAT_EQ(g.fillAmount(), 0.f) << "no range: empty, not a division by zero";
}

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
  // 0.1 s and 0.2 s together outlast the 0.2 s duration, so the opening is done and the next Play
  // is accepted.
  t.Run(0.2);
  EXPECT_EQ(panel->localScale, (engine::Vec2{1, 1}));
  tween.Play(false);
  t.Run(0.3);
  EXPECT_EQ(panel->localScale, (engine::Vec2{0, 0}));
  // The opening and the accepted closing each complete once; the ignored call adds nothing.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(once, 1);
}

TEST(FrameUI, ShowsTheAverageRateInItsColour) {
  struct Case {
    double fps;
    const char* text;
    engine::Color colour;
  };
  // One rate for each colour: green at 60, yellow at 20, red at 8. The text has two decimals even
  // for a whole rate.
  const Case cases[] = {{60, "60.00 FPS", {0, 1, 0}}, {20, "20.00 FPS", {1, 0.92f, 0.016f}}, {8, "8.00 FPS", {1, 0, 0}}};
  for (const auto& c : cases) {
    // A new application for each rate keeps frames of the previous rate out of the average.
    testing_support::TestApp t;
    auto* text = t.root->Add<engine::Text>("fps");
    t.root->Add<FrameUI>(text);
    // Each frame lasts 1 / fps, 0.125 s at 8, and the run goes a little past one second so that
    // the readout has been filled in.
    t.Run(1.1, 1.0 / c.fps);
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(text->color, c.colour) << c.text;
  }
}

}  // namespace
