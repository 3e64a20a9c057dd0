#include "balance/FormulaData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

BigInt Big(const char* digits) { return BigInt::FromString(digits); }

TEST(FormulaData, DrillPriceGrowsLinearlyWithPurchasesAndTheDiscountSkipsTheFirst) {
  struct Case {
    const char* origin;
    int count;
    int sale;
    const char* price;
  };
  const Case cases[] = {
      {"1000", 0, 0, "1000"},  {"1000", 0, 10, "1000"}, {"1000", -3, 50, "1000"},
      {"1000", 1, 0, "1170"},  {"1000", 1, 10, "1053"}, {"1000", 2, 0, "2340"},
      // (1.17 x 100) x 3 is 351 exactly; 1.17 x 3 x 100 would be 350.99... and cut to 350.
      {"1000", 3, 0, "3510"},  {"1000", 10, 0, "11700"},
      {"7", 1, 0, "8"},        {"7", 1, 10, "7"},
      // 30 digits: floor(floor(x x 234 / 100) x 85 / 100)
      {"123456789012345678901234567890", 2, 15, "245555553345555555334555555532"},
      // A discount of 100 percent or more never pays the buyer.
      {"1000", 1, 100, "0"},   {"1000", 1, 150, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormulaData::GetDrillPrice(Big(c.origin), c.count, c.sale).ToString(), c.price)
        << c.origin << " after " << c.count << " purchases, " << c.sale << "% off";
  }
}

TEST(FormulaData, MultiplyTruncatesToWholeHundredthsAndCutsFourDigits) {
  struct Case {
    const char* origin;
    double multy;
    const char* result;
  };
  const Case cases[] = {
      {"100", 1.15, "114"},  // 1.15 x 100 is just below 115
      {"100", 1.5, "150"},
      {"1", 1.0, "1"},
      {"50", 1.5, "75"},
      {"99", 1.0, "99"},
      {"100", 2.3, "229"},   // 2.3 x 100 is 229.99...
      // Products of four digits or fewer give 0.
      {"0", 1.5, "0"},
      {"1", 0.5, "0"},
      {"1", 0.001, "0"},
      {"123456789012345678901234567890", 1.17, "144444443144444444314444444431"},
      // Factors beyond a 32-bit hundredths count saturate instead of overflowing.
      {"1", 1e300, "21474836"},
      {"5", std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormulaData::DrillMultyplyDouble(Big(c.origin), c.multy).ToString(), c.result) << c.origin << " x " << c.multy;
  }
}

TEST(FormulaData, StageMultiplierFromAPercentageOf15LosesAHundredth) {
  // The stage table turns a percentage p into p x 0.01 + 1.0.
  EXPECT_EQ(FormulaData::ScaleFactor(15 * 0.01 + 1.0), 114);
  EXPECT_EQ(FormulaData::ScaleFactor(50 * 0.01 + 1.0), 150);
  EXPECT_EQ(FormulaData::ScaleFactor(0 * 0.01 + 1.0), 100);
}

TEST(FormulaData, FreeDrillLevelAtTheBoundariesOfItsBands) {
  const std::pair<int, int> cases[] = {
      {-1, 0}, {0, 0},  {7, 0},   {8, 4},   {13, 9},  {14, 9},  {22, 17}, {23, 17}, {50, 44}, {51, 44},
      {52, 45}, {53, 45}, {54, 46}, {55, 46}, {57, 48}, {58, 48}, {60, 48}, {61, 0},
  };
  for (auto [m, lv] : cases) EXPECT_EQ(FormulaData::FreeDrillLv(m), lv) << "highest drill " << m;
}

TEST(FormulaData, GoldBuyMaxLevelIsFourBelowTheHighest) {
  EXPECT_EQ(FormulaData::DrillStoreGoldBuyMaxLv(5), 1);
  EXPECT_EQ(FormulaData::DrillStoreGoldBuyMaxLv(1), -3);
}

}  // namespace
