/*
 * Assembles the node trees of three celebration panels and stores pointers to their changeable
 * parts in the panels' own fields, so that later code can fill in pictures and amounts without
 * searching the tree. Each builder adds its panel to the root, lets MakeFrame lay out the box and
 * title, then places children at positions relative to the box centre. BuildMilestones adds the
 * gate to the data node first, runs the builders, and returns the panels for the main scene's
 * panel stack.
 */
#include "scene/MilestoneScreen.h"

#include "bonus/LvUpEffectObject.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/MilestoneGate.h"
#include "bonus/StageUpEffectUIControl.h"
#include "engine/scene/Widgets.h"
#include "scene/Component.h"
#include "scene/NodeHelpers.h"
#include "scene/PanelFrame.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace scenes {
namespace {

constexpr Color kTitleInk = Color::Rgb(0x5a3a1a);

MaxDrillUpEffectUIControl* BuildMaxDrillPanel(Node* root) {
  auto* panel = root->Add<MaxDrillUpEffectUIControl>();
  PanelFrame f = MakeFrame(panel, {600, 760}, {360, 620}, TextKey{"maxDrillTitle"});
  panel->TitleLabel = f.title;
  const Vec2 c{0, -40};
  // An empty node on the same point as the burst and the big drill. The two earlier drills stand
  // 150 to its left and right, so this is the midpoint between them.
  panel->Center = f.box->Add<Node>("center");
  panel->Center->localPosition = c;
  // Added before the drill pictures so that it is drawn behind them.
  auto* burst = Picture(f.box, "burst", "art/burst.svg", {400, 400}, c);
  panel->EffectObject = burst;
  auto* before1 = Picture(f.box, "before1", "", {140, 140}, c + Vec2{-150, 0});
  auto* before2 = Picture(f.box, "before2", "", {140, 140}, c + Vec2{150, 0});
  // Each earlier drill is held by two fields that point to the same node: moving it through one
  // also moves what the other shows.
  panel->before1 = before1;
  panel->before2 = before2;
  panel->BeforeDrillImage = before1;
  panel->BeforeDrillImage2 = before2;
  panel->MaxDrillImage = Picture(f.box, "drill", "", {240, 240}, c);
  panel->DrillNameLabel = Label(f.box, "name", 30, {540, 56}, {0, 190}, {.colour = kTitleInk, .outline = false});
  panel->CloseBtnObject = CaptionButton(f.box, "close", "art/button_green.svg", {260, 96}, {0, 290}, TextKey{"close"}, [panel] { panel->HideUI(); });
  // The burst and the close button start switched off. The button's tap handler cannot run until
  // the button is activated through CloseBtnObject.
  burst->SetActive(false);
  panel->CloseBtnObject->SetActive(false);
  return panel;
}

LvUpEffectUIControl* BuildLevelUpPanel(Node* root) {
  auto* panel = root->Add<LvUpEffectUIControl>();
  PanelFrame f = MakeFrame(panel, {620, 700}, {360, 620}, TextKey{"lvUpTitle"});
  Picture(f.box, "glow", "art/burst.svg", {300, 300}, {0, -130});
  auto* badge = Picture(f.box, "badge", "art/level_badge.svg", {170, 170}, {0, -130});
  panel->LvLabel = Label(badge, "level", 72, {170, 170}, {0, 4});
  for (int i = 0; i < 4; ++i) {
    auto* slot = f.box->Add<LvUpEffectObject>("slot" + std::to_string(i));
    // Four slots 142 apart, centred on the box: x is -213, -71, 71 and 213. With frames 120 wide,
    // 22 remains between neighbours.
    slot->localPosition = {-213.f + 142.f * static_cast<float>(i), 70};
    slot->EffectObject = Picture(slot, "sparkle", "art/burst.svg", {150, 150}, {0, -10});
    Picture(slot, "frame", "art/cell.svg", {120, 120}, {0, -10});
    slot->RewardItemImage = Picture(slot, "item", "", {84, 84}, {0, -12});
    // Lies on the same spot as the item picture, so the two overlap if both are active in one
    // slot.
    slot->AddedDrillCountObject = Picture(slot, "drillCount", "art/icon_drillcount.svg", {92, 92}, {0, -12});
    slot->RewardCount = Label(slot, "count", 30, {140, 40}, {0, 74}, {.colour = kInk, .outline = false, .fit = true});
    // The sparkle is switched off separately from its slot, so activating the slot alone does not
    // show it.
    slot->EffectObject->SetActive(false);
    slot->SetActive(false);
    panel->effectObjects.push_back(slot);
  }
  CaptionButton(f.box, "close", "art/button_green.svg", {260, 96}, {0, 250}, TextKey{"ok"}, [panel] { panel->HideUI(); });

  return panel;
}

StageUpEffectUIControl* BuildStageUpPanel(Node* root) {
  auto* panel = root->Add<StageUpEffectUIControl>();
  PanelFrame f = MakeFrame(panel, {580, 520}, {360, 600}, TextKey{"newStageTitle"});
  Picture(f.box, "glow", "art/burst.svg", {280, 280}, {0, -10});
  Label(f.box, "caption", 36, {500, 50}, {0, -80}, TextKey{"earningUp"}, {.colour = kTitleInk, .outline = false});
  Picture(f.box, "coin", "art/coin.svg", {90, 90}, {-150, 10});
  panel->EarningUpLabel = Label(f.box, "value", 72, {320, 100}, {40, 10}, {.colour = kGoldInk, .fit = true});
  CaptionButton(f.box, "close", "art/button_green.svg", {260, 96}, {0, 160}, TextKey{"ok"}, [panel] { panel->HideUI(); });
  return panel;
}

}  // namespace

std::vector<UIPanelBack*> BuildMilestones(Node* root, Node* data) {
  data->Add<Component<MilestoneGate>>("MilestoneGate");
  MaxDrillUpEffectUIControl* maxDrill = BuildMaxDrillPanel(root);
  LvUpEffectUIControl* lvUp = BuildLevelUpPanel(root);
  StageUpEffectUIControl* stageUp = BuildStageUpPanel(root);
  // Plain pointers to nodes already added under the root; the caller must not delete them.
  return {maxDrill, lvUp, stageUp};
}

}  // namespace scenes
