#pragma once
// Which of the three milestone panels stand open, and the reward kinds the level-up panel lists.
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/StageUpEffectUIControl.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

struct Panels {
  MaxDrillUpEffectUIControl* maxDrill = MaxDrillUpEffectUIControl::current;
  LvUpEffectUIControl* lvUp = LvUpEffectUIControl::current;
  StageUpEffectUIControl* stageUp = StageUpEffectUIControl::current;
  std::string Open() const {
    std::string s;
    if (maxDrill->NowThisPanelShow) s += "max ";
    if (lvUp->NowThisPanelShow) s += "level ";
    if (stageUp->NowThisPanelShow) s += "stage ";
    return s;
  }
};

inline std::vector<std::string> RewardKinds(const nlohmann::json& s) {
  std::vector<std::string> out;
  for (const auto& r : s["levelUpPanel"]["rewards"]) out.push_back(r["kind"]);
  return out;
}

}  // namespace testing_support
