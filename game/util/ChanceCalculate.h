#pragma once
// Random decisions by percentage, with a resolution of a thousandth of a percent.
class ChanceCalculate {
 public:
  // True for about `percent` percent of calls: a draw from 0 … 100,000 below percent × 1000.
  static bool Chance(float percent);
};
