#include "drills/DrillControl.h"

#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "board/MergeControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillDataObject.h"
#include "drills/DrillImageContainer.h"
#include "drills/StageData.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"

using engine::Ease;
using engine::Vec2;
namespace tw = engine::tweens;

DrillControl::DrillControl(int slot) : engine::Image("slot" + std::to_string(slot), "", {96, 120}), index(slot) {
  raycastTarget = false;
  DoubleEffect = Add<engine::Image>("double", "art/icon_speed.svg", Vec2{40, 40});
  DoubleEffect->localPosition = {34, -52};
  DoubleEffect->raycastTarget = false;
  DoubleEffect->SetActive(false);
}

bool DrillControl::DoubleSpeed() { return false; }
bool DrillControl::FiveTimes() { return false; }

void DrillControl::Prepare() {
  originPos = localPosition;
  if (drillingEffect) drillingEffect->localPosition = {localPosition.x, localPosition.y + 1.68f * kUnit};
  Invoke(5.0, [this] { DrillAnim(); });
}

void DrillControl::SetDrill(DrillDataObject* data) {
  dataObject = data;
  if (!gold) gold.emplace("gold" + std::to_string(index));
  sprite = DrillImageContainer::Image(data->Lv.val());
  gold->SetValue(DrillStaticData::current->GetDrillData(data->Lv.val()).GetEarning());
  if (!nowWork) {
    nowWork = true;
    GoldEarning = StartRoutine(Earn());
  }
  if (DrillContainer* field = DrillContainer::current) {
    if (engine::Node* fx = field->GetDrillShowEffect()) {
      startEffect = fx;
      fx->SetWorldPosition(WorldPosition() + Vec2{0, -2.47f * kUnit});
      fx->SetActive(true);
      fx->alpha = 1;
      fx->localScale = {0.6f, 0.6f};
      tw::Scale(fx, 1.2f, 0.5).SetEase(Ease::OutQuad);
      tw::FadeGroup(fx, 0, 0.5).SetEase(Ease::InQuad).OnComplete([fx] { fx->SetActive(false); });
      shakeTween_.Kill();
      localPosition = originPos;
      shakeTween_ = tw::ShakePosition(this, 1.0, {0.3f * kUnit, 0.3f * kUnit}, 19, 0, false, true);
      AudioSourcePool::AudioPlay(SfxEffect::startDrill);
    }
  }
  if (MergeControl::current) MergeControl::current->DeactivateEdge();
}

Vec2 DrillControl::RemoveDrill() {
  if (GoldEarning) StopRoutine(GoldEarning);
  GoldEarning = 0;
  animSequence.Kill();
  shakeTween_.Kill();
  localPosition = originPos;
  localScale = {1, 1};
  Vec2 where = WorldPosition();
  SetActive(false);
  dataObject = nullptr;
  nowWork = false;
  return where;
}

engine::Routine DrillControl::Earn() {
  while (nowWork) {
    bool fast = DoubleSpeed();  // the state at the start of the wait decides
    co_await engine::WaitForSeconds(fast ? 0.5 : 1.0);
    if (fast) {
      DrillAnimDouble();
    } else {
      DrillAnim();
    }
    double m = StageData::current->staticData.earingUp;
    BigInt twice = gold->val() * BigInt(2);
    BigInt dug = FormulaData::DrillMultyplyDouble(twice, m);
    BigInt amount = dug;
    if (FiveTimes()) amount = amount * BigInt(FormulaData::UFORewardMultiply);
    CurrencyData::current->Gold->AddValue(amount);
    StageData::current->AddGoldReserve(dug);
  }
}

void DrillControl::Dig() {
  // The drill bites into the ground: a puff of dirt below it.
  if (!drillingEffect) return;
  dust_.Kill();
  drillingEffect->SetActive(true);
  drillingEffect->color.a = 0.9f;
  drillingEffect->localScale = {0.6f, 0.6f};
  dust_ = tw::Fade(drillingEffect, 0, 0.45).SetEase(Ease::InQuad);
  tw::Scale(drillingEffect, 1.15f, 0.45).SetEase(Ease::OutQuad);
}

void DrillControl::DrillAnim() {
  if (!activeInHierarchy()) return;
  animSequence.Kill();
  localPosition = originPos;
  localScale = {1, 1};
  auto s = engine::Sequence::Make();
  s.Append(tw::LocalMoveY(this, originPos.y - kUnit, 0.3).SetEase(Ease::InBack))
      .Insert(0.1, tw::Scale(this, scale1, 0.2))
      .Append(tw::LocalMoveY(this, originPos.y, 0.3).SetEase(Ease::InBack))
      .Join(tw::Scale(this, 1.f, 0.2))
      .Append(tw::ShakePosition(this, 0.4, shake, 30, 90, false, true))
      .Join(tw::Scale(this, scale1, 0.1))
      .Append(tw::Scale(this, 1.f, 0.1))
      .InsertCallback(0.6, [this] { Dig(); });
  animSequence = s;
}

void DrillControl::DrillAnimDouble() {
  if (!activeInHierarchy()) return;
  DoubleEffect->SetActive(true);
  DoubleEffect->alpha = 1;
  tw::FadeGroup(DoubleEffect, 0, 0.5).OnComplete([this] { DoubleEffect->SetActive(false); });
  animSequence.Kill();
  localPosition = originPos;
  localScale = {1, 1};
  auto s = engine::Sequence::Make();
  s.Append(tw::LocalMoveY(this, originPos.y - kUnit, 0.15).SetEase(Ease::InBack))
      .Insert(0.5, tw::Scale(this, scale1, 0.1))
      .Append(tw::LocalMoveY(this, originPos.y, 0.15).SetEase(Ease::InBack))
      .Join(tw::Scale(this, 1.f, 0.1))
      .Append(tw::ShakePosition(this, 0.2, shake, 30, 90, false, true))
      .Join(tw::Scale(this, scale1, 0.05))
      .Append(tw::Scale(this, 1.f, 0.05))
      .InsertCallback(0.3, [this] { Dig(); });
  animSequence = s;
}
