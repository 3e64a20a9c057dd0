#include "scene/BonusScreen.h"

#include "ads/ADControlDummy.h"
#include "balance/FormulaData.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/UFOControl.h"
#include "bonus/UFORewardControl.h"
#include "engine/scene/Widgets.h"
#include "scene/NodeHelpers.h"
#include "scene/PanelFrame.h"
#include "shop/FreeDrillControl.h"
#include "shop/FreeGoldBoxUIControl.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/Layout.h"
#include "ui/TouchableObject.h"
#include "ui/VxLabel.h"

#include <functional>
#include <string>
#include <vector>

using engine::Color;
using engine::Image;
using engine::Node;
using engine::TextAlign;
using engine::Vec2;

namespace scenes {
namespace {

// The UFO crosses the sky of the digging field, from beyond its left edge to beyond its right.
constexpr float kUfoY = 236;
// Positions are centres: with a width of 144 the saucer at x = -120 spans -192 to -48, so it
// starts wholly left of x = 0.
constexpr Vec2 kUfoStart{-120, kUfoY};
constexpr Vec2 kUfoEnd{840, kUfoY};
constexpr Vec2 kUfoSize{144, 96};

// A text of a few lines on the cream panel, following the language.
VxLabel* Explain(Node* box, const char* name, const char* key, Vec2 pos, std::vector<TextUnit::Param> params = {}) {
  VxLabel* l = Label(box, name, 28, {480, 120}, pos, {.colour = kInk, .outline = false, .bold = false});
  l->wrap = true;
  l->Bind(StringFileName::defaults, key, std::move(params));
  return l;
}

// An advert button and a 3-fairystone button side by side; returns their images.
struct GrantButtons {
  // Each list holds the button's own image first and its icon second. The text label on the button
  // is not included, so a control given the list reaches only the pictures.
  std::vector<Image*> ad, fairystone;
};
GrantButtons AddGrantButtons(Node* box, float y, std::function<void()> ad, std::function<void()> fairystone) {
  GrantButtons out;
  auto* adBtn = TapButton(box, "ad", "art/button_yellow.svg", {250, 96}, {-132, y}, std::move(ad));
  auto* adIcon = Picture(adBtn, "icon", ADControlDummy::IconSprite(), {50, 50}, {-88, -3});
  Label(adBtn, "label", 24, {180, 60}, {32, -3}, TextKey{ADControlDummy::ButtonKey()});
  AdCountdown(adBtn, {0, 66});
  out.ad = {adBtn, adIcon};
  auto* gemBtn = TapButton(box, "fairystone", "art/button_blue.svg", {250, 96}, {132, y}, std::move(fairystone));
  auto* gem = Picture(gemBtn, "gem", "art/gem.svg", {58, 58}, {-40, -3});
  Label(gemBtn, "price", 38, {80, 60}, {26, -3})->SetText(std::to_string(DoubleSpeedControl::kFairystonePrice));
  out.fairystone = {gemBtn, gem};
  return out;
}

// ---- double speed

void BuildDoubleSpeed(Node* root, Node* bar, std::vector<UIPanelBack*>& panels) {
  auto* panel = root->Add<DoubleSpeedControl>();
  PanelFrame f = MakeFrame(panel, {580, 720}, {360, 620}, TextKey{"doubleSpeedTitle"});
  CloseCross(panel, f.box);
  Picture(f.box, "glow", "art/burst.svg", {300, 300}, {0, -130});
  Picture(f.box, "icon", "art/icon_speed.svg", {170, 170}, {0, -130});
  Picture(f.box, "mark", "art/mark_x2.svg", {110, 110}, {86, -70});
  panel->LeftTimeLabel = Label(f.box, "left", 48, {300, 64}, {0, 10}, {.colour = kGoldInk});
  Explain(f.box, "explain", "doubleSpeedExplain", {0, 100},
          {NumberFormat::getSecStringTimerType(FormulaData::DoubleSpeedDuration),
           NumberFormat::getSecStringTimerType(DoubleSpeedControl::kMaxLeftForGrant + FormulaData::DoubleSpeedDuration)});
  // The lambdas copy the panel pointer. Capturing by reference would leave them pointing at a
  // local variable that is gone once this function returns.
  GrantButtons b = AddGrantButtons(f.box, 240, [panel] { panel->AdShowBtnClicked(); }, [panel] { panel->FairystoneUseBtnClicked(); });
  panel->AdImages = b.ad;
  panel->FairystoneImages = b.fairystone;

  // The button in the bottom bar's last slot, with its countdown under it.
  auto* button = TapButton(bar, "speed", "art/icon_speed.svg", {96, 96}, {300, -14}, [panel] { panel->Show(); });
  // The label's centre is 62 below the button's. Half the button is 48 and half the label 15, so
  // the text begins right at the button's lower edge.
  panel->LeftTimeBtnLabel = Label(button, "label", 20, {104, 30}, {0, 62});
  auto* mark = Picture(button, "mark", "art/mark_x2.svg", {46, 46}, {34, -34});
  // Starts hidden; the control gets the pointer as ActiveMark on the next line.
  mark->SetActive(false);
  panel->ActiveMark = mark;
  panels.push_back(panel);
}

// ---- the UFO and its reward

void BuildUfo(Node* root, std::vector<UIPanelBack*>& panels) {
  // Over the field and its drills, under every panel.
  auto* ufo = root->Add<UFOControl>();
  ufo->sortingLayer = layout::kLayerUI;
  ufo->StartPos = ufo->Add<Node>("start");
  ufo->StartPos->localPosition = kUfoStart;
  ufo->EndPos = ufo->Add<Node>("end");
  ufo->EndPos->localPosition = kUfoEnd;
  auto* saucer = ufo->Add<TouchableObject>("saucer", kUfoSize);
  saucer->localPosition = kUfoStart;
  ufo->Trail = Picture(saucer, "trail", "art/ufo_trail.svg", {150, 60}, {-112, 10});
  ufo->Art = Picture(saucer, "art", "art/ufo.svg", kUfoSize, {0, 0});
  saucer->touchEvent = [ufo] { ufo->UFOTouched(); };
  saucer->SetActive(false);
  ufo->UFOObject = saucer;

  // While five-fold earnings run: a golden shimmer over the field and the seconds left.
  // Along the field's edges only (a full-field overlay would blend every pixel of the field),
  // in the ground behind the drills and the labels.
  Node* ground = root->Find("field/view");
  auto* glow = (ground ? ground : root)->Add<Node>("goldRush");
  glow->SetWorldPosition(layout::kField.Center());
  const float w = layout::kField.w, h = layout::kField.h;
  Picture(glow, "top", "art/gold_rush_top.svg", {w, 90}, {0, -h * 0.5f + 45});
  Picture(glow, "bottom", "art/gold_rush_bottom.svg", {w, 90}, {0, h * 0.5f - 45});
  Picture(glow, "left", "art/gold_rush_left.svg", {90, 320}, {-w * 0.5f + 45, 0});
  Picture(glow, "right", "art/gold_rush_right.svg", {90, 320}, {w * 0.5f - 45, 0});
  glow->SetActive(false);
  auto* five = root->Add<Node>("fiveTimes");
  five->localPosition = {656, 214};
  Picture(five, "mark", "art/mark_x5.svg", {64, 64}, {0, 0});
  // The time left as a clock ("0:59"), a gap apart from the mark, so that it does not read as
  // a factor of the mark.
  VxLabel* seconds = Label(five, "seconds", 30, {90, 40}, {-92, 0}, {.colour = kGoldInk, .align = TextAlign::Right});
  five->SetActive(false);

  auto* panel = root->Add<UFORewardControl>();
  PanelFrame f = MakeFrame(panel, {600, 720}, {360, 620}, TextKey{"gold5Time"});
  panel->TitleLabel = f.title;
  f.title->fontSize = 32;  // the longer of the two titles fits the ribbon
  CloseCross(panel, f.box);
  Picture(f.box, "glow", "art/burst.svg", {320, 320}, {0, -110});
  panel->fiveTimesValue = "art/coin.svg";  // gold, "X5" under it
  panel->RewardImage = Picture(f.box, "reward", panel->fiveTimesValue, {190, 190}, {0, -110});
  panel->UnderImageText = Label(f.box, "under", 56, {200, 70}, {0, 20}, {.colour = kGoldInk, .fit = true});
  // The four drills' level, as the board's pieces show theirs, and the full-board warning (the
  // panel finds them by these names).
  auto* badge = Picture(f.box, "level", "art/level_badge.svg", {72, 72}, {84, -176});
  Label(badge, "lv", 32, {72, 72}, {0, 1}, {.fit = true});
  badge->SetActive(false);
  Label(f.box, "boardFull", 24, {540, 40}, {0, -232}, {.colour = Color::Rgb(0xd0342c), .outline = false, .fit = true})->SetActive(false);
  Explain(f.box, "explain", ADControlDummy::ExplainKey("ufoExplain").c_str(), {0, 110});
  GrantButtons b = AddGrantButtons(f.box, 240, [panel] { panel->AdShowBtnClicked(); }, [panel] { panel->FairystoneBtnClicked(); });
  panel->AdImages = b.ad;
  panel->Ufo = ufo;
  panel->GoldGetEffect = glow;
  panel->FiveTimeLeftSecLabel = seconds;
  panel->FiveTimeLabelObject = five;
  panel->FiveTimeTransform = five;
  panels.push_back(panel);
}

// ---- free boxes and the gold box

void BuildGoldBox(Node* root, std::vector<UIPanelBack*>& panels) {
  root->Add<FreeDrillControl>();
  auto* panel = root->Add<FreeGoldBoxUIControl>();
  PanelFrame f = MakeFrame(panel, {580, 680}, {360, 620}, TextKey{"freeGoldTitle"});
  panel->TitleLabel = f.title;
  CloseCross(panel, f.box);
  Picture(f.box, "glow", "art/burst.svg", {330, 330}, {0, -100});
  Picture(f.box, "gold", "art/gold_pile.svg", {250, 190}, {0, -100});
  auto* amount = Plate(f.box, "amount", {380, 76}, {0, 40}, Color::Rgb(0x24304f), 38);
  Picture(amount, "coin", "art/coin.svg", {56, 56}, {-150, 0});
  panel->GoldLabel = Label(amount, "gold", 44, {280, 64}, {20, 0}, {.colour = kGoldInk, .fit = true});
  Explain(f.box, "explain", ADControlDummy::ExplainKey("goldBoxExplain").c_str(), {0, 125});
  auto* ad = TapButton(f.box, "ad", "art/button_yellow.svg", {330, 104}, {0, 240}, [panel] { panel->AdBtnClicked(); });
  auto* icon = Picture(ad, "icon", ADControlDummy::IconSprite(), {64, 64}, {-110, -3});
  Label(ad, "label", 32, {230, 70}, {30, -3}, TextKey{ADControlDummy::ButtonKey()});
  AdCountdown(ad, {0, 70});
  panel->AdImages = {ad, icon};
  panels.push_back(panel);
}

}  // namespace

BonusScene BuildBonus(Node* root) {
  BonusScene out;
  // The order of these three calls is the order of the panels in the list, and so the order in
  // which the back key looks at them.
  BuildDoubleSpeed(root, root->Find("bottombar"), out.panels);
  BuildUfo(root, out.panels);
  BuildGoldBox(root, out.panels);
  return out;
}

}  // namespace scenes
