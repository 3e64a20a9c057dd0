/*
 * Loads the purse from its stored values, repairs what is out of range and then keeps the
 * fairystone totals in step with the balance. MakeData has to run first, since the values do not
 * exist before it.
 */
#include "drills/CurrencyData.h"

#include "balance/StoredRanges.h"
#include "balance/FormulaData.h"
#include "engine/core/Log.h"
#include "values/GameData.h"
#include "values/StoredRange.h"

#include <limits>

void CurrencyData::MakeData() {
  Gold.emplace(category, "gold");
  Fairystone.emplace(category, "gem");
  FairystoneUsage.emplace(category, "fairyUsage");
  FairystoneEarn.emplace(category, "fairyEarn");
  // A game that has never been started before begins with the starting gold.
  bool usedBefore = GameData::current && GameData::current->alreadyUseGame && GameData::current->alreadyUseGame->val();
  if (!usedBefore) Gold->SetValue(static_cast<int64_t>(FormulaData::StartGold));
  // Amounts the game can hold: no debt, fairystone totals on their own sides of zero.
  const StoredRanges::Limits limits;
  if (Gold->val() < BigInt(StoredRanges::Of(Gold->key(), limits).lo)) {
    engine::log::Warning("stored value {0} = {1} is out of range; repaired to 0", Gold->key(), Gold->val().ToString());
    Gold->SetValue(BigInt(0));
  }
  StoredRanges::Hold(*Fairystone, limits);
  StoredRanges::Hold(*FairystoneUsage, limits);
  StoredRanges::Hold(*FairystoneEarn, limits);
  // Subscribed after the repairs, so they are not counted as earned or spent.
  Fairystone->AddEvent.Add([this](int32_t amount) { fairystoneChangeEvent(amount); });
}

void CurrencyData::fairystoneChangeEvent(int value) {
  // Gaining 10 and then spending 3 leaves 10 in the earned total and -3 in the usage total.
  if (value < 0) {
    FairystoneUsage->AddValue(value);
  } else if (value > 0) {
    FairystoneEarn->AddValue(value);
  }
}

nlohmann::json CurrencyData::StateJson() const {
  // MakeData creates the four values together, so Gold stands for them all.
  if (!Gold) return nullptr;
  return {{"gold", Gold->val().ToString()},
          {"fairystone", Fairystone->val()},
          {"fairystoneEarned", FairystoneEarn->val()},
          {"fairystoneUsed", FairystoneUsage->val()}};
}
