// Every text the game shows fits its label in each of the five languages: measured with the
// fonts the labels draw with, at the size they were last drawn, on the main screen, the shop,
// the settings panel and the import confirmation. Every label that shows an amount shrinks the
// longest amount of every unit into its box, on every screen that shows one; every other label
// that shows player or game data (names, levels, counts, times, percentages, the save code,
// messages with numbers in them) holds the widest value it can be given.
#include "support/SettingsSteps.h"
#include "support/ShopSteps.h"

#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/UFORewardControl.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/core/Assets.h"
#include "settings/SettingsControl.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

using namespace testing_support;

class Fonts {
 public:
  Fonts() {
    if (!TTF_WasInit()) TTF_Init();
  }
  ~Fonts() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
  }
  TTF_Font* Get(const std::string& font, int px) {
    auto key = font + "#" + std::to_string(px);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(engine::assets::Path(font).c_str(), px);
    open_[key] = f;
    return f;
  }

 private:
  std::map<std::string, TTF_Font*> open_;
};

// How far the label's text reaches beyond its box, in pixels (0 when it fits), at the size it
// was last drawn (the canvas is drawn 1:1 headless).
float Overflow(Fonts& fonts, const VxLabel& l) {
  TTF_Font* f = fonts.Get(l.font, static_cast<int>(std::lround(l.shownFontSize())));
  if (!f) return 1e9f;
  if (!l.wrap) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, l.text.c_str(), &w, &h);
    return std::max(0.f, static_cast<float>(w) - l.size.x);
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, l.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(l.size.x));
  if (!s) return 1e9f;
  // A line's box holds its ascent and descent; a little of the last line's gap may hang out.
  float over = std::max(0.f, static_cast<float>(s->h) - l.size.y - 0.25f * l.fontSize);
  SDL_FreeSurface(s);
  return over;
}

TEST(TextFit, EveryTextFitsItsLabelInEveryLanguage) {
  GameSteps g("text-fit");
  g.SetPlayerLevel(6);
  g.PutDrills({1, 2, 3, 4});
  g.SetGold("123456789012345678901234567890");
  g.SetFairystone(12345);  // "12.35K", the longest a player meets
  g.Do("drag board/cell3 field");
  OpenShop(g);
  g.CloseCelebrations();
  OpenSettings(g);
  const std::string code = ExportCode(g);
  Fonts fonts;
  for (const char* language : {"English", "Korean", "Japanese", "ChineseSimplified", "ChineseTraditional"}) {
    SCOPED_TRACE(language);
    TapSetting(g, std::string("language/") + language);
    ImportCode(g, code);  // the confirmation, the longest message of all
    g.Do("draw");
    int checked = 0;
    ForEachLabel(g.app().scene(), [&](VxLabel& l) {
      if (l.text.empty() || l.size.x <= 0) return;
      ++checked;
      EXPECT_LE(Overflow(fonts, l), 1.f) << l.Path() << ": \"" << l.text << "\" in " << l.size.x << "x" << l.size.y;
    });
    EXPECT_GT(checked, 50);
    AnswerPopUp(g, "no");
  }
}

// The labels under a path whose segments may be "*" (any child): the cells of a list.
void Matching(engine::Node* node, const std::vector<std::string>& parts, size_t at, std::vector<VxLabel*>& out) {
  if (!node || !node->activeSelf()) return;
  if (at == parts.size()) {
    if (auto* l = dynamic_cast<VxLabel*>(node)) out.push_back(l);
    return;
  }
  for (const auto& c : node->children()) {
    if (parts[at] == "*" || c->name() == parts[at]) Matching(c.get(), parts, at + 1, out);
  }
}
std::vector<VxLabel*> Labels(GameSteps& g, const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  std::vector<VxLabel*> out;
  Matching(g.app().scene(), parts, 0, out);
  return out;
}

