/*
 * Runs a cycle of timed flights. A random wait ends in ShowUFO, which starts the movement together
 * with a delayed hide of the same length; that hide or a touch ends the flight. A miss schedules
 * the next wait directly, while after a touch the closing reward panel does so through
 * intervalShow.
 */
#include "bonus/UFOControl.h"

#include "balance/FormulaData.h"
#include "bonus/UFORewardControl.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"
#include "ui/TouchableObject.h"

namespace tw = engine::tweens;

UFOControl::UFOControl() : engine::Behaviour("ufo") {}

void UFOControl::Start() { intervalShow(); }

bool UFOControl::flying() const { return UFOObject && UFOObject->activeSelf(); }

void UFOControl::intervalShow() {
  int seconds = engine::Random::Range(FormulaData::UFOIntervalMin, FormulaData::UFOIntervalMax);
  // Replaces the pending show, so repeated calls don't stack up flights.
  if (showCall_) CancelInvoke(showCall_);
  nextShowAt_ = engine::Time::time() + seconds;
  showCall_ = Invoke(seconds, [this] { ShowUFO(); });
}

void UFOControl::ShowUFO() {
  showCall_ = 0;
  nextShowAt_ = -1;
  // A held show draws a whole new interval instead of polling for the release.
  if (HoldSource && HoldSource()) {
    intervalShow();
    return;
  }
  // Nothing is rescheduled here: the cycle rests until intervalShow is called again.
  if (!UFOObject || !StartPos || !EndPos) return;
  UFOObject->SetWorldPosition(StartPos->WorldPosition());
  sequence.Kill();
  sequence = engine::Sequence::Make();
  sequence.Append(tw::MoveX(UFOObject, EndPos->WorldPosition().x, kFlightTime).SetEase(engine::Ease::Linear));
  UFOObject->SetActive(true);
  // It bobs and its trail breathes while it flies.
  if (Art) {
    // Starts the bob from the same height on every flight.
    Art->localPosition = {0, 0};
    bob_ = tw::LocalMoveY(Art, -8, 0.9).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (Trail) {
    Trail->alpha = 1;
    trailPulse_ = tw::FadeGroup(Trail, 0.45f, 0.6).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (hideCall_) CancelInvoke(hideCall_);
  hideCall_ = Invoke(kFlightTime, [this] { hideUFO(); });
  AudioSourcePool::AudioPlay(SfxEffect::ufo);
}

void UFOControl::StopFlight() {
  sequence.Kill();
  bob_.Kill();
  trailPulse_.Kill();
  if (UFOObject) UFOObject->SetActive(false);
}

void UFOControl::hideUFO() {
  hideCall_ = 0;
  StopFlight();  // missed
  intervalShow();
}

void UFOControl::UFOTouched() {
  // A touch after the flight has ended must not open a second reward.
  if (!flying()) return;
  StopFlight();
  // Left pending, the hide would start the next interval while the panel may still be open.
  if (hideCall_) CancelInvoke(hideCall_);
  hideCall_ = 0;
  UFORewardControl* panel = UFORewardControl::current;
  if (panel) panel->Show();
  // A panel that opens later, once a back-key press is handled, brings the next UFO when it
  // closes; without a panel the next one is scheduled now.
  if (!panel || (!panel->NowThisPanelShow && !panel->ShowHeld())) intervalShow();
}

nlohmann::json UFOControl::StateJson() const {
  nlohmann::json out = {{"flying", flying()}};
  if (flying()) {
    engine::Vec2 p = UFOObject->WorldPosition();
    out["x"] = p.x;
    out["y"] = p.y;
  }
  // Null when no show is scheduled, otherwise the seconds left: due at 130, asked at 100, gives
  // 30.
  out["nextShowIn"] = nextShowAt_ < 0 ? nlohmann::json() : nlohmann::json(nextShowAt_ - engine::Time::time());
  return out;
}
