// Levels from experience: one merge may cross several thresholds; the level goes straight to
// the highest reached and every level passed pays its reward once.
#include "support/GameSteps.h"

namespace {

using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::SourceTable;

TEST(LvData, AMergeOverSeveralThresholdsRaisesToTheHighestAndPaysEveryLevelOnce) {
  auto levels = SourceTable("lvData");
  const int need[] = {0, 10, 30, 60, 1000};
  for (size_t i = 0; i < 5; ++i) {
    levels[i]["needExp"] = need[i];
    levels[i]["rewardGold"] = std::to_string(100 * (i + 1));  // 100, 200, 300, ...
    levels[i]["rewardFairystone"] = static_cast<int>(i + 1);   // 1, 2, 3, ...
  }
  auto drills = SourceTable("drillData");
  drills[1]["exp"] = 65;  // a level-2 drill: from 0 straight past 10, 30 and 60
  GameSteps g("multi-level", {{"lvData", levels}, {"drillData", drills}});
  g.PutDrills({1, 1});
  BigInt gold = g.GoldValue();
  int gems = g.State()["currency"]["fairystone"];

  g.Do("drag board/cell1 board/cell0");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 2);
  EXPECT_EQ(s["level"]["level"], 4);
  EXPECT_EQ(g.GoldValue() - gold, BigInt(200 + 300 + 400)) << "levels 2, 3 and 4 each pay once";
  EXPECT_EQ(s["currency"]["fairystone"].get<int>() - gems, 2 + 3 + 4);
  EXPECT_EQ(s["level"]["cells"], 7);
  EXPECT_EQ(s["level"]["slots"], 5);

  // One level-up panel, after the new-drill one, showing all it brought.
  g.UntilMergeShown();
  ASSERT_TRUE(g.State()["maxDrillPanel"]["open"]);
  g.CloseCelebrations();  // the new highest drill
  g.Do("advance 2");
  s = g.State();
  ASSERT_TRUE(s["levelUpPanel"]["open"]);
  EXPECT_EQ(s["levelUpPanel"]["level"], 4);
  std::vector<std::string> texts;
  for (const auto& r : s["levelUpPanel"]["rewards"]) texts.push_back(r["kind"].get<std::string>() + " " + r["text"].get<std::string>());
  EXPECT_EQ(texts, (std::vector<std::string>{"cell 3", "drill 3", "coin 900", "gem 9"}));
  g.CloseCelebrations();
  g.Do("advance 5");
  EXPECT_FALSE(g.State()["levelUpPanel"]["open"]) << "no second panel";
  EXPECT_EQ(g.GoldValue() - gold, BigInt(900)) << "closing the panel credits nothing more";
}

}  // namespace
