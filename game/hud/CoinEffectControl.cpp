#include "hud/CoinEffectControl.h"

#include "engine/scene/Tweens.h"
#include "hud/CoinEffectObject.h"
#include "media/AudioSourcePool.h"

CoinEffectControl::CoinEffectControl() : engine::Behaviour("coinEffect") {}

void CoinEffectControl::ShowEffect(engine::Vec2 from) {
  if (!CoinTransform) return;
  for (CoinEffectObject* coin : effectObjects) {
    if (coin->activeSelf()) continue;
    coin->Move(from, CoinTransform->WorldPosition());
    return;
  }
}

void CoinEffectControl::CoinAnim() {
  // Coins landing during a pulse add neither a pulse nor a sound.
  if (nowAnim || !CoinTransform) return;
  AudioSourcePool::AudioPlay(SfxEffect::coinUp);
  nowAnim = true;
  ++pulses_;
  engine::Node* icon = CoinTransform;
  // The pulse is built once and played again; each step takes the icon's scale afresh.
  if (sequence.core() && pulseIcon_ == icon) {
    sequence.Restart();
    return;
  }
  pulseIcon_ = icon;
  auto s = engine::Sequence::Make();
  s.Append(engine::tweens::Scale(icon, 1.2f, 0.15).SetEase(engine::Ease::InSine))
      .Append(engine::tweens::Scale(icon, 1.f, 0.15).SetEase(engine::Ease::InSine))
      .AppendCallback([this] { nowAnim = false; });
  sequence = s;
}

int CoinEffectControl::Flying() const {
  int n = 0;
  for (const CoinEffectObject* coin : effectObjects) n += coin->activeSelf();
  return n;
}

nlohmann::json CoinEffectControl::StateJson() const {
  return {{"flying", Flying()}, {"pool", effectObjects.size()}, {"pulse", nowAnim}, {"pulses", pulses_}};
}
