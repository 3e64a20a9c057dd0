// The wait before the next advert reward, on the advert buttons: a cooling button is dimmed and
// counts down; without an advert provider the buttons say what they give, not "Watch Video".
#include "ads/AdCooldownLabel.h"
#include "engine/scene/Widgets.h"
#include "support/GameSteps.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;

std::string Text(const char* key) { return TextUnit::GetText(StringFileName::defaults, key); }
void OpenSpeedPanel(GameSteps& g) {
  g.Do("tap bottombar/speed");
  g.Do("advance 0.3");
  ASSERT_TRUE(g.State()["doubleSpeed"]["open"]);
}
// A missing node is reported here but still returned as null. The callers' dynamic_cast passes
// null on, and their ASSERT stops the test before it is used.
engine::Node* At(GameSteps& g, const char* path) {
  engine::Node* n = g.app().scene()->Find(path);
  EXPECT_NE(n, nullptr) << path;
  return n;
}

TEST(AdCooldownLabel, ACoolingButtonIsDimmedAndShowsWhenItIsReady) {
  GameSteps g("ad-cooling");
  OpenSpeedPanel(g);
  auto* button = dynamic_cast<engine::Image*>(At(g, "doubleSpeedPanel/box/ad"));
  auto* time = dynamic_cast<VxLabel*>(At(g, "doubleSpeedPanel/box/ad/cooldown/time"));
  ASSERT_TRUE(button && time);
  EXPECT_EQ(button->color.a, 1.f);
  EXPECT_FALSE(time->activeInHierarchy()) << "no countdown before a reward";

  g.JustAfterClockTick();
  g.Do("tap doubleSpeedPanel/box/ad");
  // One frame lets the button and its label take up the new wait without moving the countdown on
  // by a second.
  g.Do("frames 1");
  EXPECT_LT(button->color.a, 1.f) << "dimmed while cooling";
  EXPECT_TRUE(time->activeInHierarchy());
  EXPECT_EQ(time->GetText(), "3:00");
  g.Do("advance 1");
  EXPECT_EQ(time->GetText(), "2:59") << "the countdown follows the clock";
  // Together with the second before, this makes 180 s, the whole "3:00" wait.
  g.Do("advance 179");
  EXPECT_EQ(button->color.a, 1.f) << "bright again when ready";
  EXPECT_FALSE(time->activeInHierarchy());
}

TEST(AdCooldownLabel, WithoutAProviderButtonsSayFreeNotWatchVideo) {
  struct Case {
    std::vector<std::string> settings;
    const char* caption;
  };
  // No settings stands for a game without a provider; the second case names one. Each case starts
  // its own game.
  for (const Case& c : {Case{{}, "adFree"}, Case{{"Ads.provider=video"}, "adShow"}}) {
    GameSteps g("ad-caption", {}, c.settings);
    // Buttons on two different panels are checked, so a caption set on just one of them fails.
    for (const char* path : {"doubleSpeedPanel/box/ad/label", "goldBoxPanel/box/ad/label"}) {
      SCOPED_TRACE(path);
      auto* label = dynamic_cast<VxLabel*>(At(g, path));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetText(), Text(c.caption));
    }
    auto* icon = dynamic_cast<engine::Image*>(At(g, "doubleSpeedPanel/box/ad/icon"));
    ASSERT_NE(icon, nullptr);
    // Comparing two truth values tests both directions: the icon must be there with a provider and
    // absent without one.
    EXPECT_EQ(icon->sprite == "art/icon_ad.svg", !c.settings.empty()) << "a video icon only where a video is shown";
  }
  // The captions above are compared through the same text lookup on both sides, so this line pins
  // the actual word.
  EXPECT_EQ(Text("adFree"), "Free");
}

}  // namespace
