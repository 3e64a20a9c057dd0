#pragma once
// Builds the earning effects' part of the game scene: the coins of the ticks with the gold
// icon's pulse, and the fairystone burst with its small coins, drawn over the panels.
#include "engine/scene/Node.h"

namespace scenes {

// The top bar ("topbar" with its "coin" and "gem" icons) must already exist.
void BuildEffects(engine::Node* root);

}  // namespace scenes
