#include "drills/CurrencyData.h"

#include "balance/FormulaData.h"
#include "values/GameData.h"

void CurrencyData::MakeData() {
  Gold.emplace(category, "gold");
  Fairystone.emplace(category, "gem");
  FairystoneUsage.emplace(category, "fairyUsage");
  FairystoneEarn.emplace(category, "fairyEarn");
  // A game that has never been started before begins with the starting gold.
  bool usedBefore = GameData::current && GameData::current->alreadyUseGame && GameData::current->alreadyUseGame->val();
  if (!usedBefore) Gold->SetValue(static_cast<int64_t>(FormulaData::StartGold));
  Fairystone->AddEvent.Add([this](int32_t amount) { fairystoneChangeEvent(amount); });
}

void CurrencyData::fairystoneChangeEvent(int value) {
  if (value < 0) {
    FairystoneUsage->AddValue(value);
  } else if (value > 0) {
    FairystoneEarn->AddValue(value);
  }
}

nlohmann::json CurrencyData::StateJson() const {
  if (!Gold) return nullptr;
  return {{"gold", Gold->val().ToString()},
          {"fairystone", Fairystone->val()},
          {"fairystoneEarned", FairystoneEarn->val()},
          {"fairystoneUsed", FairystoneUsage->val()}};
}
