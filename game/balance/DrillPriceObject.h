#pragma once
#include "values/BigInt.h"

// One row of the drill-price upgrade table (row k is upgrade level k).
struct DrillPriceObject {
  int lv = 0;
  int salePercent = 0;
  // Gold price of the step from this level to the next.
  BigInt lvUpPrice;
};
