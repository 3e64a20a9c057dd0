#pragma once
// The upgrade view: the discount cell and the rest-time cell, refreshed when the view opens.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

#include <array>

class OtherUICell;

class OthersUIControl : public UIPanelBack, public engine::Current<OthersUIControl> {
 public:
  OthersUIControl();

  std::array<OtherUICell*, 2> cells{};

  // On: opens the view (over whatever is open) and refreshes both cells; off: nothing.
  void Show(bool On);

  nlohmann::json StateJson() const;
 private:
  engine::Subscription language_;
};
