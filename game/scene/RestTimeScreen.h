#pragma once
// Builds the offline reward's panel.
#include "engine/scene/Node.h"

class UIPanelBack;

namespace scenes {

// The offline reward's panel (RestTimeReward), for the panel stack.
UIPanelBack* BuildRestTimePanel(engine::Node* root);

}  // namespace scenes
