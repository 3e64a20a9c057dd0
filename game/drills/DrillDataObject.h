#pragma once
// One persistent drill record: its level, its board cell (−1: no drill), whether it works in
// the digging field and whether it still holds an unpaid gold box. There are always fifteen; a
// record is reused when a drill goes away.
#include "values/VxBool.h"
#include "values/VxInt.h"
#include "values/VxSecureInt.h"

#include <string>

class DrillDataObject {
 public:
  explicit DrillDataObject(int number)
      : Lv("drill", "lv", std::to_string(number)),
        nowWork("drill", "nowWork", std::to_string(number)),
        index("drill", "index", std::to_string(number)),
        goldBox("drill", "goldBox", std::to_string(number)),
        num(number) {}

  VxSecureInt Lv;  // "drilllv" + n
  VxBool nowWork;  // "drillnowWork" + n
  VxInt index;     // "drillindex" + n
  // "drillgoldBox" + n: the drill sits in a gold box that has not paid yet — unopened, or
  // opened with its reward panel still unanswered. A restart shows it as an unopened gold box.
  VxBool goldBox;
  const int num;
};

// A record's fields copied for sorting.
struct DrillDataObjectSort {
  int lv;
  int index;
  int num;
};
