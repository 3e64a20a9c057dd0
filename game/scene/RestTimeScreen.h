#pragma once
// Builds the server side of the game scene (web access, the server clock, the sender of the
// anti-tamper reports) and the offline reward's panel.
#include "engine/scene/Node.h"

class UIPanelBack;

namespace scenes {

void BuildNet(engine::Node* root);
// The offline reward's panel (RestTimeReward), for the panel stack.
UIPanelBack* BuildRestTimePanel(engine::Node* root);

}  // namespace scenes