// The widest text of every unit: 999.999 of each letter from K to am, the plain 999, the
// scientific form of the largest, and the two-decimal form of the gem counts.
std::vector<std::string> LongestAmounts() {
  std::vector<std::string> out = {"999"};
  for (int digits = 6; digits <= 54; digits += 3) out.push_back(NumberFormat::ToMString(std::string(static_cast<size_t>(digits), '9'), NumberFormat::Notation::Letters));
  out.push_back(NumberFormat::ToMString(std::string(54, '9'), NumberFormat::Notation::Scientific));
  out.push_back(NumberFormat::ToMString(int64_t{999999}, NumberFormat::Notation::Letters));  // 1,000.00K
  return out;
}

using Format = std::function<std::string(const std::string&)>;
std::string Plain(const std::string& a) { return a; }
std::string PerSecond(const std::string& a) { return TextUnit::GetText(StringFileName::defaults, "perSec", {TextUnit::Param{a}}); }
std::string Times(const std::string& a) { return "x" + a; }

struct AmountLabel {
  const char* path;
  Format format;
};

// Shows every amount in the labels and checks each drawn label's width against its box.
void CheckAmounts(GameSteps& g, Fonts& fonts, const char* screen, const std::vector<AmountLabel>& labels) {
  SCOPED_TRACE(screen);
  const auto amounts = LongestAmounts();
  for (const auto& a : labels) {
    SCOPED_TRACE(a.path);
    auto found = Labels(g, a.path);
    ASSERT_FALSE(found.empty()) << "no label shows";
    for (const auto& amount : amounts) {
      const std::string text = a.format(amount);
      for (VxLabel* l : found) l->SetText(text);
      g.Do("draw");
      for (VxLabel* l : found) {
        EXPECT_TRUE(l->fit) << l->Path() << " shows amounts: it must fit them";
        EXPECT_LE(Overflow(fonts, *l), 1.f) << l->Path() << ": \"" << text << "\" at " << l->shownFontSize() << " in " << l->size.x;
        if (amount == "999") EXPECT_EQ(l->shownFontSize(), l->fontSize) << l->Path() << ": a short amount keeps the label's size";
      }
    }
  }
}

TEST(TextFit, EveryAmountLabelFitsTheLongestAmountOfEveryUnitInEveryLanguage) {
  Fonts fonts;
  for (const char* language : {"English", "Korean", "Japanese", "ChineseSimplified", "ChineseTraditional"}) {
    SCOPED_TRACE(language);
    GameSteps g("amount-fit");
    g.SetLastingLevel(3);
    g.SetHighestDrillLevel(5);  // the shop's first cells: gold, fairystone, fairystone
    g.PutWorkingDrills({3});
    OpenSettings(g);
    TapSetting(g, std::string("language/") + language);
    CloseSettings(g);

    CheckAmounts(g, fonts, "main screen",
                 {{"topbar/gold", Plain}, {"topbar/gem", Plain}, {"field/perSec", PerSecond}, {"bottombar/buy/content/*/pill/price", Plain}});
    OpenShop(g);
    CheckAmounts(g, fonts, "shop",
                 {{"shopPanel/box/purse/gold", Plain},
                  {"shopPanel/box/purse/gem", Plain},
                  {"shopPanel/box/list/content/*/earning", PerSecond},
                  {"shopPanel/box/list/content/*/gold/price", Plain},
                  {"shopPanel/box/list/content/*/fairystone/price", Plain}});
    CloseShop(g);
    g.Do("tap bottombar/upgrade");
    g.Do("advance 0.5");
    CheckAmounts(g, fonts, "upgrades", {{"upgradePanel/box/*/buy/price", Plain}});
    g.Do("tap upgradePanel/box/close");
    g.Do("advance 0.5");
    g.Do("tap bottombar/achievement");
    g.Do("advance 0.5");
    CheckAmounts(g, fonts, "quests", {{"achievementPanel/box/list/content/*/reward", Times}, {"achievementPanel/box/list/content/*/count", Plain}});
    g.Do("tap achievementPanel/box/close");
    g.Do("advance 0.5");

    // A merge to a new highest drill that reaches level 4: the new drill's panel first, then the level's rewards.
    g.PutDrills({5, 5});
    g.SetExperience(LvStaticData::current->ExpLv.at(3) - 1);
    g.Do("drag board/cell1 board/cell2");
    g.UntilMergeShown();  // the new drill's panel opens once the merge has shown
    g.Do("advance 1.5");
    g.Do("tap maxDrillPanel/box/close");
    g.Do("advance 1.5");
    ASSERT_TRUE(g.State()["levelUpPanel"]["open"]);
    CheckAmounts(g, fonts, "level-up", {{"levelUpPanel/box/*/count", Plain}});
    g.CloseCelebrations();

    g.PassStage();
    g.Do("advance 1");
    ASSERT_TRUE(g.State()["stageUpPanel"]["open"]);
    CheckAmounts(g, fonts, "new stage", {{"stageUpPanel/box/value", Times}});
    g.CloseCelebrations();

    g.QuitAndComeBackAfter(3600);
    g.Do("advance 1");
    ASSERT_TRUE(g.State()["restTime"]["open"]);
    CheckAmounts(g, fonts, "offline reward", {{"restTime/box/reward", Plain}, {"restTime/box/multiplied", Plain}});
  }
}

