#pragma once
// Celebrations wait while the player has a panel of their own open (the shop, the upgrades,
// the quests): shown over it, they would cover its buttons with their dimmer, and the panel
// under them would seem dead. scene/ says which panels count. They also wait while a panel
// waits for the back key to finish (a gold box asked for meanwhile, say): it opens first.
// And they wait for the board's merge effect, which a panel opened with the merge would hide;
// the merge has saved what they celebrate, so nothing waits only in memory.
#include "board/MergeControl.h"
#include "engine/core/Current.h"
#include "ui/UIPanelControl.h"

#include <functional>

class MilestoneGate : public engine::Current<MilestoneGate> {
 public:
  MilestoneGate() = default;

  // True while one of the player's own panels shows (wired by scene/).
  std::function<bool()> PlayerPanelOpen;

  static bool Open() {
    if (UIPanelControl::current && UIPanelControl::current->HoldsAny()) return false;
    if (MergeControl::current && MergeControl::current->MergeShowing()) return false;
    const MilestoneGate* gate = current;
    return !gate || !gate->PlayerPanelOpen || !gate->PlayerPanelOpen();
  }
};
