#pragma once
// The trash can: a drill dropped on it is thrown away, without refund or confirmation.
#include "engine/scene/Widgets.h"

class TrashControl : public engine::Image {
 public:
  TrashControl();
  engine::Node* effect = nullptr;
  bool OnDrop(engine::PointerEvent& e) override;

 private:
  void BtnOn();
  engine::Tween shake_;
};
