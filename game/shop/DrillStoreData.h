#pragma once
// The drill shop's data: how many times each drill level was bought with gold (each purchase
// raises that level's gold price), and three timers on the game clock — the advertised free
// drill (every 30 s once the highest drill reaches level 8), the gold box (every 480 s from
// player level 3) and the 24-hour window of the multi-drill offer, which ten gold purchases
// of the levels four to seven below the highest drill earn, three times a window at most.
#include "balance/FormulaData.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "values/BigInt.h"
#include "values/DataBase.h"
#include "values/VxBool.h"
#include "values/VxInt.h"
#include "values/VxSecureInt.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class DrillStoreData : public DataBase, public engine::Current<DrillStoreData> {
 public:
  static constexpr std::string_view category = "d_s_data";
  static constexpr int kMultiDrillThreshold = FormulaData::MultiDrillThreshold;   // counted purchases per offer
  static constexpr int kMultiDrillWindow = 86400;   // seconds

  // Raised after a purchase count changed: the new count and the level (an int in the any).
  static inline DataIntWithObjectDelegate purchaseCountChangeEvent;

  // The data tells, the panels show (scene/ wires them): on every clock tick with the highest
  // drill at level 8 or more, whether the advertised free drill is due (the shop panel offers
  // it or withdraws it); and a multi-drill offer earned, with its level and drill count.
  engine::Event<bool> freeDrillCheckEvent;
  engine::Event<int, int> multiDrillOfferEvent;
  // A drill of this level was bought with gold (shop or quick-buy strip; never for fairystone
  // and never a free drill): the achievements count it.
  engine::Event<int> goldPurchaseEvent;

  // Element L − 1: gold purchases of level L ("d_s_datalv0" … "d_s_datalv59").
  std::vector<std::unique_ptr<VxSecureInt>> DrillPurchaseCounts;
  std::optional<VxInt> FreeDrillTimeStamp;          // "d_s_datafreeTime"
  std::optional<VxInt> FreeGoldTimestamp;           // "d_s_datafreeGold"
  std::optional<VxInt> PurchaseCountForMultiDrill;  // "d_s_datamultiShow"
  std::optional<VxInt> MultyDrillGetCount;          // "d_s_datamultiGet"
  std::optional<VxInt> MultyDrillGetTime;           // "d_s_datamultyDrillGetTime"
  // "d_s_datagoldBox": the gold-box timer has run out and the next boxed drill to enter the
  // board takes the gold box. Stored, because the timer has already started again: a due box
  // forgotten by a restart would be lost.
  std::optional<VxBool> isGoldbox;
  bool eventAdded = false;

  // Where the drill discount (a whole percentage) comes from: the upgrades, above the shop,
  // which scene/ wires. Unset, or with no shop data, there is no discount.
  std::function<int()> DrillSalePercentSource;
  static int DrillSalePercent();
  // The gold price of a drill of table price `origin` after `purchases` earlier gold purchases
  // of its level, the discount taken off (FormulaData::GetDrillPrice).
  static BigInt DrillPrice(const BigInt& origin, int purchases);

  void MakeData();
  // The purchase-count holder of level lv; a level outside 1 … 60 is held to the nearest end.
  VxSecureInt& GetCountPerLv(int lv);
  int CountOf(int lv) { return GetCountPerLv(lv).val(); }
  void AddPurchaseCount(int lv);
  void AddPurchaseCountForMultiDrill(int lv);
  // A boxed drill has taken the gold box: the timer starts again from now.
  void GoldBoxGet();
  // For a boxed drill entering the board: true (and GoldBoxGet) when the gold box is due.
  bool TakeGoldBox();
  // A purchase of one drill of level lv for price gold, boxed or not (the shop and the strip):
  // nothing happens unless the purse covers it and the board takes the drill; then the
  // multi-drill offer counts it, the gold is paid and the level's count rises.
  bool BuyWithGold(int lv, const BigInt& price, bool boxed);

  // The multi-drill offer size for a purchase of level lv with m the highest drill level:
  // 2, 4, 8 or 16 drills for m − 4 … m − 7, else 0.
  static int MultiDrillCount(int lv, int m);

  nlohmann::json StateJson() const;

 private:
  void addEvent();
  void freeDrillTimeCheck(int timeStamp);
  void CheckTime(int timestamp);
  engine::Subscription clock_;
};
