#pragma once

// One row of the quest table: obtain needQuantity drills of level needLv for rewardQuantity
// fairystone. num equals the row's position, counting from 0.
struct QuestStatic {
  int num = 0;
  int needLv = 0;
  int needQuantity = 0;
  int rewardQuantity = 0;
};
