#pragma once
// Builds the milestone panels of the game scene: the new highest drill, the level-up and the
// new stage, and the gate that holds them back while the player's own panels show.
#include "engine/scene/Node.h"

#include <vector>

class UIPanelBack;

namespace scenes {

// `data` holds the data components. The panels for the panel stack, in the order the back key
// looks at them.
std::vector<UIPanelBack*> BuildMilestones(engine::Node* root, engine::Node* data);

}  // namespace scenes
