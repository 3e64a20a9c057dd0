#pragma once
// Builds the game scene: every component, and the main screen's nodes from top to bottom —
// the top bar, the digging field, the merge board and the bottom bar.
#include "engine/scene/Node.h"

#include <memory>

namespace scenes {

std::unique_ptr<engine::Node> BuildGameScene();

}  // namespace scenes
