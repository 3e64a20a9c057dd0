#pragma once
#include "values/BigInt.h"

// One row of the stage table.
struct StageStatic {
  int stage = 0;
  // The earning multiplier: the file's percentage p as p * 0.01 + 1.0.
  double earingUp = 1.0;
  // Gold to dig in this stage before the next one starts.
  BigInt goldReserve;
};
