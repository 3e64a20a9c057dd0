#pragma once
// One quest with its saved progress: obtain needQuantity drills of level needLv for
// rewardQuantity fairystone. The holders are shared, so every copy of a record (the full list,
// the active list, a cell) reads and writes the same stored progress.
#include "values/VxBool.h"
#include "values/VxInt.h"

#include <memory>

struct AchievementDataObject {
  int num = 0;
  int needLv = 0;
  int needQuantity = 0;
  int rewardQuantity = 0;
  std::shared_ptr<VxBool> complete;  // "achievementcom<num>": the reward was claimed
  std::shared_ptr<VxInt> quantity;   // "achievementquant<num>": drills counted, at most needQuantity

  bool claimed() const { return complete && complete->val(); }
  int count() const { return quantity ? quantity->val() : 0; }
  bool claimable() const { return !claimed() && count() >= needQuantity; }
};
