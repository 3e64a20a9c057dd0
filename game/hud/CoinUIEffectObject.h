#pragma once
// A small coin of a reward's gold: it springs out of the centre, then runs along the coin
// path to the gold display.
#include "engine/core/Tween.h"
#include "engine/scene/Widgets.h"

#include <vector>

class CoinUIEffectObject : public engine::Image {
 public:
  static constexpr double kPath = 0.8;

  explicit CoinUIEffectObject(int poolIndex);

  engine::Node* _transform = this;
  engine::Sequence sequence;

  void Show(engine::Vec2 from, engine::Vec2 to);
  void MoveToCoinPos(const std::vector<engine::Vec2>& path);
  void Stop();

 private:
  void _MoveComplete();
};
