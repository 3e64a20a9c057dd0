/*
 * Maps a drill level to its image path, from the live container's list or by the same naming
 * without one.
 */
#include "drills/DrillImageContainer.h"

#include <algorithm>

namespace {
constexpr int kLevels = 60;
// Lives as long as the program, because GetDrillImage returns a reference to it.
const std::string kNone;
}  // namespace

DrillImageContainer::DrillImageContainer() {
  for (int lv = 1; lv <= kLevels; ++lv) DrillSprites.push_back("art/drill_" + std::to_string(lv) + ".svg");
}

const std::string& DrillImageContainer::GetDrillImage(int lv) const {
  if (lv < 1 || DrillSprites.empty()) return kNone;
  // Level 61 is held to 60 and reads element 59.
  return DrillSprites[static_cast<size_t>(std::min<int>(lv, static_cast<int>(DrillSprites.size())) - 1)];
}

std::string DrillImageContainer::Image(int lv) {
  if (current) return current->GetDrillImage(lv);
  if (lv < 1) return {};
  return "art/drill_" + std::to_string(std::min(lv, kLevels)) + ".svg";
}
