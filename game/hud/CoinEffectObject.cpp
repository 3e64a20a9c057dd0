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
  move_.Kill();
  SetWorldPosition(from);
  SetActive(true);
  // A coin flies to the same icon tick after tick: its flight is built once and played again
  // (taking its start afresh) for as long as the icon stays where it is.
  if (move_.core() && to == moveTo_) {
    move_.Restart();
    return;
  }
  moveTo_ = to;
  move_ = engine::tweens::Move(this, to, kFlight).SetEase(engine::Ease::OutCirc).OnComplete([this] {
    SetActive(false);
    if (CoinEffectControl::current) CoinEffectControl::current->CoinAnim();
  });
}
