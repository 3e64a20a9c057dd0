/*
 * Animates one gem of the burst, out to its place and then to the display, where it hides and has
 * GemEffectControl pulse the icon. GemEffectControl times both steps; each kills the running
 * sequence before it starts its own.
 */
#include "hud/GemEffectObject.h"

#include "engine/scene/Tweens.h"
#include "hud/GemEffectControl.h"

using engine::Ease;
namespace tw = engine::tweens;

GemEffectObject::GemEffectObject(int poolIndex) : engine::Image("gem" + std::to_string(poolIndex), "art/gem.svg", engine::Vec2{64, 64}) {
  raycastTarget = false;
}

void GemEffectObject::Show(engine::Vec2 pos) {
  sequence.Kill();
  SetActive(true);
  // Every pop starts at the parent's origin, wherever the last flight left the gem.
  localPosition = {0, 0};
  localScale = {0, 0};
  phase_ = 1;
  auto s = engine::Sequence::Make();
  s.Append(tw::Scale(this, 1.f, 0.3).SetEase(Ease::InCirc)).Join(tw::Move(this, pos, 0.3).SetEase(Ease::InCirc));
  sequence = s;
}

void GemEffectObject::MoveToGem(engine::Vec2 gemPos) {
  sequence.Kill();
  localScale = {1, 1};
  phase_ = 2;
  auto s = engine::Sequence::Make();
  s.Append(tw::Move(this, gemPos, 0.5).SetEase(Ease::InQuart)).AppendCallback([this] {
    SetActive(false);
    if (GemEffectControl::current) GemEffectControl::current->MoveEnd();
  });
  sequence = s;
}

void GemEffectObject::Stop() {
  // phase_ keeps its old value, but phase() reports 0 for an inactive gem.
  sequence.Kill();
  SetActive(false);
}
