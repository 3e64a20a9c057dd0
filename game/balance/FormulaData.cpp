#include "balance/FormulaData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int TruncToInt(double v) {
  double k = std::trunc(v);
  // Converting an out-of-range double to int is undefined; saturate instead.
  if (std::isnan(k)) return 0;
  if (k >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (k <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(k);
}

}  // namespace

int FormulaData::ScaleFactor(double f) { return TruncToInt(f * 100.0); }

BigInt FormulaData::CutFourDigits(const BigInt& x) {
  // Dropping the last four digits of the decimal text is the quotient by 10 000 truncated
  // toward zero; four digits or fewer leave nothing, which reads as 0.
  static const BigInt kTenThousand(10000);
  return x / kTenThousand;
}

BigInt FormulaData::DrillMultyplyDouble(const BigInt& originVal, double multy) {
  return CutFourDigits(originVal * BigInt(int64_t{100} * ScaleFactor(multy)));
}

BigInt FormulaData::DrillGoldPerTick(const BigInt& earning, double stageMultiplier) {
  return DrillMultyplyDouble(earning * BigInt(2), stageMultiplier);
}

BigInt FormulaData::GetDrillPrice(const BigInt& originVal, int purchaseCount, int salePercent) {
  if (purchaseCount <= 0) return originVal;
  // Formed left to right in double precision: (1.17 x 100) x count is exactly 117 x count,
  // while 1.17 x count x 100 would lose a hundredth for some counts.
  int k = TruncToInt(DrillPriceIncrement * 100.0 * purchaseCount);
  BigInt p1 = CutFourDigits(originVal * BigInt(int64_t{100} * k));
  // A discount beyond 100 percent would make the price negative and pay the buyer.
  int keep = 100 - std::clamp(salePercent, 0, 100);
  return CutFourDigits(p1 * BigInt(int64_t{100} * keep));
}

int FormulaData::FreeDrillLv(int m) {
  if (m < 8) return 0;
  if (m <= 13) return m - 4;
  if (m <= 22) return m - 5;
  if (m <= 50) return m - 6;
  if (m <= 52) return m - 7;
  if (m <= 54) return m - 8;
  if (m <= 57) return m - 9;
  if (m <= 60) return 48;
  return 0;
}
