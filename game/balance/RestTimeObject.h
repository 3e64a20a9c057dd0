#pragma once
#include "values/BigInt.h"

// One row of the rest-time upgrade table (row k is upgrade level k).
struct RestTimeObject {
  int lv = 0;
  // Shown in the upgrade's description only.
  int increasePercent = 0;
  // Cap of the offline reward, in seconds.
  int maxRestTime = 0;
  BigInt lvUpPrice;
};
