/*
 * Runs one digging slot: SetDrill gives it a record and starts the Earn routine, which waits,
 * starts the bob and pays, over and over until RemoveDrill stops it. Payment and looks are
 * separate: the gold is added as the bob starts, while the dust, the coin event and the
 * background's move come from a callback inside the bob. Prepare must have stored the rest
 * position first, because the animations start from it and removal returns to it.
 */
#include "drills/DrillControl.h"

#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "drills/BackgroundScroll.h"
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

// With no field present both bonuses count as off.
bool DrillControl::DoubleSpeed() { return DrillContainer::current && DrillContainer::current->DoubleSpeed(); }
bool DrillControl::FiveTimes() { return DrillContainer::current && DrillContainer::current->FiveTimes(); }

DrillControl::DrillControl(int slot) : engine::Image("slot" + std::to_string(slot), "", {96, 120}), index(slot) {
  raycastTarget = false;
  DoubleEffect = Add<engine::Image>("double", "art/mark_x2.svg", Vec2{44, 44});
  DoubleEffect->localPosition = {34, -52};
  DoubleEffect->raycastTarget = false;
  DoubleEffect->SetActive(false);
}


void DrillControl::Prepare() {
  originPos = localPosition;
  // Canvas y grows downward, so the dust sits 1.68 × 36, about 60 pixels, below the slot.
  if (drillingEffect) drillingEffect->localPosition = {localPosition.x, localPosition.y + 1.68f * kUnit};
  // If the slot is idle by then, DrillAnim returns without doing anything.
  Invoke(5.0, [this] { DrillAnim(); });
}

void DrillControl::SetDrill(DrillDataObject* data) {
  dataObject = data;
  // Created once and kept after removal, so a filled gold does not mean that the slot is working;
  // dataObject tells that.
  if (!gold) gold.emplace("gold" + std::to_string(index));
  sprite = DrillImageContainer::Image(data->Lv.val());
  gold->SetValue(DrillStaticData::current->GetDrillData(data->Lv.val()).GetEarning());
  // A slot already at work keeps its running routine, since a second one would pay twice. The
  // routine reads gold at every tick, so the new earning counts from the next payment.
  if (!nowWork) {
    nowWork = true;
    GoldEarning = StartRoutine(Earn());
  }
  if (DrillContainer* field = DrillContainer::current) {
    // When every start effect is still playing, the drill starts without the effect, the shake and
    // the sound. An effect becomes free again when its fade ends and deactivates it.
    if (engine::Node* fx = field->GetDrillShowEffect()) {
      startEffect = fx;
      fx->SetWorldPosition(WorldPosition() + Vec2{0, -2.47f * kUnit});
      fx->SetActive(true);
      fx->alpha = 1;
      fx->localScale = {0.6f, 0.6f};
      tw::Scale(fx, 1.2f, 0.5).SetEase(Ease::OutQuad);
      tw::FadeGroup(fx, 0, 0.5).SetEase(Ease::InQuad).OnComplete([fx] { fx->SetActive(false); });
      shakeTween_.Kill();
      // A shake cut short can leave the slot off its place, so the next one starts from rest.
      localPosition = originPos;
      shakeTween_ = tw::ShakePosition(this, 1.0, {0.3f * kUnit, 0.3f * kUnit}, 19, 0, false, true);
      AudioSourcePool::AudioPlay(SfxEffect::startDrill);
    }
  }
  if (DrillContainer* field = DrillContainer::current) field->drillSetEvent.Raise();
}

Vec2 DrillControl::RemoveDrill() {
  // Earn does not check nowWork again between its wait and the payment, so the routine itself has
  // to be stopped.
  if (GoldEarning) StopRoutine(GoldEarning);
  GoldEarning = 0;
  animSequence.Kill();
  shakeTween_.Kill();
  localPosition = originPos;
  localScale = {1, 1};
  // Read after the position is reset, so the caller gets the slot's resting place and not a point
  // in mid-bob.
  Vec2 where = WorldPosition();
  SetActive(false);
  dataObject = nullptr;
  nowWork = false;
  return where;
}

