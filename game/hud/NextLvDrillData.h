#pragma once
// How close the board is to the next drill level: every drill counts by how far it is below
// the highest level reached (50 for an equal one, half as much for each level below).
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

namespace engine {
class Slider;
}
class VxLabel;

class NextLvDrillData : public engine::Behaviour, public engine::Current<NextLvDrillData> {
 public:
  NextLvDrillData();
  engine::Slider* NextLvGauge = nullptr;
  VxLabel* PercentLabel = nullptr;

  void SetDrillGauge();
  float percent() const { return percent_; }
  nlohmann::json StateJson() const;
  // The share of a drill d levels below the highest.
  static float Share(int d);

 private:
  float percent_ = 0;
};
