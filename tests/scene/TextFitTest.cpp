// Every text the game shows fits its label in each of the five languages: measured with the
// fonts the labels draw with, on the main screen, the shop, the settings panel and the import
// confirmation.
#include "support/SettingsSteps.h"
#include "support/ShopSteps.h"

#include "engine/core/Assets.h"

#include <SDL_ttf.h>

#include <map>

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

// How far the label's text reaches beyond its box, in pixels (0 when it fits).
float Overflow(Fonts& fonts, const VxLabel& l) {
  TTF_Font* f = fonts.Get(l.font, static_cast<int>(std::lround(l.fontSize)));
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

}  // namespace