// Labels of game data other than amounts, and every value each can be given.
struct DataLabel {
  const char* path;
  std::vector<std::string> texts;
};

std::string Text(const char* key, std::vector<TextUnit::Param> params = {}) { return TextUnit::GetText(StringFileName::defaults, key, std::move(params)); }
TextUnit::Param Num(long long v) { return TextUnit::Param{v}; }
TextUnit::Param Str(std::string v) { return TextUnit::Param{std::move(v)}; }

// Shows each value in the labels under the path and checks every one against its box. A label
// that shrinks to fit is drawn with its widest few values; the others are measured as they are.
void CheckData(GameSteps& g, Fonts& fonts, const char* screen, const std::vector<DataLabel>& labels) {
  SCOPED_TRACE(screen);
  for (const auto& d : labels) {
    SCOPED_TRACE(d.path);
    auto found = Labels(g, d.path);
    ASSERT_FALSE(found.empty()) << "no label shows";
    ASSERT_FALSE(d.texts.empty());
    std::vector<std::string> texts = d.texts;
    const bool fits = std::any_of(found.begin(), found.end(), [](VxLabel* l) { return l->fit; });
    if (fits && texts.size() > 3) {
      TTF_Font* f = fonts.Get(found[0]->font, static_cast<int>(std::lround(found[0]->fontSize)));
      auto width = [f](const std::string& t) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, t.c_str(), &w, &h);
        return w;
      };
      std::sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) { return width(a) > width(b); });
      texts.resize(3);
    }
    for (const auto& text : texts) {
      for (VxLabel* l : found) l->SetText(text);
      if (fits) g.Do("draw");
      for (VxLabel* l : found) {
        const float over = Overflow(fonts, *l);
        EXPECT_LE(over, 1.f) << l->Path() << ": \"" << text << "\" at " << l->shownFontSize() << " in " << l->size.x << "x" << l->size.y << ", " << over << " over";
      }
    }
  }
}

std::vector<std::string> DrillNames(const std::string& before = {}) {
  std::vector<std::string> out;
  for (int lv = 1; lv <= FormulaData::MaxDrillLv; ++lv) out.push_back(before.empty() ? TextUnit::GetText(StringFileName::drillName, lv) : before);
  return out;
}

// The widest code the panel can show: a code of the font's widest Base64 letter.
std::string WidestCode(Fonts& fonts, const VxLabel& l) {
  TTF_Font* f = fonts.Get(l.font, static_cast<int>(std::lround(l.fontSize)));
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  char widest = 'A';
  int most = 0;
  for (char c : letters) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, std::string(1, c).c_str(), &w, &h);
    if (w > most) {
      most = w;
      widest = c;
    }
  }
  return SettingsControl::ShownCode("DS1." + std::string(2000, widest));
}

