#pragma once
// Celebrations wait while the player has a panel of their own open (the shop, the upgrades,
// the quests): shown over it, they would cover its buttons with their dimmer, and the panel
// under them would seem dead. scene/ says which panels count. They also wait while a panel
// waits for the back key to finish (a gold box asked for meanwhile, say): it opens first.
#include "ui/UIPanelControl.h"

#include <functional>

struct MilestoneGate {
  static inline std::function<bool()> PlayerPanelOpen;
  static bool Open() {
    if (UIPanelControl::current && UIPanelControl::current->HoldsAny()) return false;
    return !PlayerPanelOpen || !PlayerPanelOpen();
  }
};