engine::Routine DrillControl::Earn() {
  while (nowWork) {
    // A bonus that begins during a one-second wait changes the pace only from the next tick on.
    bool fast = DoubleSpeed();  // the state at the start of the wait decides
    co_await engine::WaitForSeconds(fast ? 0.5 : 1.0);
    if (fast) {
      DrillAnimDouble();
    } else {
      DrillAnim();
    }
    // 2 × E scaled by the stage multiplier: the same for every tick until the drill's earning
    // or the stage changes, so it is worked out again only then.
    double m = StageData::current->staticData.earingUp;
    BigInt e = gold->val();
    if (!tickKnown_ || m != tickMultiplier_ || e != tickEarning_) {
      tickEarning_ = e;
      tickMultiplier_ = m;
      tickDug_ = FormulaData::DrillGoldPerTick(e, m);
      tickKnown_ = true;
    }
    const BigInt& dug = tickDug_;
    BigInt amount = dug;
    // Five-fold is read when the wait is over, unlike double speed, and goes to the purse only.
    // With E 100 and a stage multiplier of 1 the purse gets 1000 and the stage's dug gold 200.
    if (FiveTimes()) amount = amount * BigInt(FormulaData::UFORewardMultiply);
    CurrencyData::current->Gold->AddValue(amount);
    StageData::current->AddGoldReserve(dug);
  }
}

void DrillControl::Dig() {
  // The drill bites into the ground: a puff of dirt below it.
  if (!drillingEffect) return;
  // The last puff ended transparent and enlarged, so opacity and size are set back before the
  // tweens run again.
  drillingEffect->SetActive(true);
  drillingEffect->color.a = 0.9f;
  drillingEffect->localScale = {0.6f, 0.6f};
  // Two tweens side by side, built once and played again: a sequence of the two would only
  // add its own step to every frame of the puff.
  if (!dustFade_.core()) {
    dustFade_ = tw::Fade(drillingEffect, 0, 0.45).SetEase(Ease::InQuad);
    dustScale_ = tw::Scale(drillingEffect, 1.15f, 0.45).SetEase(Ease::OutQuad);
  } else {
    dustFade_.Restart();
    dustScale_.Restart();
  }
}

void DrillControl::ShowEarning() {
  Vec2 from = drillingEffect ? drillingEffect->WorldPosition() : WorldPosition();
  if (DrillContainer* field = DrillContainer::current) field->earnTickEvent.Raise(from);
  if (BackgroundScroll* back = BackgroundScroll::current) back->Move();
}

void DrillControl::DrillAnim() {
  // This skips only the looks: Earn goes on paying while the field is hidden.
  if (!activeInHierarchy()) return;
  animDouble_.Kill();
  PlayTick(anim_, false);
}

void DrillControl::DrillAnimDouble() {
  if (!activeInHierarchy()) return;
  DoubleEffect->SetActive(true);
  DoubleEffect->alpha = 1;
  // The mark fades over 0.5 seconds, the length of one fast tick, and is then hidden.
  if (!doubleFade_.core()) {
    doubleFade_ = tw::FadeGroup(DoubleEffect, 0, 0.5).OnComplete([this] { DoubleEffect->SetActive(false); });
  } else {
    doubleFade_.Restart();
  }
  // Both sequences drive the same position and scale, so the other one is killed before this one
  // plays.
  anim_.Kill();
  PlayTick(animDouble_, true);
}

void DrillControl::PlayTick(engine::Sequence& seq, bool fast) {
  // The previous bob may still be under way; without this reset its half-finished position and
  // scale would become the new starting point.
  localPosition = originPos;
  localScale = {1, 1};
  // The tick's sequence is built once per slot and replayed; every step takes its start anew.
  if (seq.core()) {
    seq.Restart();
    // Points at whichever sequence is playing, so that RemoveDrill can kill it without knowing the
    // speed.
    animSequence = seq;
    return;
  }
  // At normal speed the slot lifts for 0.3 seconds and drops for 0.3, so the callback at 0.6 falls
  // on the landing, where the shake begins.
  double k = fast ? 0.5 : 1.0;  // at double speed everything takes half the time
  auto s = engine::Sequence::Make();
  s.Append(tw::LocalMoveY(this, originPos.y - kUnit, 0.3 * k).SetEase(Ease::InBack))
      .Insert(fast ? 0.5 : 0.1, tw::Scale(this, scale1, 0.2 * k))
      .Append(tw::LocalMoveY(this, originPos.y, 0.3 * k).SetEase(Ease::InBack))
      .Join(tw::Scale(this, 1.f, 0.2 * k))
      .Append(tw::ShakePosition(this, 0.4 * k, shake, 30, 90, false, true))
      .Join(tw::Scale(this, scale1, 0.1 * k))
      .Append(tw::Scale(this, 1.f, 0.1 * k))
      .InsertCallback(0.6 * k, [this] {
        Dig();
        ShowEarning();
      });
  seq = s;
  animSequence = s;
}
