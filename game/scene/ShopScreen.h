#pragma once
// Builds the shop's part of the game scene: the shop data, the shop button and the quick-buy
// strip in the bottom bar, the shop panel and the multi-drill offer.
#include "engine/scene/Node.h"

#include <vector>

class UIPanelBack;

namespace scenes {

struct ShopScene {
  // For the panel stack, in the order the back key looks at them.
  std::vector<UIPanelBack*> panels;
};

// `data` holds the data components; the bottom bar ("bottombar") and the advert gate must
// already exist.
ShopScene BuildShop(engine::Node* root, engine::Node* data);

}  // namespace scenes
