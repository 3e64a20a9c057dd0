#pragma once
// Builds the shop's and the milestones' part of the game scene: the shop button and the
// quick-buy strip in the bottom bar, the shop panel, the multi-drill offer, the three
// milestone panels, the advert gate and the shop data.
#include "engine/scene/Node.h"

#include <vector>

class UIPanelBack;

namespace scenes {

struct ShopScene {
  // For the panel stack, in the order the back key looks at them.
  std::vector<UIPanelBack*> panels;
};

// `data` holds the data components; the bottom bar ("bottombar") must already exist.
ShopScene BuildShop(engine::Node* root, engine::Node* data);

}  // namespace scenes
