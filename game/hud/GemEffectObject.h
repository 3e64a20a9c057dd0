#pragma once
// A gem of the fairystone burst: it pops out to its place on the screen, then flies to the
// fairystone display.
#include "engine/core/Tween.h"
#include "engine/scene/Widgets.h"

class GemEffectObject : public engine::Image {
 public:
  explicit GemEffectObject(int poolIndex);

  engine::Node* _transform = this;
  engine::Sequence sequence;

  void Show(engine::Vec2 pos);
  void MoveToGem(engine::Vec2 gemPos);
  void Stop();
  // 0 hidden, 1 out on the screen, 2 flying to the display.
  int phase() const { return activeSelf() ? phase_ : 0; }

 private:
  int phase_ = 0;
};
