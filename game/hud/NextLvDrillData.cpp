/*
 * Estimates how near the board is to a drill one level above the best so far, by adding up a share
 * for each merge object. SetDrillGauge does the sum and passes it to the label and the gauge.
 */
#include "hud/NextLvDrillData.h"

#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/DrillData.h"
#include "engine/scene/Widgets.h"
#include "ui/VxLabel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

NextLvDrillData::NextLvDrillData() : engine::Behaviour("NextLvDrillData") {}

float NextLvDrillData::Share(int d) {
  // Each level further down is worth half as much, rounded to one decimal.
  static constexpr float kShares[] = {50, 25, 12.5f, 6.3f, 3.1f, 1.6f, 0.8f, 0.4f, 0.2f, 0.1f};
  return d >= 0 && d < 10 ? kShares[d] : 0.f;
}

void NextLvDrillData::SetDrillGauge() {
  int m = DrillData::current ? DrillData::current->MaxLv() : 0;
  float sum = 0;
  if (MergeControl::current) {
    for (MergeBaseCell* cell : MergeControl::current->cells) {
      if (!cell->activeSelf() || !cell->mergeObject) continue;
      // The distance is counted down from the highest level: one object at that level and one just
      // below give 50 + 25 = 75. Objects ten or more levels down add nothing.
      sum += Share(m - cell->mergeObject->Lv());
    }
  }
  percent_ = std::min(sum, 100.f);
  // "N1": one decimal, halves away from zero.
  double tenths = std::round(static_cast<double>(percent_) * 10.0) / 10.0;
  // Bound with its figure, so that a language change shows it again in the new language.
  if (PercentLabel) PercentLabel->Bind(StringFileName::defaults, "nextPercent", {fmt::format("{:.1f}", tenths)});
  if (NextLvGauge) {
    NextLvGauge->minValue = 0;
    NextLvGauge->maxValue = 100;
    NextLvGauge->SetValue(percent_);
  }
}

nlohmann::json NextLvDrillData::StateJson() const { return {{"nextLevelPercent", percent()}}; }
