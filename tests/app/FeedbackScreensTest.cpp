// The screenshot series of docs/feedback: each picture is a state a player reaches, taken with
// the driver's `screenshot`, and each is checked to show what it is meant to show. The run
// checks each picture is written; DS_WRITE_FEEDBACK=docs/feedback keeps the series there.
#include "support/ProgressSteps.h"
#include "support/SettingsSteps.h"
#include "support/ShopSteps.h"
#include "support/TutorialSteps.h"

#include "balance/DrillStaticData.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

#include <fmt/format.h>

#include <cmath>
#include <regex>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Into DS_WRITE_FEEDBACK, or checked and removed again.
void Shot(ScenarioGame& g, const std::string& name) {
  const char* keep = std::getenv("DS_WRITE_FEEDBACK");
  fs::path file = keep ? fs::path(keep) / (name + ".png") : g.dataDir() / (name + ".png");
  g.Do("screenshot " + file.string());
  EXPECT_TRUE(fs::exists(file)) << file;
  if (!keep) fs::remove(file);
}

// The longest amount a unit letter shows: 999.999 of it ("999.999ab" has 21 digits).
std::string Nines(int digits) { return std::string(static_cast<size_t>(digits), '9'); }

// Celebrations queue one after another: closed until none is left.
void CloseEveryCelebration(GameSteps& g) {
  for (int i = 0; i < 100; ++i) {
    auto s = g.State();
    if (!s["stageUpPanel"]["open"] && !s["levelUpPanel"]["open"] && !s["maxDrillPanel"]["open"]) return;
    g.CloseCelebrations();
    g.Do("advance 0.5");
  }
  ADD_FAILURE() << "the celebrations never end";
}

TEST(FeedbackScreens, Loading) {
  ScenarioGame g("feedback-loading");
  g.Do("frames 2");
  EXPECT_EQ(g.State()["scene"], "Loading");
  Shot(g, "loading");
}

TEST(FeedbackScreens, ALockedCellSaysWhenItOpens) {
  GameSteps g("feedback-locked");
  g.PutDrills({1, 2});
  g.Do("tap locked5");
  g.Do("advance 0.3");
  EXPECT_FALSE(g.State()["toast"]["shown"].is_null());
  Shot(g, "locked-cell-toast");
}

TEST(FeedbackScreens, APurchaseThePurseCannotPayIsDimmed) {
  GameSteps g("feedback-dimmed");
  g.PutDrills({1, 2});
  g.SetGold("10");
  g.Do("advance 0.2");
  EXPECT_TRUE(g.State()["quickBuy"]["buttons"][0]["disabled"]);
  Shot(g, "dimmed-pill");
}

TEST(FeedbackScreens, OneOfTheBestDrillsIsThrownAwayOnlyAfterAYes) {
  GameSteps g("feedback-trash");
  g.PutDrills({6, 4, 3});
  g.Do("drag board/cell0 trash");
  g.Do("advance 0.5");
  EXPECT_FALSE(g.State()["popup"]["shown"].is_null());
  Shot(g, "trash-confirm");
}

TEST(FeedbackScreens, ACelebrationWaitsForTheShop) {
  GameSteps g("feedback-wait");
  g.PutDrills({1});
  g.Do("drag board/cell0 field");
  OpenShop(g);
  g.PassStage();
  g.Do("advance 1");
  EXPECT_FALSE(g.State()["stageUpPanel"]["open"]);
  Shot(g, "celebration-waits-1-shop");
  CloseShop(g);
  g.Do("advance 0.6");
  EXPECT_TRUE(g.State()["stageUpPanel"]["open"]);
  Shot(g, "celebration-waits-2-shown");
}

