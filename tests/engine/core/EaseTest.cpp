// Eases map progress 0…1; whatever a curve does in between, a tween must start and land
// exactly where it was told.
#include "engine/core/Ease.h"

#include <gtest/gtest.h>

namespace {

TEST(Ease, EveryCurveIsExactlyZeroAtZeroAndExactlyOneAtOne) {
  for (int e = static_cast<int>(engine::Ease::Linear); e <= static_cast<int>(engine::Ease::InOutBounce); ++e) {
    auto ease = static_cast<engine::Ease>(e);
    EXPECT_EQ(engine::Evaluate(ease, 0.f), 0.f) << engine::Name(ease);
    EXPECT_EQ(engine::Evaluate(ease, 1.f), 1.f) << engine::Name(ease);
    EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.f) << engine::Name(ease) << ": before the start";
    EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.f) << engine::Name(ease) << ": after the end";
  }
}

}  // namespace
