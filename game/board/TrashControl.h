#pragma once
// The trash can: a drill dropped on it is thrown away, without refund. A drill at one of the
// three highest levels reached is thrown away only once the player says yes.
#include "engine/scene/Widgets.h"

class TrashControl : public engine::Image {
 public:
  TrashControl();
  engine::Node* effect = nullptr;
  bool OnDrop(engine::PointerEvent& e) override;

 private:
  void Throw(int cell);
  void BtnOn();
  engine::Tween shake_;
};
