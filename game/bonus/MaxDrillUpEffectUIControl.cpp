/*
 * Plays the merge of two previous-level drills into the new highest one. Show waits for the
 * stage-up panel and the gate, _show resets pictures and positions, and AnimStart sets nowAnim,
 * which lets Update move the spiral each frame. When the radius runs out, ShowMaxImage swaps the
 * pictures and brings in the close button; closing raises maxLvHideEvent.
 */
#include "bonus/MaxDrillUpEffectUIControl.h"

#include "bonus/MilestoneGate.h"
#include "bonus/StageUpEffectUIControl.h"
#include "drills/DrillImageContainer.h"
#include "engine/core/Time.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "text/Localize.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

#include <cmath>

MaxDrillUpEffectUIControl::MaxDrillUpEffectUIControl() : UIPanelBack("maxDrillPanel") {
  language_ = Localize::LocalChangeEvent.Subscribe([this] {
    // level_ is 0 until the first show, so there is no name to translate before that.
    if (level_ > 0) ShowName();
  });
}

void MaxDrillUpEffectUIControl::ShowName() {
  if (!DrillNameLabel) return;
  DrillNameLabel->SetText("Lv." + std::to_string(level_) + "  " + TextUnit::GetText(StringFileName::drillName, level_));
}

nlohmann::json MaxDrillUpEffectUIControl::StateJson() const {
  return {{"open", NowThisPanelShow}, {"level", level_}, {"spiral", nowAnim}, {"closeButton", CloseBtnObject && CloseBtnObject->activeSelf()}};
}

void MaxDrillUpEffectUIControl::Awake() {
  // The starting places are saved once here, because the spiral overwrites localPosition; _show
  // puts them back before each new spiral.
  if (before1) originPos1 = before1->localPosition;
  if (before2) originPos2 = before2->localPosition;
}

void MaxDrillUpEffectUIControl::Show(int MaxLv) { StartRoutine(waitForOtherView(MaxLv)); }

engine::Routine MaxDrillUpEffectUIControl::waitForOtherView(int MaxLv) {
  co_await engine::WaitUntil([] {
    auto* stage = StageUpEffectUIControl::current.get();
    return (!stage || !stage->NowThisPanelShow) && MilestoneGate::Open();
  });
  _show(MaxLv);
}

void MaxDrillUpEffectUIControl::_show(int MaxLv) {
  ShowUIDrillDown([this] { hide(); });
  level_ = MaxLv;
  if (EffectObject) EffectObject->SetActive(false);
  // The close button stays hidden until ShowMaxImage, after the spiral has ended.
  if (CloseBtnObject) CloseBtnObject->SetActive(false);
  ShowName();
  if (MaxLv > 1) {
    MaxDrillImage->sprite = DrillImageContainer::Image(MaxLv);
    BeforeDrillImage->sprite = DrillImageContainer::Image(MaxLv - 1);
    BeforeDrillImage2->sprite = DrillImageContainer::Image(MaxLv - 1);
    // A spiral of an earlier show may still be running its scale tweens.
    scale1_.Kill();
    scale2_.Kill();
    maxScale_.Kill();
    before1->localScale = {1, 1};
    before2->localScale = {1, 1};
    before1->localPosition = originPos1;
    before2->localPosition = originPos2;
    MaxDrillImage->localScale = {0, 0};
    BeforeDrillImage->SetActive(true);
    BeforeDrillImage2->SetActive(true);
  }
  AnimStart();
}

void MaxDrillUpEffectUIControl::AnimStart() {
  AudioSourcePool::AudioPlay(SfxEffect::maxDrillLv1);
  MaxDrillImage->SetActive(false);
  speed = 8;
  radius = 5;
  // Both angles are radians and grow by the same step in Update, so the two drills keep a fixed
  // angle between them.
  runningTime = 90;
  runningTime2 = -90;
  nowAnim = true;
  // The shrinking takes 3 s but the radius is used up after about 1.25 s (5 units at 4 a second),
  // so the drills are hidden while still partly shrunk.
  scale1_ = engine::tweens::Scale(before1, 0.f, 3);
  scale2_ = engine::tweens::Scale(before2, 0.f, 3);
}

void MaxDrillUpEffectUIControl::Update() {
  // Runs on after the panel closed, so that the next show finds the spiral finished.
  if (!nowAnim) return;
  float dt = engine::Time::deltaTime();
  engine::Vec2 c = Center ? Center->localPosition : engine::Vec2{};
  runningTime += dt * speed;
  // At the starting radius of 5 units and 34 pixels a unit, the drill circles 170 pixels from the
  // centre.
  newPos = {c.x + radius * unitPixels * std::cos(runningTime), c.y + radius * unitPixels * std::sin(runningTime)};
  before1->localPosition = newPos;
  runningTime2 += dt * speed;
  newPos2 = {c.x + radius * unitPixels * std::cos(runningTime2), c.y + radius * unitPixels * std::sin(runningTime2)};
  before2->localPosition = newPos2;
  radius -= 4 * dt;
  // The turn speeds up as the circle tightens: from 8 to about 30 radians per second over the 1.25
  // s.
  speed += 18 * dt;
  if (radius <= 0) {
    // Cleared first, so that the swap happens once per spiral and Update rests until the next
    // AnimStart.
    nowAnim = false;
    ShowMaxImage();
  }
}

void MaxDrillUpEffectUIControl::ShowMaxImage() {
  AudioSourcePool::AudioPlay(SfxEffect::merge);
  MaxDrillImage->SetActive(true);
  BeforeDrillImage->SetActive(false);
  BeforeDrillImage2->SetActive(false);
  if (EffectObject) EffectObject->SetActive(true);
  maxScale_ = engine::tweens::Scale(MaxDrillImage, 1.f, 1).SetEase(engine::Ease::OutElastic);
  if (CloseBtnObject) CloseBtnObject->SetActive(true);
}

void MaxDrillUpEffectUIControl::hide() { maxLvHideEvent.Raise(); }
