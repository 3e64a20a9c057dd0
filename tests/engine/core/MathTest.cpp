// A node's rotation turns its children's offsets; drawing and hit-testing share this one turn.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace {

TEST(Math, RotateTurnsXTowardsYByTheGivenDegrees) {
  struct Case {
    float degrees;
    engine::Vec2 from, to;
  };
  const Case cases[] = {
      {0, {3, 4}, {3, 4}},     {90, {1, 0}, {0, 1}},   {-90, {1, 0}, {0, -1}},
      {180, {2, 5}, {-2, -5}}, {360, {2, 5}, {2, 5}},  {45, {1, 1}, {0, 1.41421356f}},
  };
  for (const Case& c : cases) {
    const engine::Vec2 got = engine::Rotate(c.from, c.degrees);
    EXPECT_NEAR(got.x, c.to.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(got.y, c.to.y, 1e-5f) << c.degrees;
  }
}

}  // namespace
