#pragma once
// The two permanent upgrades the player buys with gold, ten steps each: the drill discount
// (its percentage reaches every gold price after a level's first purchase, through
// DrillStoreData::DrillSalePercentSource, which scene/ points here) and the rest-time upgrade, which raises the cap of the
// offline reward. Levels run from 0 to 10.
#include "balance/FormulaData.h"
#include "engine/core/Current.h"
#include "values/DataBase.h"
#include "values/VxSecureInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

class OthersData : public DataBase, public engine::Current<OthersData> {
 public:
  static constexpr std::string_view category = "other";
  static constexpr int kMaxLv = FormulaData::UpgradeMaxLv;

  std::optional<VxSecureInt> _saleLv;          // "othersale"
  std::optional<VxSecureInt> _restTimeEarnLv;  // "otherrestTime"
  // salePercent of the discount row of SaleLv.
  int DrillSalePercent = 0;
  // Raised with the new level after it is set: the scene refreshes every price on screen.
  DataIntDelegate SaleLvChangeEvent;
  DataIntDelegate RestTimeLvChangeEvent;

  // After OthersStaticData. A stored level outside 0 … 10 is brought back into range.
  void MakeData();

  int SaleLv() const { return _saleLv ? _saleLv->val() : 0; }
  void SaleLv(int value);
  int RestTimeEarnLv() const { return _restTimeEarnLv ? _restTimeEarnLv->val() : 0; }
  void RestTimeEarnLv(int value);

  // The cap of the offline reward in seconds: maxRestTime of the rest-time row of the current
  // level. The offline reward reads it when it measures an absence.
  int MaxRestTime() const;

  nlohmann::json StateJson() const;

 private:
  static int Store(VxSecureInt& holder, int value);
};
