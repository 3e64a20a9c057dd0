#pragma once
// The main display's numbers: gold, fairystone and the gold the working drills earn per second.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

class VxLabel;

class MainUIControl : public engine::Behaviour, public engine::Current<MainUIControl> {
 public:
  MainUIControl();
  ~MainUIControl() override;

  VxLabel* GoldLabel = nullptr;
  VxLabel* GoldEarningPerSecLabel = nullptr;
  VxLabel* GemLabel = nullptr;
  bool eventAdded = false;

  void addEvent();
  void UISet() { addEvent(); }
  void removeEvent();
  void SetGoldEarningLabel();
  void LateUpdate() override;

 private:
  engine::Event<>::Token goldToken_ = 0, gemToken_ = 0;
  bool goldDirty_ = false;
};
