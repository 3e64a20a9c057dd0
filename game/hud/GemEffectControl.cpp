/*
 * Runs two independent effects, a gem burst and a small-coin burst, as chains of timed routines.
 * Show starts ShowGems, which schedules MoveGems, which schedules EndBurst; each pending step
 * keeps its id in a member, where 0 means none, so that a new burst can cancel it. StartEffect
 * spreads the coins and leaves their departure to MoveCoins. Awake must run before Show, because
 * it records the places the gems fly out to.
 */
#include "hud/GemEffectControl.h"

#include "engine/core/Routine.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "hud/CoinUIEffectObject.h"
#include "hud/GemEffectObject.h"

#include <algorithm>
#include <cmath>

GemEffectControl::GemEffectControl() : engine::Behaviour("gemEffect") {}

void GemEffectControl::Awake() {
  // The gems' places are where the scene laid them out.
  objectsPositions.clear();
  // Positions are stored in the order of effectObjects, since ShowGems uses one index for both
  // lists.
  for (GemEffectObject* gem : effectObjects) {
    objectsPositions.push_back(gem->WorldPosition());
    gem->SetActive(false);
  }
  if (BackgroundObject) BackgroundObject->SetActive(false);
  if (BackEffectObject) BackEffectObject->SetActive(false);
}

void GemEffectControl::Show(int count) {
  count = std::min(count, static_cast<int>(effectObjects.size()));
  if (count <= 0) return;
  // A burst over a running one starts again.
  for (auto id : {showRoutine_, moveRoutine_}) {
    if (id) StopRoutine(id);
  }
  for (auto id : {moveCall_, hideCall_}) {
    if (id) CancelInvoke(id);
  }
  moveRoutine_ = moveCall_ = hideCall_ = 0;
  // Stops the whole pool, not just the first `count`: a larger earlier burst may have gems out
  // beyond the new number.
  for (GemEffectObject* gem : effectObjects) gem->Stop();
  _count = count;
  if (BackgroundObject) BackgroundObject->SetActive(true);
  showRoutine_ = StartRoutine(ShowGems());
}

engine::Routine GemEffectControl::ShowGems() {
  if (BackEffectObject) BackEffectObject->SetActive(true);
  for (int i = 0; i < _count; ++i) {
    effectObjects[static_cast<size_t>(i)]->Show(objectsPositions[static_cast<size_t>(i)]);
    co_await engine::WaitForSeconds(delay);
  }
  // The routine is about to end, so its id is dropped and a later Show won't try to stop it.
  showRoutine_ = 0;
  moveCall_ = Invoke(kMoveAfter, [this] {
    moveCall_ = 0;
    moveRoutine_ = StartRoutine(MoveGems());
  });
}

engine::Routine GemEffectControl::MoveGems() {
  engine::Vec2 to = GemPos ? GemPos->WorldPosition() : engine::Vec2{};
  // With the default delay and 3 gems, they appear at 0, 0.1 and 0.2 seconds, leave from about
  // 0.8, and the backdrop goes at about 1.8, after the last has landed.
  for (int i = 0; i < _count; ++i) {
    effectObjects[static_cast<size_t>(i)]->MoveToGem(to);
    co_await engine::WaitForSeconds(delay);
  }
  moveRoutine_ = 0;
  hideCall_ = Invoke(kHideAfter, [this] {
    hideCall_ = 0;
    EndBurst();
  });
}

void GemEffectControl::EndBurst() {
  if (BackgroundObject) BackgroundObject->SetActive(false);
  if (BackEffectObject) BackEffectObject->SetActive(false);
}

void GemEffectControl::MoveEnd() {
  // Gems that land during a pulse add no second one, so the scale tweens on GemPos never overlap.
  if (nowEndAnim || !GemPos) return;
  nowEndAnim = true;
  auto s = engine::Sequence::Make();
  s.Append(engine::tweens::Scale(GemPos, 1.2f, 0.05)).Append(engine::tweens::Scale(GemPos, 1.f, 0.05)).AppendCallback([this] { nowEndAnim = false; });
  sequence = s;
}

void GemEffectControl::StartEffect() {
  if (!Center || CircleImages.empty()) return;
  engine::Vec2 c = Center->WorldPosition();
  std::uniform_real_distribution<float> r(1.f, 3.f);
  for (size_t i = 0; i < CircleImages.size(); ++i) {
    // The step is a tenth of pi, or 18 degrees, so twenty coins go once round the centre. Each
    // axis draws its own factor from 1 to 3, which with unit 60 puts a coin 60 to 180 pixels out
    // along a main axis.
    float a = static_cast<float>(i) * 0.31415927f;
    float r1 = r(spread_), r2 = r(spread_);
    CircleImages[i]->Show(c, {c.x - std::cos(a) * r1 * unit, c.y - std::sin(a) * r2 * unit});
  }
  // Read once and kept; moving the path's nodes later does not change the coins' route.
  if (_path.empty()) {
    for (engine::Node* p : CoinPath) _path.push_back(p->WorldPosition());
  }
  if (coinRoutine_) StopRoutine(coinRoutine_);
  coinRoutine_ = StartRoutine(MoveCoins());
}

engine::Routine GemEffectControl::MoveCoins() {
  // They leave once spread out, one after another.
  co_await engine::WaitForSeconds(0.3);
  // The wait above equals the 0.3 seconds that CoinUIEffectObject::Show takes to spread a coin.
  for (CoinUIEffectObject* coin : CircleImages) {
    coin->MoveToCoinPos(_path);
    co_await engine::WaitForSeconds(coinDelay);
  }
  coinRoutine_ = 0;
}

nlohmann::json GemEffectControl::StateJson() const {
  int gems = 0, coins = 0;
  nlohmann::json phases = nlohmann::json::array();
  for (const GemEffectObject* gem : effectObjects) {
    gems += gem->activeSelf();
    phases.push_back(gem->phase());
  }
  for (const CoinUIEffectObject* coin : CircleImages) coins += coin->activeSelf();
  return {{"gems", gems},
          {"gemPool", effectObjects.size()},
          {"phases", phases},
          {"count", _count},
          {"backdrop", BackgroundObject && BackgroundObject->activeSelf()},
          {"smallCoins", coins},
          {"smallCoinPool", CircleImages.size()}};
}
