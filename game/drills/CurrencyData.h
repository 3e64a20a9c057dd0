#pragma once
// The player's purse: gold (a big integer) and the premium currency fairystone, with running
// totals of fairystone earned and spent.
#include "engine/core/Current.h"
#include "values/BigInt.h"
#include "values/DataBase.h"
#include "values/SecureInt.h"
#include "values/VxSecureBigInt.h"
#include "values/VxSecureInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

class CurrencyData : public DataBase, public engine::Current<CurrencyData> {
 public:
  static constexpr std::string_view category = "currency";

  std::optional<VxSecureBigInt> Gold;         // "currencygold"
  std::optional<VxSecureInt> Fairystone;      // "currencygem"
  std::optional<VxSecureInt> FairystoneUsage; // "currencyfairyUsage": the sum of every spend (negative)
  std::optional<VxSecureInt> FairystoneEarn;  // "currencyfairyEarn": the sum of every gain
  SecureInt fairystoneTemp{"fairyTemp"};

  void MakeData();
  // Every AddValue on Fairystone lands here with its amount; setting it directly does not.
  void fairystoneChangeEvent(int value);
  bool CheckGold(const BigInt& amount) const { return Gold && Gold->val() >= amount; }
  bool CheckFairystone(int amount) const { return Fairystone && Fairystone->val() >= amount; }
  nlohmann::json StateJson() const;
};
