/*
 * Flies one pooled coin to its target, then hides it, which frees it for the next tick, and asks
 * CoinEffectControl for a pulse.
 */
#include "hud/CoinEffectObject.h"

#include "engine/scene/Tweens.h"
#include "hud/CoinEffectControl.h"
#include "ui/Layout.h"

CoinEffectObject::CoinEffectObject(int poolIndex) : engine::Image("coin" + std::to_string(poolIndex), "art/coin.svg", engine::Vec2{40, 40}) {
  raycastTarget = false;
  sortingLayer = layout::kLayerUIEffect;
  SetActive(false);
}

void CoinEffectObject::Move(engine::Vec2 from, engine::Vec2 to) {
  // An unfinished flight must not go on pulling the coin after it is placed anew.
  move_.Kill();
  SetWorldPosition(from);
  SetActive(true);
  move_ = engine::tweens::Move(this, to, kFlight).SetEase(engine::Ease::OutCirc).OnComplete([this] {
    SetActive(false);
    if (CoinEffectControl::current) CoinEffectControl::current->CoinAnim();
  });
}
