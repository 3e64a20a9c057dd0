/*
 * Holds the two upgrade levels and the discount percentage derived from one of them. A setter
 * clamps and stores the level, then raises its event with the level kept. Until MakeData has
 * created the holders, the levels read 0 and the setters do nothing.
 */
#include "bonus/OthersData.h"

#include "balance/StoredRanges.h"
#include "balance/FormulaData.h"
#include "bonus/OthersStaticData.h"
#include "values/StoredRange.h"

#include <algorithm>

namespace {

int SalePercentOf(int lv) { return OthersStaticData::current ? OthersStaticData::current->getDrillObject(lv).salePercent : 0; }

}  // namespace

void OthersData::MakeData() {
  _saleLv.emplace(category, "sale");
  _restTimeEarnLv.emplace(category, "restTime");
  // A level read from the save that cannot be: a negative one, or one above the top.
  StoredRanges::Hold(*_saleLv, StoredRanges::Limits{});
  StoredRanges::Hold(*_restTimeEarnLv, StoredRanges::Limits{});
  // Needs the static tables loaded first; without them the percentage stays 0 until SaleLv is set
  // again.
  DrillSalePercent = SalePercentOf(SaleLv());
}

int OthersData::Store(VxSecureInt& holder, int value) {
  // A value of 12 is kept, and returned, as 10.
  holder.val(std::clamp(value, 0, kMaxLv));
  return holder.val();
}

void OthersData::SaleLv(int value) {
  if (!_saleLv) return;
  int lv = Store(*_saleLv, value);
  // Set before the event, so listeners that recompute prices read the new percentage.
  DrillSalePercent = SalePercentOf(lv);
  SaleLvChangeEvent.Raise(lv);
}

void OthersData::RestTimeEarnLv(int value) {
  if (!_restTimeEarnLv) return;
  RestTimeLvChangeEvent.Raise(Store(*_restTimeEarnLv, value));
}

int OthersData::MaxRestTime() const {
  return OthersStaticData::current ? OthersStaticData::current->GetRestTimeObject(RestTimeEarnLv()).maxRestTime : 0;
}

nlohmann::json OthersData::StateJson() const {
  if (!_saleLv) return nullptr;  // not made yet
  return {{"saleLv", SaleLv()}, {"salePercent", DrillSalePercent}, {"restTimeLv", RestTimeEarnLv()}, {"maxRestTime", MaxRestTime()}};
}