TEST(TextFit, EveryLabelOfGameDataHoldsItsWidestValueInEveryLanguage) {
  Fonts fonts;
  for (const char* language : {"English", "Korean", "Japanese", "ChineseSimplified", "ChineseTraditional"}) {
    SCOPED_TRACE(language);
    GameSteps g("data-fit");
    g.SetLastingLevel(3);
    g.SetHighestDrillLevel(8);
    g.PutWorkingDrills({3});
    g.PutDrills({1, 2});
    g.SetGold("100000000000000000000");
    OpenSettings(g);
    TapSetting(g, std::string("language/") + language);
    const std::string code = ExportCode(g);
    CheckData(g, fonts, "settings", {{"settingsPanel/box/code/text", {WidestCode(fonts, *Labels(g, "settingsPanel/box/code/text").at(0))}}});
    CloseSettings(g);

    const int levels = static_cast<int>(LvStaticData::current->ExpLv.size());
    std::vector<std::string> stages;
    for (int st = 1; st <= StageStaticData::current->LastStage(); ++st) stages.push_back(Text("earnings") + StageData::MultiplierText(StageStaticData::current->GetData(st).earingUp));
    std::vector<std::string> toasts = {Text("cellLockedExtra"), Text("fullDrill"), Text("mergeWorking"), Text("noDrillRot")};
    for (int cell = 0; cell < FormulaData::MaxDrillCountCell; ++cell) {
      if (LvData::LevelOpeningCell(cell) > 0) toasts.push_back(Text("cellLocked", {Num(LvData::LevelOpeningCell(cell))}));
    }
    g.Do("tap locked12");  // a toast
    g.Do("advance 0.1");
    CheckData(g, fonts, "main screen",
              {{"field/stageLabel", stages},
               {"field/slots", {"10/10"}},
               {"topbar/level/label", {std::to_string(levels)}},
               {"topbar/expText", {"100%", "99%"}},
               {"nextLevelText", {Text("nextPercent", {Str("100.0")}), Text("nextPercent", {Str("88.8")})}},
               {"board/*/*/badge/lv", {std::to_string(FormulaData::DrillLvLimit)}},
               {"bottombar/buy/content/*/badge/lv", {std::to_string(FormulaData::MaxDrillLv)}},
               {"toast/message/label", toasts}});

    // A discount, and a first level-1 drill: the shop's level-1 cell shows its tag.
    g.Do("tap bottombar/upgrade");
    g.Do("advance 0.5");
    std::vector<std::string> sales, rests, sold;
    const auto saleRows = SourceTable("reduceDrillPrice"), restRows = SourceTable("increaseRestTimeEarn");
    for (size_t k = 0; k < saleRows.size(); ++k) {
      const std::string lv = k == 0 ? "" : " Lv. " + std::to_string(k);
      sales.push_back(Text("reduceDrillPrice", {Num(saleRows[k]["salePercent"].get<int>())}) + lv);
      rests.push_back(Text("restTimeEarningUp", {Num(restRows[k]["increasePercent"].get<int>())}) + lv);
      sold.push_back(Text("percentOff", {Num(saleRows[k]["salePercent"].get<int>())}));
    }
    CheckData(g, fonts, "upgrades", {{"upgradePanel/box/sale/text", sales}, {"upgradePanel/box/restTime/text", rests}});
    g.Do("tap upgradePanel/box/sale/buy");
    g.Do("tap upgradePanel/box/close");
    g.Do("advance 0.5");
    g.PressQuickBuy(0);
    OpenShop(g);
    std::vector<std::string> names = DrillNames();
    names.push_back("?????");
    CheckData(g, fonts, "shop",
              {{"shopPanel/box/list/content/*/name", names},
               {"shopPanel/box/list/content/*/badge/lv", {std::to_string(FormulaData::MaxDrillLv)}},
               {"shopPanel/box/list/content/*/gold/sale/text", sold}});
    CloseShop(g);

    g.Do("tap bottombar/achievement");
    g.Do("advance 0.5");
    std::vector<std::string> titles, progress;
    for (const auto& q : SourceTable("quest")) {
      const int need = q["needQuantity"].get<int>();
      titles.push_back(Text("achievementCellTitle", {Num(q["needLv"].get<int>()), Num(need)}));
      progress.push_back(std::to_string(need) + "/" + std::to_string(need));
    }
    CheckData(g, fonts, "quests", {{"achievementPanel/box/list/content/*/title", titles}, {"achievementPanel/box/list/content/*/count", progress}});
    g.Do("tap achievementPanel/box/close");
    g.Do("advance 0.5");

    g.Do("tap bottombar/speed");
    g.Do("advance 0.5");
    CheckData(g, fonts, "double speed",
              {{"doubleSpeedPanel/box/left",
                {NumberFormat::getSecStringTimerType(DoubleSpeedControl::kMaxLeftForGrant + FormulaData::DoubleSpeedDuration), NumberFormat::getSecStringTimerType(3599)}}});
    g.Do("tap doubleSpeedPanel/box/close");
    g.Do("advance 0.5");

    g.AnswerDraws(0, UFORewardControl::kRewardTypes, {0});  // five-fold earnings
    g.OpenUfoReward();
    CheckData(g, fonts, "UFO", {{"ufoPanel/box/under", {"X5", "X4"}}});
    g.Do("tap ufoPanel/box/ad");
    g.Do("advance 0.5");
    CheckData(g, fonts, "five-fold", {{"fiveTimes/seconds", {std::to_string(UFORewardControl::kFiveTimesSeconds)}}});

    MultiDrillPurchaseControl::current->Show(12, 16);  // the most drills an offer holds
    g.Do("advance 0.5");
    CheckData(g, fonts, "multi-drill offer", {{"multiDrillPanel/box/count", {"x16"}}});
    g.Do("tap multiDrillPanel/box/close");
    g.Do("advance 0.5");

    // A merge to a new highest drill that reaches level 4: the new drill's panel, then the level's.
    g.PutDrills({8, 8});  // beside the working drill, the two drills and the one bought
    g.SetExperience(LvStaticData::current->ExpLv.at(3) - 1);
    g.Do("drag board/cell4 board/cell5");
    g.UntilMergeShown();  // the new drill's panel opens once the merge has shown
    g.Do("advance 1.5");
    std::vector<std::string> unlocked;
    for (int lv = 1; lv <= FormulaData::MaxDrillLv; ++lv) unlocked.push_back("Lv." + std::to_string(lv) + "  " + TextUnit::GetText(StringFileName::drillName, lv));
    CheckData(g, fonts, "new drill", {{"maxDrillPanel/box/name", unlocked}});
    g.Do("tap maxDrillPanel/box/close");
    g.Do("advance 1.5");
    ASSERT_TRUE(g.State()["levelUpPanel"]["open"]);
    CheckData(g, fonts, "level-up", {{"levelUpPanel/box/badge/level", {std::to_string(levels)}}});
    g.CloseCelebrations();

    // The confirmations that show numbers: a best drill thrown away, a save code to import.
    g.Do("drag board/cell5 trash");
    g.Do("advance 0.5");
    CheckData(g, fonts, "trash", {{"popup/box/message", {Text("trashConfirm", {Num(FormulaData::DrillLvLimit)})}}});
    AnswerPopUp(g, "no");
    OpenSettings(g);
    ImportCode(g, code);
    const std::string confirm = Text("importConfirm", {Num(levels), Str(NumberFormat::ToMString(std::string(54, '9'))), Num(FormulaData::DrillLvLimit)});
    CheckData(g, fonts, "import", {{"popup/box/message", {confirm, confirm + "\n" + Text("importRepairs", {Num(999)})}}});
    AnswerPopUp(g, "no");
    CloseSettings(g);

    // Away for a day, capped: how long, and the cap.
    g.QuitAndComeBackAfter(86400);
    g.Do("advance 1");
    ASSERT_TRUE(g.State()["restTime"]["open"]);
    std::vector<std::string> away, caps;
    for (int64_t t : {int64_t{59}, int64_t{3599}, int64_t{86399}, int64_t{863999}, int64_t{31535999}, int64_t{INT32_MAX}}) away.push_back(Text("offlineAway", {Str(NumberFormat::secToStringLong(t))}));
    for (const auto& row : restRows) caps.push_back(Text("offlineCap", {Str(NumberFormat::secToStringLong(row["maxRestTime"].get<int>()))}));
    CheckData(g, fonts, "offline reward", {{"restTime/box/away", away}, {"restTime/box/cap", caps}});
  }
}

}  // namespace
