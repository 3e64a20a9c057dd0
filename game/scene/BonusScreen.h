#pragma once
// Builds the timed bonuses' and free boxes' part of the game scene: the double-speed button in
// the bottom bar and its panel, the UFO's path over the digging field with the five-fold mark
// and the gold effect, the UFO's reward panel, the free boxes and the gold-box panel.
#include "engine/scene/Node.h"

#include <vector>

class UIPanelBack;

namespace scenes {

struct BonusScene {
  // For the panel stack, in the order the back key looks at them.
  std::vector<UIPanelBack*> panels;
};

// The bottom bar ("bottombar") and the digging field must already exist.
BonusScene BuildBonus(engine::Node* root);

}  // namespace scenes
