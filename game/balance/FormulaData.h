#pragma once
// The game's fixed tuning constants and the fixed-point arithmetic that turns table values
// into prices and earnings. Fractional factors become whole hundredths; a product is cut by
// four decimal digits, so prices and earnings always round down.
#include "values/BigInt.h"

class FormulaData {
 public:
  static constexpr int StartGold = 20000;                     // gold of a new game
  static constexpr int MaxDrillCountCell = 15;                // drill records = the largest board
  static constexpr int MaxDrillCellWithoutNoPurchase = 13;    // cells player levels can unlock
  static constexpr int MaxDrillCountField = 10;               // drills working at once
  static constexpr double DrillPriceIncrement = 1.17;         // per earlier purchase, linear
  static constexpr int MaxDrillLv = 60;                       // levels with a purchase counter
  static constexpr int DoubleSpeedDuration = 150;             // seconds per grant
  static constexpr int UFOIntervalMin = 60;                   // seconds, inclusive
  static constexpr int UFOIntervalMax = 71;                   // seconds, exclusive
  static constexpr int AdFreeDrillInterval = 30;              // seconds
  static constexpr int AdFreeGoldBoxInterval = 480;           // seconds
  static constexpr int MultiDrillLimitCount = 3;              // offers per day
  static constexpr int MultiDrillThreshold = 10;              // counted purchases per offer
  static constexpr int UpgradeMaxLv = 10;                     // levels of each upgrade
  static constexpr int FiveTimesSeconds = 60;                 // seconds of one UFO bonus
  static constexpr int DoubleSpeedMaxLeftForGrant = 12 * DoubleSpeedDuration;  // most left for another grant
  static constexpr int FreeDrillGetTime = 30;                 // seconds between free boxes
  static constexpr int UFORewardMultiply = 5;                 // earning factor of the UFO bonus
  static constexpr int MinRestTime = 60;                      // seconds; no offline reward at or below
  // Merges have no upper level, but every level above the table's last takes twice the drills
  // of the one below: no play reaches 99, so a save that claims more is repaired to it.
  static constexpr int DrillLvLimit = 99;

  // The gold price of a drill with table price originVal after purchaseCount earlier
  // purchases of its level: the first costs the table price, each later one
  // 1.17 x count x the table price, less the discount (a whole percentage).
  static BigInt GetDrillPrice(const BigInt& originVal, int purchaseCount, int salePercent);
  // originVal scaled by multy with two decimal places, truncated: 100 x 1.15 gives 114,
  // because 1.15 x 100 is just below 115 in double precision.
  static BigInt DrillMultyplyDouble(const BigInt& originVal, double multy);
  // What a working drill of table earning `earning` pays at each tick (once a second, twice at
  // double speed) in a stage of multiplier `stageMultiplier`, before the UFO's five-fold:
  // 2 x earning, scaled. Every figure of a drill's gold per second is made from this.
  static BigInt DrillGoldPerTick(const BigInt& earning, double stageMultiplier);

  // The level of the free drill on offer for the highest level reached; 0 for none.
  static int FreeDrillLv(int maxDrillLv);
  static int DrillStoreGoldBuyMaxLv(int maxDrill) { return maxDrill - 4; }

  // f x 100 truncated toward zero to a 32-bit int (NaN gives 0, the ends saturate).
  static int ScaleFactor(double f);
  // Removes the last four decimal digits; a value of four digits or fewer gives 0.
  static BigInt CutFourDigits(const BigInt& x);
};
