#pragma once
// The drill images by level: "art/drill_<L>.svg" for levels 1 … 60.
#include "engine/core/Current.h"

#include <string>
#include <vector>

class DrillImageContainer : public engine::Current<DrillImageContainer> {
 public:
  DrillImageContainer();
  std::vector<std::string> DrillSprites;  // element L − 1 for level L
  std::string TestSprite = "art/drill_1.svg";

  // Empty below level 1; the last image beyond the list.
  const std::string& GetDrillImage(int lv) const;
  const std::string& GetDrillShadow(int) const { return TestSprite; }

  // Without a live container (tests, tools) the same naming holds.
  static std::string Image(int lv);
};
