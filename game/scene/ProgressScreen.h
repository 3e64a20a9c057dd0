#pragma once
// Builds the progression part of the game scene: the upgrade and achievement buttons of the
// bottom bar (the achievement button with its badge), the upgrade view, the achievement panel,
// and the upgrade and quest data.
#include "engine/scene/Node.h"

#include <vector>

class UIPanelBack;

namespace scenes {

struct ProgressScene {
  // For the panel stack, in the order the back key looks at them.
  std::vector<UIPanelBack*> panels;
};

// `data` holds the data components; the bottom bar ("bottombar") must already exist.
ProgressScene BuildProgress(engine::Node* root, engine::Node* data);

}  // namespace scenes
