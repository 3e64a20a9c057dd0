#pragma once
// One active quest in the achievement panel: what to collect, the progress bar and count, the
// fairystone it pays, and the claim button (green once the quest is done).
#include "bonus/AchievementDataObject.h"
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>

namespace engine {
class Button;
class Image;
class Slider;
}  // namespace engine
class VxLabel;

class AchievementUICell : public engine::Node {
 public:
  AchievementUICell();

  VxLabel* TitleLabel = nullptr;
  VxLabel* ProgressLabel = nullptr;
  VxLabel* RewardCountLabel = nullptr;
  engine::Slider* ProgressBar = nullptr;
  engine::Image* RewardImage = nullptr;
  // The drill to collect; a silhouette while its level is not reached yet.
  engine::Image* DrillImage = nullptr;
  engine::Button* ClaimBtn = nullptr;
  AchievementDataObject dataObject;
  bool prepareComplete = false;

  void SetData(const AchievementDataObject& record);
  // The claim button: pays the fairystone of a finished quest and brings in the next.
  void GetBtnClicked();

  nlohmann::json StateJson() const;
};
