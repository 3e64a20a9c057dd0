#pragma once
// One falling box of the pool: it drops from the top of the screen onto a cell in 0.3 s, runs
// the landing callback and hides itself (a hidden one is free).
#include "engine/core/Tween.h"
#include "engine/scene/Widgets.h"

#include <functional>

class MergeBoxShowObject : public engine::Image {
 public:
  static constexpr double kFall = 0.3;

  explicit MergeBoxShowObject(int poolIndex);

  engine::Node* _transform = this;
  engine::Sequence sequence;
  // The canvas height the box falls from: just above the top bar, so it drops through the field.
  float yPos = -60;
  std::function<void()> _moveEndAction;
  engine::Image* boxImage = this;

  void Show(engine::Color color, engine::Vec2 targetPos, std::function<void()> moveEndAction);

 private:
  void moveEnd();
};