TEST(FeedbackScreens, WorkingDrillsOnTheBoardAndInTheField) {
  GameSteps g("feedback-work");
  g.SetPlayerLevel(6);
  g.PutWorkingDrills({7, 9, 12, 15});
  g.PutDrills({5, 7});
  g.Do("advance 2");
  CloseEveryCelebration(g);
  // A working drill is at rest only between its digs: wait for a moment when most stand still.
  auto resting = [] {
    int n = 0;
    for (DrillControl* d : DrillContainer::current->drillObjects) {
      if (d->nowWork && (d->localPosition - d->originPos).Length() < 1.5f) ++n;
    }
    return n;
  };
  for (int i = 0; i < 1200 && resting() < 3; ++i) g.Do("frames 1");
  EXPECT_GE(resting(), 3) << "the drills never stood still together";
  Shot(g, "working-drills");
}

TEST(FeedbackScreens, LongAmountsFitTheirLabels) {
  GameSteps g("feedback-amounts");
  g.SetLastingLevel(10);
  g.SetHighestDrillLevel(60);
  g.SetStage(500);  // earnings x5000: a stage lasts long enough for the pictures
  g.PutWorkingDrills({60, 60, 60, 60, 60, 60, 60, 60, 60, 60});
  g.SetFairystone(2147483647);
  g.SetGold(Nines(54));  // 999.999am
  g.Do("frames 1");
  Shot(g, "amounts-main");
  OpenShop(g);
  g.SetGold(Nines(54));
  g.Do("frames 1");
  Shot(g, "amounts-shop");
  CloseShop(g);
  // The other languages' fonts (Korean last: the offline reward follows in it).
  for (auto [language, tag] : {std::pair{"Japanese", "ja"}, {"ChineseSimplified", "zh-hans"}, {"ChineseTraditional", "zh-hant"}, {"Korean", "ko"}}) {
    CloseEveryCelebration(g);
    OpenSettings(g);
    TapSetting(g, std::string("language/") + language);
    CloseSettings(g);
    OpenShop(g);
    Shot(g, std::string("amounts-shop-") + tag);
    CloseShop(g);
  }
  g.QuitAndComeBackAfter(8 * 3600);
  g.Do("advance 3.5");  // ten drills back at work, up to 0.3 s apart
  EXPECT_TRUE(g.State()["restTime"]["open"]);
  Shot(g, "amounts-offline-ko");
}

// A game some hours in: its exported code, of which the panel shows the two ends, in the
// panel's box in each language the player may read it in.
TEST(FeedbackScreens, TheExportedSaveCodeStaysInItsBox) {
  GameSteps g("feedback-code");
  g.SetLastingLevel(14);
  g.SetHighestDrillLevel(19);
  g.SetStage(9);
  g.PutWorkingDrills({15, 16, 17, 17});
  g.PutDrills({12, 14, 19, 9, 13, 13});
  g.SetGold("48213577019283");
  g.SetFairystone(377);
  g.Do("advance 2");
  CloseEveryCelebration(g);
  OpenSettings(g);
  for (auto [language, tag] : {std::pair{"English", ""}, {"Japanese", "-ja"}}) {
    TapSetting(g, std::string("language/") + language);
    ExportCode(g);
    g.Do("draw");
    auto* code = dynamic_cast<VxLabel*>(g.app().scene()->Find("settingsPanel/box/code/text"));
    ASSERT_NE(code, nullptr);
    const float width = g.app().renderer->MeasureText(code->text, code->font, code->shownFontSize()).x;
    EXPECT_LE(width, code->size.x + 1) << "\"" << code->text << "\" at " << code->shownFontSize();
    Shot(g, std::string("save-code") + tag);
  }
}

TEST(FeedbackScreens, TheFieldGoesDeeperWithTheStage) {
  GameSteps g("feedback-depth");
  g.SetPlayerLevel(6);
  // Drills that dig less in a second than the first stage holds, so each stage set stays.
  g.PutWorkingDrills({5, 6, 7});
  for (int target : {1, 5, 13, 25, 37, 60}) {
    g.SetStage(target);
    g.Do("advance 1");
    EXPECT_EQ(g.State()["stage"]["stage"], target);
    Shot(g, "depth-stage" + std::to_string(target));
  }
}


// ---- screens that explain themselves

std::string Text(const char* key, std::vector<TextUnit::Param> params = {}) { return TextUnit::GetText(StringFileName::defaults, key, params); }

