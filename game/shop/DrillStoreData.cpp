#include "shop/DrillStoreData.h"

#include "balance/StoredRanges.h"
#include "balance/FormulaData.h"
#include "board/MergeControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "engine/core/Log.h"
#include "startup/GameTimer.h"

#include "values/StoredRange.h"

#include <algorithm>
#include <limits>

namespace {

// Differences of clock seconds in 64 bits: two 32-bit stamps far apart must not overflow.
int64_t Since(int32_t now, int32_t then) { return int64_t{now} - int64_t{then}; }

}  // namespace

void DrillStoreData::MakeData() {
  DrillPurchaseCounts.clear();
  for (int i = 0; i < FormulaData::MaxDrillLv; ++i) DrillPurchaseCounts.push_back(std::make_unique<VxSecureInt>(category, "lv", i));
  FreeDrillTimeStamp.emplace(category, "freeTime");
  FreeGoldTimestamp.emplace(category, "freeGold");
  PurchaseCountForMultiDrill.emplace(category, "multiShow");
  MultyDrillGetCount.emplace(category, "multiGet");
  MultyDrillGetTime.emplace(category, "multyDrillGetTime");
  isGoldbox.emplace(category, "goldBox");
  // A new game starts all three timers at its first start.
  const int32_t now = GameTimer::TimeStamp();
  if (MultyDrillGetTime->val() == 0) MultyDrillGetTime->val(now);
  if (FreeDrillTimeStamp->val() == 0) FreeDrillTimeStamp->val(now);
  if (FreeGoldTimestamp->val() == 0) FreeGoldTimestamp->val(now);
  // A stamp in the future (a device clock set back, an edited save) would hold its timer
  // for as long: the timer starts again now instead.
  const StoredRanges::Limits limits = StoredRanges::Loaded(now);
  for (VxInt* stamp : {&*MultyDrillGetTime, &*FreeDrillTimeStamp, &*FreeGoldTimestamp}) StoredRanges::Hold(*stamp, limits);
  for (auto& count : DrillPurchaseCounts) StoredRanges::Hold(*count, limits);
  StoredRanges::Hold(*PurchaseCountForMultiDrill, limits);
  StoredRanges::Hold(*MultyDrillGetCount, limits);
  addEvent();
}

nlohmann::json DrillStoreData::StateJson() const {
  if (!FreeDrillTimeStamp) return nullptr;  // not made yet
  nlohmann::json counts = nlohmann::json::array();
  for (const auto& c : DrillPurchaseCounts) counts.push_back(c->val());
  return {{"purchaseCounts", counts},
          {"freeDrillTime", FreeDrillTimeStamp->val()},
          {"freeGoldTime", FreeGoldTimestamp->val()},
          {"goldBox", isGoldbox->val()},
          {"multiDrill",
           {{"count", PurchaseCountForMultiDrill->val()}, {"offers", MultyDrillGetCount->val()}, {"windowStart", MultyDrillGetTime->val()}}}};
}

void DrillStoreData::addEvent() {
  if (eventAdded) return;
  eventAdded = true;
  // The clock's event outlives the scene: the subscription goes with this component.
  clock_ = GameTimer::timeEvent.Subscribe([this](int32_t t) { freeDrillTimeCheck(t); });
}

int DrillStoreData::DrillSalePercent() {
  const DrillStoreData* store = current;
  return store && store->DrillSalePercentSource ? store->DrillSalePercentSource() : 0;
}

BigInt DrillStoreData::DrillPrice(const BigInt& origin, int purchases) { return FormulaData::GetDrillPrice(origin, purchases, DrillSalePercent()); }

VxSecureInt& DrillStoreData::GetCountPerLv(int lv) {
  int clamped = std::clamp(lv, 1, static_cast<int>(DrillPurchaseCounts.size()));
  if (clamped != lv) engine::log::Warning("purchase count of drill level {0} asked for", lv);
  return *DrillPurchaseCounts[static_cast<size_t>(clamped - 1)];
}

void DrillStoreData::AddPurchaseCount(int lv) {
  VxSecureInt& count = GetCountPerLv(lv);
  count.AddValue(1);
  purchaseCountChangeEvent.Raise(count.val(), std::any(lv));
}

int DrillStoreData::MultiDrillCount(int lv, int m) {
  switch (m - lv) {
    case 4: return 2;
    case 5: return 4;
    case 6: return 8;
    case 7: return 16;
    default: return 0;
  }
}

void DrillStoreData::AddPurchaseCountForMultiDrill(int lv) {
  int m = DrillData::current ? DrillData::current->MaxLv() : 0;
  if (MultiDrillCount(lv, m) == 0 || MultyDrillGetCount->val() >= FormulaData::MultiDrillLimitCount) return;
  PurchaseCountForMultiDrill->val(PurchaseCountForMultiDrill->val() + 1);
  engine::log::Info("PurchaseCountForMultiDrill : {0}", PurchaseCountForMultiDrill->val());
  if (PurchaseCountForMultiDrill->val() < kMultiDrillThreshold) return;
  PurchaseCountForMultiDrill->val(0);
  // Counted as made when it opens, whether or not the player takes it.
  MultyDrillGetCount->val(MultyDrillGetCount->val() + 1);
  multiDrillOfferEvent.Raise(lv, MultiDrillCount(lv, m));
}

bool DrillStoreData::BuyWithGold(int lv, const BigInt& price, bool boxed) {
  MergeControl* board = MergeControl::current;
  CurrencyData* purse = CurrencyData::current;
  if (!board || !purse || purse->Gold->val() < price || !board->CanNewMergeObject()) return false;
  if (!board->NewMergeObejct(lv, boxed)) return false;
  goldPurchaseEvent.Raise(lv);
  AddPurchaseCountForMultiDrill(lv);
  purse->Gold->AddValue(-price);
  AddPurchaseCount(lv);
  return true;
}

bool DrillStoreData::TakeGoldBox() {
  if (!isGoldbox || !isGoldbox->val()) return false;
  GoldBoxGet();
  return true;
}

void DrillStoreData::GoldBoxGet() {
  if (isGoldbox) isGoldbox->val(false);
  FreeGoldTimestamp->val(GameTimer::TimeStamp());
}

void DrillStoreData::freeDrillTimeCheck(int timeStamp) {
  if (DrillData::current && DrillData::current->MaxLv() >= 8) {
    freeDrillCheckEvent.Raise(Since(timeStamp, FreeDrillTimeStamp->val()) >= FormulaData::AdFreeDrillInterval);
  }
  if (LvData::current && LvData::current->level() >= 3 &&
      Since(timeStamp, FreeGoldTimestamp->val()) >= FormulaData::AdFreeGoldBoxInterval) {
    // A flag already set stays one flag: the timer only starts again.
    FreeGoldTimestamp->val(GameTimer::TimeStamp());
    if (!isGoldbox->val()) isGoldbox->val(true);
  }
  CheckTime(timeStamp);
}

void DrillStoreData::CheckTime(int timestamp) {
  // The window starts again at the moment of the check, not at the old start + 24 h.
  if (Since(timestamp, MultyDrillGetTime->val()) > kMultiDrillWindow) {
    MultyDrillGetCount->val(0);
    MultyDrillGetTime->val(GameTimer::TimeStamp());
  }
}
