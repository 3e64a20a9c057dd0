// The gauge's fill and colour ramp.
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"
#include "ui/VxGauge.h"

#include <gtest/gtest.h>

namespace {

TEST(VxGauge, FillIsClampedAndTheRampBlendsNeighbours) {
  testing_support::TestApp t;
  auto* bar = t.root->Add<engine::Image>("bar", "", engine::Vec2{200, 20});
  VxGauge g;
  g.spriteRenderer = bar;
  g.UseChangeColor = true;
  g.setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(g.fillAmount(), 1.f);
  EXPECT_EQ(bar->color, (engine::Color{0, 1, 0, 1})) << "full is the last colour";
  g.setFillAmount(0.25f);
  EXPECT_NEAR(bar->color.r, 1.f, 1e-5);
  // Red has a green part of 0 and yellow one of 0.92, so a fill of 0.25, midway between them on
  // the ramp, gives 0.46.
  EXPECT_NEAR(bar->color.g, 0.46f, 1e-5) << "halfway between red and yellow";
  EXPECT_FLOAT_EQ(bar->localScale.x, 0.25f);
  // The left edge of the 200 wide bar is at -100. At a quarter it is 50 wide, so its centre has to
  // sit at -75 to keep that edge in place.
  EXPECT_FLOAT_EQ(bar->localPosition.x, -100 + 25) << "the sprite stretches from its left edge";
  g.SetValue(3, 0);
  EXPECT_FLOAT_EQ(g.fillAmount(), 0.f) << "no range: empty, not a division by zero";
}

}  // namespace
