/*
 * Animates a small reward coin in two separately started steps, Show to spring out and
 * MoveToCoinPos to run the path, ending in the same icon pulse as the earning coins. Both steps
 * share one sequence and kill the previous one first.
 */
#include "hud/CoinUIEffectObject.h"

#include "engine/scene/Tweens.h"
#include "hud/CoinEffectControl.h"

using engine::Ease;
namespace tw = engine::tweens;

CoinUIEffectObject::CoinUIEffectObject(int poolIndex) : engine::Image("smallCoin" + std::to_string(poolIndex), "art/coin.svg", engine::Vec2{34, 34}) {
  raycastTarget = false;
  SetActive(false);
}

void CoinUIEffectObject::Show(engine::Vec2 from, engine::Vec2 to) {
  sequence.Kill();
  SetWorldPosition(from);
  SetActive(true);
  localScale = {0, 0};
  auto s = engine::Sequence::Make();
  s.Append(tw::Scale(this, 1.f, 0.3).SetEase(Ease::OutBack)).Join(tw::Move(this, to, 0.3).SetEase(Ease::OutBack));
  sequence = s;
}

void CoinUIEffectObject::MoveToCoinPos(const std::vector<engine::Vec2>& path) {
  sequence.Kill();
  // The path may start before the pop has finished growing the coin, so full size is set outright.
  localScale = {1, 1};
  auto s = engine::Sequence::Make();
  s.Append(tw::Path(this, path, kPath).SetEase(Ease::Linear)).AppendCallback([this] { _MoveComplete(); });
  sequence = s;
}

void CoinUIEffectObject::_MoveComplete() {
  SetActive(false);
  if (CoinEffectControl::current) CoinEffectControl::current->CoinAnim();
}

void CoinUIEffectObject::Stop() {
  sequence.Kill();
  SetActive(false);
}
