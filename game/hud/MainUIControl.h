#pragma once
// The main display's numbers: gold, fairystone and the gold the working drills earn per second.
// They are shown again when the language or the number notation changes.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

class VxLabel;

class MainUIControl : public engine::Behaviour, public engine::Current<MainUIControl> {
 public:
  MainUIControl();

  VxLabel* GoldLabel = nullptr;
  VxLabel* GoldEarningPerSecLabel = nullptr;
  VxLabel* GemLabel = nullptr;
  bool eventAdded = false;

  void addEvent();
  void UISet() { addEvent(); }
  void removeEvent();
  void SetGoldEarningLabel();
  void LateUpdate() override;
  nlohmann::json StateJson() const;

 private:
  void ShowAll();
  engine::Subscriptions purse_;
  bool goldDirty_ = false;
};
