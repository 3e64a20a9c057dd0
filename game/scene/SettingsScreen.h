#pragma once
// Builds the settings panel and the gear button at the right end of the top bar that opens it.
#include "engine/scene/Node.h"

class UIPanelBack;

namespace scenes {

// The top bar ("topbar") must already exist. Returns the panel, for the panel stack.
UIPanelBack* BuildSettings(engine::Node* root);

}  // namespace scenes
