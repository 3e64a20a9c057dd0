#pragma once
#include "values/BigInt.h"

// One row of the player-level table.
struct LvStatic {
  int lv = 0;
  BigInt rewardGold;
  int rewardFairystone = 0;
  // Total experience at which this level is reached (cumulative).
  int needExp = 0;
};
