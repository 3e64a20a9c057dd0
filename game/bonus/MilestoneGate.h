#pragma once
// Celebrations wait while the player has a panel of their own open (the shop, the upgrades,
// the quests): shown over it, they would cover its buttons with their dimmer, and the panel
// under them would seem dead. scene/ says which panels count.
#include <functional>

struct MilestoneGate {
  static inline std::function<bool()> PlayerPanelOpen;
  static bool Open() { return !PlayerPanelOpen || !PlayerPanelOpen(); }
};
