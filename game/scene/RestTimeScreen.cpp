/*
 * Lays out the offline reward's panel as a tree of pictures, labels and buttons, and hands the
 * parts that change to the RestTimeReward node through its public pointers. The amounts and the
 * time away get no text here; the panel has to write them. Taps go the other way, through lambdas
 * that call the panel.
 */
#include "scene/RestTimeScreen.h"

#include "ads/ADControlDummy.h"
#include "bonus/RestTimeReward.h"
#include "engine/scene/Widgets.h"
#include "scene/NodeHelpers.h"
#include "scene/PanelFrame.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

using engine::Color;
using engine::TextAlign;
using engine::Vec2;

namespace scenes {

UIPanelBack* BuildRestTimePanel(engine::Node* root) {
  auto* panel = root->Add<RestTimeReward>();
  PanelFrame f = MakeFrame(panel, {600, 840}, {360, 630}, TextKey{"offlineEarnings"});
  Picture(f.box, "glow", "art/burst.svg", {230, 230}, {0, -240});
  Picture(f.box, "icon", "art/icon_offline.svg", {120, 120}, {0, -240});
  // A long absence ("24855d 3h 14m 7s") shrinks to fit.
  panel->AwayLabel = Label(f.box, "away", 28, {540, 44}, {0, -150}, {.colour = kInk, .outline = false, .fit = true});
  Picture(f.box, "coin", "art/coin.svg", {70, 70}, {-160, -78});
  panel->RewardOriginLabel = Label(f.box, "reward", 58, {330, 80}, {50, -78}, {.colour = kGoldInk, .align = TextAlign::Left, .fit = true});
  panel->CapLabel = Label(f.box, "cap", 23, {520, 36}, {0, -16}, {.colour = kInk, .outline = false, .bold = false});
  auto* explain = Label(f.box, "explain", 24, {520, 70}, {0, 44}, TextKey{ADControlDummy::ExplainKey("extraOfflineExplain")}, {.colour = kInk, .outline = false, .bold = false});
  explain->wrap = true;

  // What the advert and the fairystone claims pay: three times the reward.
  Label(f.box, "times", 34, {90, 50}, {-160, 118}, {.colour = kGoldInk})->SetText("x3");
  Picture(f.box, "coin3", "art/coin.svg", {46, 46}, {-100, 118});
  panel->RewardMultiplyLabel = Label(f.box, "multiplied", 38, {300, 56}, {80, 118}, {.colour = kGoldInk, .align = TextAlign::Left, .fit = true});

  auto* ad = TapButton(f.box, "ad", "art/button_yellow.svg", {260, 100}, {-136, 212}, [panel] { panel->AdShowBtnClicked(); });
  auto* adIcon = Picture(ad, "icon", ADControlDummy::IconSprite(), {60, 60}, {-92, -3});
  Label(ad, "label", 23, {176, 60}, {36, -3}, TextKey{ADControlDummy::ButtonKey()});
  // At 64 below the advert button's middle, the countdown is centred on y 276, in the gap between
  // the button's lower edge (262) and the top of collect (280).
  AdCountdown(ad, {0, 64});
  panel->AdImages = {ad, adIcon};
  auto* gem = TapButton(f.box, "fairystone", "art/button_blue.svg", {260, 100}, {136, 212}, [panel] { panel->FairystoneBtnClicked(); });
  Picture(gem, "gem", "art/gem.svg", {56, 56}, {-40, -3});
  // Taken from the constant, so the label follows a change of price.
  Label(gem, "price", 36, {90, 60}, {24, -3})->SetText(std::to_string(RestTimeReward::kFairystonePrice));

  // Collect hides the panel directly, and unlike the shop's panels this frame gets no CloseCross.
  CaptionButton(f.box, "collect", "art/button_green.svg", {280, 100}, {0, 330}, TextKey{"collect"}, [panel] { panel->HideUI(); });
  // Both lines start hidden, so setting their text is not enough: the panel must also activate
  // them when they apply.
  panel->AwayLabel->SetActive(false);
  panel->CapLabel->SetActive(false);
  return panel;
}

}  // namespace scenes
