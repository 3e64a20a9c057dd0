#pragma once
// The new-stage panel: shows the new earning multiplier. It waits while the new-highest-drill
// or the level-up panel is open.
#include "engine/core/Current.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

#include <string>

class VxLabel;

class StageUpEffectUIControl : public UIPanelBack, public engine::Current<StageUpEffectUIControl> {
 public:
  StageUpEffectUIControl();

  VxLabel* EarningUpLabel = nullptr;

  // EarningValue is the multiplier as the stage label shows it: " x1.5".
  void Show(const std::string& EarningValue);
  nlohmann::json StateJson() const;

 private:
  engine::Routine waitForOtherView(std::string EarningValue);
  void _show(const std::string& EarningValue);
};
