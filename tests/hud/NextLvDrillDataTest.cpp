// The next-level gauge: every drill on the board counts by how far it lies below the highest
// level reached (50 for an equal one, halving with each level below), the sum is capped at
// 100, and the label reads "Next" with one decimal.
#include "support/GameSteps.h"

#include "hud/NextLvDrillData.h"
#include "ui/VxLabel.h"

namespace {

using testing_support::GameSteps;

TEST(NextLvDrillData, SharesHalveWithEachLevelBelowTheHighest) {
  const std::pair<int, float> cases[] = {{0, 50}, {1, 25}, {2, 12.5f}, {3, 6.3f}, {9, 0.1f}, {10, 0}, {-1, 0}};
  for (auto [d, share] : cases) EXPECT_FLOAT_EQ(NextLvDrillData::Share(d), share) << d;
}

TEST(NextLvDrillData, TheGaugeSumsTheBoardCapsAtAHundredAndSaysSo) {
  struct Case {
    std::vector<int> drills;
    float percent;
    const char* text;
  };
  const Case cases[] = {
      {{}, 0, "Next 0.0%"},
      {{6, 5, 4}, 87.5f, "Next 87.5%"},
      {{5, 2}, 28.1f, "Next 28.1%"},    // 25 + 3.1
      {{6, 6, 6}, 100, "Next 100.0%"},  // 150, capped
  };
  for (const Case& c : cases) {
    GameSteps g("next-level");
    g.SetHighestDrillLevel(6);
    g.PutDrills(c.drills);
    auto s = g.State();
    EXPECT_FLOAT_EQ(s["board"]["nextLevelPercent"].get<float>(), c.percent) << c.text;
    EXPECT_EQ(static_cast<VxLabel*>(g.app().scene()->Find("nextLevelText"))->GetText(), c.text);
  }
}

}  // namespace
