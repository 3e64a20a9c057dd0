#include "scene/GameWiring.h"

#include "balance/DrillStaticData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "board/MergeControl.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/RestTimeReward.h"
#include "bonus/StageUpEffectUIControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "hud/MainUIControl.h"
#include "hud/NextLvDrillData.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "startup/GameControl.h"
#include "startup/MainController.h"

namespace scenes {
namespace {

void WireStartup(MainController& controller) {
  controller.makeDataOrder = {
      {"DrillStaticData", [] { DrillStaticData::current->MakeData(); }},
      {"StageStaticData", [] { StageStaticData::current->MakeData(); }},
      {"LvStaticData", [] { LvStaticData::current->MakeData(); }},
      {"StageData", [] { StageData::current->MakeData(); }},
      {"CurrencyData", [] { CurrencyData::current->MakeData(); }},
      {"DrillData", [] { DrillData::current->MakeData(); }},
      {"DrillStoreData", [] { DrillStoreData::current->MakeData(); }},
      {"LvData", [] { LvData::current->MakeData(); }},
      {"RestTimeReward", [] { RestTimeReward::current->MakeData(); }},
      {"DrillBuyControl", [] { DrillBuyControl::current->MakeData(); }},
  };
  controller.afterMakeData = {[] { MainUIControl::current->addEvent(); }};
  controller.setDrills = {[] { MergeControl::current->SetDrillDatas(); }};
  // Once every component is made (the discount included), the strip shows today's prices.
  controller.afterSetDrills = {[] { DrillBuyControl::current->RefreshPrices(); }};
}

void WireEvents() {
  // A new highest drill: the next-level gauge, the quick-buy strip, then the celebration.
  DrillData& drills = *DrillData::current;
  drills.maxDrillLvUpEvent.Add([](int) { NextLvDrillData::current->SetDrillGauge(); });
  drills.maxDrillLvUpEvent.Add([](int) { DrillBuyControl::current->NewBtnActive(); });
  drills.maxDrillLvUpEvent.Add([](int lv) { MaxDrillUpEffectUIControl::current->Show(lv); });

  LvData& level = *LvData::current;
  level.lvChangeEvent.Add([](int) { MergeControl::current->SetCellCount(); });
  level.lvUpEvent.Add([](int lv, int from) { LvUpEffectUIControl::current->Show(lv, from); });
  StageData::current->stageUpEvent.Add([](const std::string& multiplier) { StageUpEffectUIControl::current->Show(multiplier); });

  DrillContainer& field = *DrillContainer::current;
  field.earningChangeEvent.Add([] { MainUIControl::current->SetGoldEarningLabel(); });
  field.drillSetEvent.Add([] { MergeControl::current->DeactivateEdge(); });
  MergeControl::current->boardChangeEvent.Add([] { NextLvDrillData::current->SetDrillGauge(); });

  DrillStoreData& store = *DrillStoreData::current;
  store.freeDrillCheckEvent.Add([](bool due) { DrillStoreControl::current->FreeDrillCheck(due); });
  store.multiDrillOfferEvent.Add([](int lv, int count) { MultiDrillPurchaseControl::current->Show(lv, count); });

  GameControl::current->AddToPurse = [](int fairystone, const BigInt& gold) {
    CurrencyData& purse = *CurrencyData::current;
    if (fairystone != 0) purse.Fairystone->AddValue(fairystone);
    if (gold.Sign() != 0) purse.Gold->AddValue(gold);
  };
  // MergeControl::TakeGoldBoxSource stays unset until the gold-box reward exists: a gold box
  // must never open into nothing.
}

}  // namespace

void WireGame() {
  WireStartup(*MainController::current);
  WireEvents();
}

}  // namespace scenes