// What a node's label shows, empty when there is no such label.
std::string LabelText(ScenarioGame& g, const std::string& path) {
  auto* label = dynamic_cast<VxLabel*>(g.app().scene()->Find(path));
  return label ? label->GetText() : std::string{};
}

engine::Rect RectOf(ScenarioGame& g, const std::string& path) {
  const engine::Node* n = g.app().scene()->Find(path);
  EXPECT_NE(n, nullptr) << path;
  return n ? n->WorldRect() : engine::Rect{};
}


// Every step of the first play says in words what the finger asks.
TEST(FeedbackScreens, TheTutorialCaptionsEachStep) {
  FirstPlay g("feedback-tutorial");
  g.UntilFingerShows();
  auto t = g.Tutorial();
  EXPECT_EQ(t["state"], "firstBuy");
  EXPECT_EQ(t["caption"], Text("tutorialFirstBuy"));
  const std::string price = "bottombar/buy/content/button0/pill/price";
  EXPECT_FALSE(LabelText(g, price).empty());
  EXPECT_TRUE(engine::Rect::Intersect(RectOf(g, "finger/tap"), RectOf(g, price)).Empty()) << "the finger covers the price";
  Shot(g, "tutorial-buy");
  ASSERT_TRUE(g.TryFollowUntil("dragAndMerge"));
  g.UntilFingerShows();
  EXPECT_EQ(g.Tutorial()["caption"], Text("tutorialMerge"));
  Shot(g, "tutorial-merge");
  // The other steps, each with its own words, and none once it is over.
  std::map<std::string, std::string> seen;
  for (int i = 0; i < 60 && g.Step() != "end"; ++i) {
    const auto now = g.Tutorial();
    if (!now["caption"].get<std::string>().empty()) seen[now["state"]] = now["caption"];
    g.FollowOnce();
  }
  ASSERT_EQ(g.Step(), "end");
  EXPECT_EQ(g.Tutorial()["caption"], "");
  const std::pair<const char*, const char*> steps[] = {{"dragField", "tutorialField"}, {"boxShow", "tutorialBox"},  {"backToCell", "tutorialBack"},
                                                       {"dragAndMerge2", "tutorialMerge2"}, {"dragField2", "tutorialField2"}};
  for (const auto& [step, key] : steps) EXPECT_EQ(seen[step], Text(key)) << step;
}

// The bottom bar's "Quests" opens the quests, under the same name (in Korean too).
TEST(FeedbackScreens, TheQuestsPanelIsCalledWhatItsButtonSays) {
  GameSteps g("feedback-quests");
  for (const char* language : {"English", "Korean"}) {
    if (std::string(language) != "English") {
      OpenSettings(g);
      TapSetting(g, std::string("language/") + language);
      CloseSettings(g);
    }
    OpenQuests(g);
    EXPECT_EQ(LabelText(g, "achievementPanel/box/ribbon/title"), Text("questBtn"));
    EXPECT_EQ(LabelText(g, "bottombar/achievement/label"), Text("questBtn"));
    Shot(g, std::string("quests-panel") + (std::string(language) == "English" ? "" : "-ko"));
    CloseQuests(g);
  }
}

// The next-level figure says what it is when tapped.
TEST(FeedbackScreens, ATapOnTheNextLevelFigureSaysWhatItCounts) {
  GameSteps g("feedback-next");
  g.SetHighestDrillLevel(4);
  g.PutDrills({4, 3, 2});
  g.Do("tap nextLevelText");
  g.Do("advance 0.3");
  const auto s = g.State();
  const float percent = s["board"]["nextLevelPercent"];
  const std::string figure = fmt::format("{:.1f}", std::round(percent * 10.0) / 10.0);
  EXPECT_EQ(s["toast"]["shown"], Text("nextPercentExplain", {figure, 5LL}));
  Shot(g, "next-level-explained");
}

