// The achievement panel and its badge: what a claim pays and how it answers, a tap on an
// unfinished quest, and the panel once every quest is claimed.
#include "support/ProgressSteps.h"
#include "support/SettingsSteps.h"

#include "bonus/AchievementUIControl.h"

#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::ActiveNums;
using testing_support::CellNums;
using testing_support::CloseQuests;
using testing_support::GameSteps;
using testing_support::OpenQuests;
using testing_support::QuestTable;

// Only looks for the name in the list of recent sounds, not at when it sounded, so it also finds a
// sound from an earlier step as long as the list still holds it.
bool Played(const json& s, const char* effect) {
  for (const auto& p : s["audio"]["recent"]) {
    if (p["effect"] == effect) return true;
  }
  return false;
}

TEST(AchievementUIControl, TheBadgeShowsWhileAQuestCanBeClaimedAndAClaimPaysOnce) {
  // The second number of each pair is the count the quest asks for, so {3, 2} reads "0/2" below,
  // and the 7 is the reward shown as "x7".
  GameSteps g("quest-claim", {{"quest", QuestTable({{2, 1}, {3, 2}, {4, 1}, {5, 1}}, 7)}});
  std::vector<int> bursts;
  AchievementUIControl::current->GemEffectShow = [&bursts](int n) { bursts.push_back(n); };
  EXPECT_FALSE(g.State()["achievementPanel"]["badge"]);
  g.PutDrills({1, 1});
  g.Do("drag board/cell0 board/cell1");
  g.CloseCelebrations();
  EXPECT_TRUE(g.State()["achievementPanel"]["badge"]);

  // The badge comes back with a claimable quest after a restart.
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  // Set again for the control of the new launch, so that the claim below is recorded in the same
  // list.
  AchievementUIControl::current->GemEffectShow = [&bursts](int n) { bursts.push_back(n); };
  EXPECT_TRUE(g.State()["achievementPanel"]["badge"]);

  OpenQuests(g);
  auto s = g.State();
  // The table has four quests but the panel lists three. Claiming quest 0 lets quest 3 in, which
  // turns {0, 1, 2} into {1, 2, 3}.
  ASSERT_EQ(CellNums(s), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(s["achievementPanel"]["cells"][0]["claimable"]);
  EXPECT_EQ(s["achievementPanel"]["cells"][1]["progress"], "0/2");
  EXPECT_EQ(s["achievementPanel"]["cells"][1]["reward"], "x7");
  // Read before both taps: the unfinished quest must leave this amount as it is, and the claim
  // must then add exactly 7 to it.
  const int before = s["currency"]["fairystone"];

  // An unfinished quest: the tap only clicks.
  g.Do("tap achievementPanel/box/list/content/cell1/claim");
  s = g.State();
  EXPECT_EQ(s["currency"]["fairystone"], before);
  EXPECT_EQ(ActiveNums(s), (std::vector<int>{0, 1, 2}));

  g.Do("tap achievementPanel/box/list/content/cell0/claim");
  s = g.State();
  EXPECT_EQ(s["currency"]["fairystone"], before + 7);
  EXPECT_EQ(CellNums(s), (std::vector<int>{1, 2, 3})) << "the list is rebuilt at once";
  // The three quests now listed are all unfinished, so nothing is left to claim and the badge goes
  // out.
  EXPECT_FALSE(s["achievementPanel"]["badge"]);
  EXPECT_TRUE(Played(s, "claim"));
  EXPECT_EQ(bursts, (std::vector<int>{7})) << "the fairystone burst is asked for the reward";
  EXPECT_TRUE(AchievementUIControl::current->ClaimToken->activeSelf()) << "the token rises";
  g.Do("advance 1");
  EXPECT_FALSE(AchievementUIControl::current->ClaimToken->activeSelf());
}

TEST(AchievementUIControl, OnceEveryQuestIsClaimedThePanelSaysSo) {
  // With a single quest in the table, one claim is enough to reach the end of the list.
  GameSteps g("quest-empty", {{"quest", QuestTable({{2, 1}})}});
  g.PutDrills({1, 1});
  g.Do("drag board/cell0 board/cell1");
  g.CloseCelebrations();
  OpenQuests(g);
  // A claimable quest still counts as listed; the panel turns empty through the claim, not through
  // the quest being fulfilled.
  EXPECT_FALSE(g.State()["achievementPanel"]["empty"]);
  g.Do("tap achievementPanel/box/list/content/cell0/claim");
  auto s = g.State();
  EXPECT_TRUE(s["achievementPanel"]["cells"].empty());
  EXPECT_TRUE(s["achievementPanel"]["empty"]);
  CloseQuests(g);
}

// The bottom bar's button and the panel it opens have one name, in every language.
TEST(AchievementUIControl, TheQuestsButtonAndThePanelItOpensHaveOneNameInEveryLanguage) {
  using namespace testing_support;
  GameSteps g("quests-name");
  std::set<std::string> names;
  for (const char* language : {"English", "Korean", "Japanese", "ChineseSimplified", "ChineseTraditional"}) {
    SCOPED_TRACE(language);
    OpenSettings(g);
    TapSetting(g, std::string("language/") + language);
    CloseSettings(g);
    // Read anew in each pass, after the language has changed and before the panel opens, so that
    // the title is compared with the word of the same language.
    const std::string button = LabelTexts(g)["bottombar/achievement/label"];
    OpenQuests(g);
    EXPECT_EQ(LabelTexts(g)["achievementPanel/box/ribbon/title"], button);
    CloseQuests(g);
    // The set is empty only in the first pass, so the literal word is pinned for English alone.
    // The other languages are checked for agreement and for being different.
    if (names.empty()) EXPECT_EQ(button, "Quests");
    names.insert(button);
  }
  // A set drops duplicates: if two languages shared a word, or a switch of language had no effect,
  // fewer than five would remain.
  EXPECT_EQ(names.size(), 5u) << "each language has its own word";
}

}  // namespace
