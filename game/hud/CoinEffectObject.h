#pragma once
// A coin of an earning tick: it flies from the drill to the gold display and hides itself.
#include "engine/core/Tween.h"
#include "engine/scene/Widgets.h"

class CoinEffectObject : public engine::Image {
 public:
  static constexpr double kFlight = 0.5;

  explicit CoinEffectObject(int poolIndex);

  engine::Node* _transform = this;

  void Move(engine::Vec2 from, engine::Vec2 to);

 private:
  engine::Tween move_;
  engine::Vec2 moveTo_;  // where move_ flies to: a flight to the same place plays it again
};