// The UFO's four drills show their level, and a full board is said before they are claimed.
TEST(FeedbackScreens, TheUfoDrillsShowTheirLevelAndWarnOfAFullBoard) {
  GameSteps g("feedback-ufo");
  g.SetHighestDrillLevel(6);
  int freeCells = 0;
  const auto board = g.State()["board"];
  for (const auto& c : board["cells"]) freeCells += c["active"].get<bool>() && !c.contains("level");
  g.PutDrills(std::vector<int>(static_cast<size_t>(freeCells), 3));
  g.AnswerDraws(0, 2, {1});  // the drills, not the five-fold gold
  g.OpenUfoReward();
  const auto s = g.State()["ufoReward"];
  EXPECT_EQ(s["reward"], "fourDrills");
  EXPECT_EQ(s["drillLevel"], std::to_string(DrillStaticData::current->GetDrillData(6).boxMax));
  EXPECT_EQ(s["boardFull"], Text("ufoBoardFull"));
  Shot(g, "ufo-drills-full");
}

// The five-fold countdown reads as a time, apart from the x5 mark.
TEST(FeedbackScreens, TheFiveFoldCountdownReadsAsATimeApartFromItsMark) {
  GameSteps g("feedback-five");
  g.SetFairystone(10);
  g.AnswerDraws(0, 2, {0});  // the five-fold gold
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/fairystone");
  g.Do("advance 1.5");
  const std::string label = g.State()["ufoReward"]["label"];
  EXPECT_TRUE(std::regex_match(label, std::regex("0:5[0-9]"))) << label;
  const engine::Rect time = RectOf(g, "fiveTimes/seconds"), mark = RectOf(g, "fiveTimes/mark");
  EXPECT_LE(time.x + time.w + 8, mark.x) << "the time runs into the mark";
  Shot(g, "five-fold-countdown");
}

// ---- effects no panel hides

// A box bought in the shop falls once the shop has closed, where the player sees it.
TEST(FeedbackScreens, ABoxBoughtInTheShopFallsWhenTheShopCloses) {
  GameSteps g("feedback-shop-box");
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 1);
  EXPECT_EQ(s["effects"]["fallingBoxes"]["falling"], 0) << "it falls behind the shop";
  EXPECT_EQ(s["effects"]["fallingBoxes"]["waiting"], 1);
  g.Do("advance 0.5");
  g.Do("tap shopPanel/box/close");
  bool fell = false;
  for (int i = 0; i < 60 && !fell; ++i) {
    g.Do("frames 1");
    fell = g.State()["effects"]["fallingBoxes"]["falling"] > 0;
  }
  EXPECT_TRUE(fell) << "no box fell after the shop closed";
  g.Do("frames 8");  // the shop gone, the box half-way down
  EXPECT_GT(g.State()["effects"]["fallingBoxes"]["falling"], 0);
  Shot(g, "shop-box-falls");
}

// A merge that brings a new highest drill: its effect plays to the end (the old level's copies
// crash together, the badge still showing the old level), and only then the panel opens.
TEST(FeedbackScreens, AMergeIsSeenBeforeItsCelebration) {
  GameSteps g("feedback-merge");
  g.Do("tap bottombar/buy");
  g.Do("tap bottombar/buy");
  g.Do("advance 1");
  g.Do("drag board/cell1 board/cell0");
  g.Do("advance 0.25");
  auto s = g.State();
  EXPECT_FALSE(s["maxDrillPanel"]["open"]) << "the panel hides the merge";
  ASSERT_EQ(s["effects"]["merges"].size(), 1u);
  EXPECT_EQ(s["effects"]["merges"][0]["copies"], 2);
  EXPECT_EQ(Cell(s, 0)["badge"], "1") << "the old level while its copies fly";
  Shot(g, "merge-effect-1-effect");
  g.UntilMergeShown();
  s = g.State();
  EXPECT_TRUE(s["maxDrillPanel"]["open"]);
  EXPECT_EQ(s["maxDrillPanel"]["level"], 2);
  EXPECT_EQ(Cell(s, 0)["badge"], "2");
  g.Do("advance 0.5");
  Shot(g, "merge-effect-2-panel");
}

}  // namespace
