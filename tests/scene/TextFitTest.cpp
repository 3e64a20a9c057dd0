// Every text the game shows fits its label in each of the five languages: measured with the
// fonts the labels draw with, at the size they were last drawn, on the main screen, the shop,
// the settings panel and the import confirmation. Every label that shows an amount shrinks the
// longest amount of every unit into its box, on every screen that shows one.
#include "support/SettingsSteps.h"
#include "support/ShopSteps.h"

#include "balance/LvStaticData.h"
#include "engine/core/Assets.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"

#include <SDL_ttf.h>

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

}  // namespace
