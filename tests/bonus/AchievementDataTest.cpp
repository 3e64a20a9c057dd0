// The quests: which are active, what counts towards them, claiming, the order the panel shows
// them in, and what a restart keeps.
#include "support/ProgressSteps.h"

#include "shop/DrillStoreData.h"

#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::ActiveNums;
using testing_support::ActiveQuests;
using testing_support::CellNums;
using testing_support::CloseQuests;
using testing_support::CloseShop;
using testing_support::GameSteps;
using testing_support::OpenQuests;
using testing_support::OpenShop;
using testing_support::QuestTable;
using testing_support::ShopCell;
using testing_support::SourceTable;
using Quests = std::vector<std::pair<int, int>>;

// (num, needLv, needQuantity): (0, 2, 5), (1, 2, 10), (2, 3, 5), (3, 4, 5), (4, 5, 5).
json ExampleTable() { return QuestTable({{2, 5}, {2, 10}, {3, 5}, {4, 5}, {5, 5}}); }

// n level-2 drills bought on the quick-buy strip (which sells levels 1 and 2 at drill level 6),
// each thrown away again so the board never fills.
void BuyLevelTwo(GameSteps& g, int n) {
  for (int i = 0; i < n; ++i) {
    g.PressQuickBuy(1);
    g.Do("frames 1");
    g.ThrowAway(0);
  }
}

TEST(AchievementData, TheActiveListTakesTheFirstUnclaimedQuestOfEachOfTheLowestLevels) {
  GameSteps g("quests-list", {{"quest", ExampleTable()}});
  EXPECT_EQ(ActiveNums(g.State()), (std::vector<int>{0, 2, 3}));
  g.SetHighestDrillLevel(6);
  g.SetGold("10000000");
  BuyLevelTwo(g, 5);
  ASSERT_TRUE(g.State()["achievements"]["active"][0]["claimable"]);

  // Claimed with the highest active level at 4: quest 4 (level 5) comes in, not quest 1.
  OpenQuests(g);
  g.Do("tap achievementPanel/box/list/content/cell0/claim");
  EXPECT_EQ(ActiveNums(g.State()), (std::vector<int>{2, 3, 4}));

  // After a restart the list is built afresh: quest 1 comes back for level 2.
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  auto s = g.State();
  EXPECT_EQ(ActiveNums(s), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s["achievements"]["claimed"], 1);
}

TEST(AchievementData, MergesAndGoldPurchasesCountButFairystoneAndFreeDrillsDoNot) {
  GameSteps g("quests-count", {{"quest", ExampleTable()}});
  g.PutDrills({1, 1});
  g.Do("drag board/cell0 board/cell1");  // one level-2 drill
  g.CloseCelebrations();
  EXPECT_EQ(ActiveQuests(g.State()), (Quests{{0, 1}, {2, 0}, {3, 0}})) << "the merged result's level counts, once";
  g.ThrowAway(1);

  // Gold, on the strip and in the shop.
  g.SetHighestDrillLevel(6);
  g.SetGold("10000000");
  BuyLevelTwo(g, 1);
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell1/gold");
  CloseShop(g);
  EXPECT_EQ(ActiveQuests(g.State())[0], (std::pair{0, 3}));

  // Fairystone buys levels 2 and 3 when the highest drill is 5; nothing counts.
  g.SetHighestDrillLevel(5);
  g.SetFairystone(50);
  OpenShop(g);
  ASSERT_EQ(ShopCell(g.State(), 2)["kind"], "fairystone");
  g.Do("tap shopPanel/box/list/content/cell1/fairystone");
  CloseShop(g);
  ASSERT_EQ(g.State()["currency"]["fairystone"], 50 - std::stoi(SourceTable("drillData")[1]["gemPrice"].get<std::string>())) << "bought";
  EXPECT_EQ(ActiveQuests(g.State())[0], (std::pair{0, 3}));

  // The free drill of the advert (level 4 at drill level 8) does not count either.
  g.SetHighestDrillLevel(8);
  DrillStoreData::current->FreeDrillTimeStamp->val(GameSteps::StampBeforeNextTick(30));
  g.Tick();
  ASSERT_EQ(g.State()["shop"]["freeDrillLv"], 4);
  g.PressQuickBuy(2);
  g.Do("frames 1");
  int fours = 0;
  const json board = g.State()["board"]["cells"];
  for (const auto& c : board) fours += c.value("level", 0) == 4;
  ASSERT_EQ(fours, 1) << "the free drill is on the board";
  EXPECT_EQ(ActiveQuests(g.State()), (Quests{{0, 3}, {2, 0}, {3, 0}}));
}

TEST(AchievementData, CountingPastTheGoalStopsAtTheGoalAndARestartKeepsTheCount) {
  GameSteps g("quests-goal", {{"quest", ExampleTable()}});
  g.SetHighestDrillLevel(6);
  g.SetGold("10000000");
  BuyLevelTwo(g, 7);
  auto s = g.State();
  EXPECT_EQ(ActiveQuests(s)[0], (std::pair{0, 5}));
  EXPECT_TRUE(s["achievements"]["active"][0]["claimable"]);
  // A count from another table's save that the quest cannot hold is brought back as well.
  g.WriteStoredInt("achievementquant2", 99);
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  EXPECT_EQ(ActiveQuests(g.State()), (Quests{{0, 5}, {2, 5}, {3, 0}}));
}

TEST(AchievementData, ThePanelPutsClaimableQuestsFirstThenTheOthersByLevel) {
  GameSteps g("quests-sort", {{"quest", QuestTable({{2, 1}, {3, 1}, {4, 1}, {6, 1}})}});
  EXPECT_EQ(ActiveNums(g.State()), (std::vector<int>{0, 1, 2}));
  g.PutDrills({3, 3});
  g.Do("drag board/cell0 board/cell1");  // quest 2 (level 4) is done
  g.CloseCelebrations();
  OpenQuests(g);
  auto s = g.State();
  EXPECT_EQ(CellNums(s), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(ActiveNums(s), (std::vector<int>{2, 0, 1})) << "the list itself is sorted";
  CloseQuests(g);
  g.PutDrills({1, 1});
  g.Do("drag board/cell0 board/cell2");  // quest 0 (level 2) is done too: by level among the done
  g.CloseCelebrations();
  OpenQuests(g);
  EXPECT_EQ(CellNums(g.State()), (std::vector<int>{0, 2, 1}));
}

TEST(AchievementData, FromDrillLevel21FourQuestsAreActiveDuringPlayAndAfterARestart) {
  GameSteps g("quests-wide");
  EXPECT_EQ(g.State()["achievements"]["active"].size(), 3u);
  g.SetHighestDrillLevel(20);
  EXPECT_EQ(g.State()["achievements"]["active"].size(), 3u);
  g.SetHighestDrillLevel(21);
  EXPECT_EQ(ActiveNums(g.State()), (std::vector<int>{0, 1, 2, 3})) << "widened at once, by the next level";
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  EXPECT_EQ(ActiveNums(g.State()), (std::vector<int>{0, 1, 2, 3})) << "the limit reads the saved highest drill";
}

}  // namespace
