#include "scene/GameWiring.h"

#include "balance/DrillStaticData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "board/MergeBoxShowControl.h"
#include "board/MergeControl.h"
#include "bonus/AchievementData.h"
#include "bonus/AchievementUIControl.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/MilestoneGate.h"
#include "bonus/OthersUIControl.h"
#include "bonus/OthersData.h"
#include "bonus/OthersStaticData.h"
#include "bonus/RestTimeReward.h"
#include "bonus/StageUpEffectUIControl.h"
#include "bonus/UFORewardControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/FieldStrata.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "hud/MainUIControl.h"
#include "hud/CoinEffectControl.h"
#include "hud/GemEffectControl.h"
#include "drills/BackgroundScroll.h"
#include "hud/NextLvDrillData.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "shop/FreeDrillControl.h"
#include "shop/FreeGoldBoxUIControl.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "startup/GameControl.h"
#include "startup/MainController.h"
#include "bonus/UFOControl.h"
#include "tutorial/TutorialControl.h"

namespace scenes {
namespace {

void WireStartup(MainController& controller) {
  controller.makeDataOrder = {
      {"DrillStaticData", [] { DrillStaticData::current->MakeData(); }},
      {"AchievementData", [] { AchievementData::current->MakeData(); }},
      {"StageStaticData", [] { StageStaticData::current->MakeData(); }},
      {"LvStaticData", [] { LvStaticData::current->MakeData(); }},
      {"StageData", [] { StageData::current->MakeData(); }},
      {"CurrencyData", [] { CurrencyData::current->MakeData(); }},
      {"DrillData", [] { DrillData::current->MakeData(); }},
      {"DrillStoreData", [] { DrillStoreData::current->MakeData(); }},
      {"DoubleSpeedControl", [] { DoubleSpeedControl::current->MakeData(); }},
      {"UFORewardControl", [] { UFORewardControl::current->MakeData(); }},
      {"LvData", [] { LvData::current->MakeData(); }},
      {"RestTimeReward", [] { RestTimeReward::current->MakeData(); }},
      {"FreeDrillControl", [] { FreeDrillControl::current->MakeData(); }},
      {"DrillBuyControl", [] { DrillBuyControl::current->MakeData(); }},
      {"TutorialControl", [] { TutorialControl::current->MakeData(); }},
      {"OthersStaticData", [] { OthersStaticData::current->MakeData(); }},
      {"OthersData", [] { OthersData::current->MakeData(); }},
  };
  // The badge shows at once when a quest was left claimable in the last session.
  controller.afterMakeData = {[] { MainUIControl::current->addEvent(); }, [] { AchievementUIControl::current->CheckBadge(); },
                              [] { FieldStrata::current->SetStage(StageData::current->currentStage()); }};
  controller.setDrills = {[] { MergeControl::current->SetDrillDatas(); }};
  // The background's sky once the board is built.
  controller.setDrills.push_back([] { BackgroundScroll::current->SetSky(); });
  // Once every component is made (the discount included), the strip shows today's prices.
  controller.afterSetDrills = {[] { DrillBuyControl::current->RefreshPrices(); }};
  // The board is built: the first-play tutorial begins unless it was finished once.
  controller.afterSetDrills.push_back([] { TutorialControl::current->TutorialStartIfNeed(); });
}

// Earning and reward effects: looks only, every one of them.
void WireEffects() {
  DrillContainer::current->earnTickEvent.Add([](engine::Vec2 from) { CoinEffectControl::current->ShowEffect(from); });
  AchievementUIControl::current->GemEffectShow = [](int count) { GemEffectControl::current->Show(count); };
  LvUpEffectUIControl::current->GemEffectShow = [](int count) { GemEffectControl::current->Show(count); };
  LvUpEffectUIControl::current->CoinEffectShow = [] { GemEffectControl::current->StartEffect(); };
}

void WireEvents() {
  // A new highest drill: the next-level gauge, the quick-buy strip, then the celebration.
  DrillData& drills = *DrillData::current;
  drills.maxDrillLvUpEvent.Add([](int) { NextLvDrillData::current->SetDrillGauge(); });
  drills.maxDrillLvUpEvent.Add([](int) { DrillBuyControl::current->NewBtnActive(); });
  drills.maxDrillLvUpEvent.Add([](int lv) { MaxDrillUpEffectUIControl::current->Show(lv); });
  drills.maxDrillLvUpEvent.Add([](int lv) { AchievementData::current->MaxDrillLvChanged(lv); });

  LvData& level = *LvData::current;
  level.lvChangeEvent.Add([](int) { MergeControl::current->SetCellCount(); });
  level.lvUpEvent.Add([](int lv, int from) { LvUpEffectUIControl::current->Show(lv, from); });
  StageData::current->stageUpEvent.Add([](const std::string& multiplier) { StageUpEffectUIControl::current->Show(multiplier); });
  // The field's art follows the depth; the new multiplier reaches the gold-per-second label.
  StageData::current->stageChangeEvent.Add([](int stage) { FieldStrata::current->SetStage(stage); });
  StageData::current->stageChangeEvent.Add([](int) { DrillContainer::current->EarningChanged(); });

  DrillContainer& field = *DrillContainer::current;
  field.earningChangeEvent.Add([] { MainUIControl::current->SetGoldEarningLabel(); });
  field.drillSetEvent.Add([] { MergeControl::current->DeactivateEdge(); });
  MergeControl::current->boardChangeEvent.Add([] { NextLvDrillData::current->SetDrillGauge(); });

  DrillStoreData& store = *DrillStoreData::current;
  store.freeDrillCheckEvent.Add([](bool due) { DrillStoreControl::current->FreeDrillCheck(due); });
  store.multiDrillOfferEvent.Add([](int lv, int count) { MultiDrillPurchaseControl::current->Show(lv, count); });

  // Quests count gold purchases and merges only; a claimable quest lights the badge.
  AchievementData& quests = *AchievementData::current;
  store.goldPurchaseEvent.Add([](int lv) { AchievementData::current->AddDataValue(lv, 1); });
  MergeControl::current->mergeEvent.Add([](int lv) { AchievementData::current->AddDataValue(lv, 1); });
  quests.claimableEvent.Add([] { AchievementUIControl::current->CheckBadge(); });

  // A new discount: the strip's prices at once (the shop's cells take theirs when they fill).
  OthersData::current->SaleLvChangeEvent.Add([](int) { DrillBuyControl::current->RefreshPrices(); });

  // Celebrations wait for the panels a player opens from the bottom bar, the UFO or a gold box.
  MilestoneGate::current->PlayerPanelOpen = [] {
    for (const UIPanelBack* p : {static_cast<UIPanelBack*>(DrillStoreControl::current.get()), static_cast<UIPanelBack*>(OthersUIControl::current.get()),
                                 static_cast<UIPanelBack*>(AchievementUIControl::current.get()),
                                 static_cast<UIPanelBack*>(DoubleSpeedControl::current.get()),
                                 static_cast<UIPanelBack*>(UFORewardControl::current.get()),
                                 static_cast<UIPanelBack*>(FreeGoldBoxUIControl::current.get())}) {
      if (p && p->NowThisPanelShow) return true;
    }
    return false;
  };

  // The upgrades: the offline reward's cap is the rest-time upgrade's; the shop's gold prices
  // take the discount off.
  RestTimeReward::current->MaxRestTimeSource = [] { return OthersData::current ? std::optional<int>(OthersData::current->MaxRestTime()) : std::nullopt; };
  DrillStoreData::current->DrillSalePercentSource = [] { return OthersData::current ? OthersData::current->DrillSalePercent : 0; };

  // Under the same panels a box bought (in the shop, say) would fall unseen: it waits for them.
  MergeBoxShowControl::current->BoardCovered = [] {
    const MilestoneGate* gate = MilestoneGate::current;
    return gate && gate->PlayerPanelOpen && gate->PlayerPanelOpen();
  };

  GameControl::current->AddToPurse = [](int fairystone, const BigInt& gold) {
    CurrencyData& purse = *CurrencyData::current;
    if (fairystone != 0) purse.Fairystone->AddValue(fairystone);
    if (gold.Sign() != 0) purse.Gold->AddValue(gold);
  };
  // The earning reads the two bonuses at every tick.
  DrillContainer::current->DoubleSpeedSource = [] { return DoubleSpeedControl::current && DoubleSpeedControl::current->nowDouble(); };
  DrillContainer::current->FiveTimesSource = [] { return UFORewardControl::current && UFORewardControl::current->nowFiveTimes(); };

  // A boxed drill entering the board takes the gold box when it is due; opening it offers the
  // gold-box reward.
  MergeControl& board = *MergeControl::current;
  board.TakeGoldBoxSource = [] { return DrillStoreData::current && DrillStoreData::current->TakeGoldBox(); };
  board.GoldBoxOpened = [] { FreeGoldBoxUIControl::current->Show(); };
  FreeGoldBoxUIControl::current->answeredEvent.Add([] { MergeControl::current->GoldBoxAnswered(); });

  WireEffects();
}

// The first-play tutorial: what the board, the quick-buy strip and the new-highest-drill panel
// report, and what it holds back while it runs.
void WireTutorial() {
  auto running = [] { return TutorialControl::current && TutorialControl::current->NowTutorial; };
  MergeControl& board = *MergeControl::current;
  board.NowTutorialSource = running;
  board.MoveAprovalCellSource = [] { return TutorialControl::current ? TutorialControl::current->MoveAprovalCellNum : -1; };
  board.LessonWantsFieldSource = [] { return TutorialControl::current && TutorialControl::current->LessonWantsField(); };
  board.touchTempOnEvent.Add([] { TutorialControl::current->TouchTempOn(); });
  board.dragAndMergeEndEvent.Add([] { TutorialControl::current->DragAndMergeEnd(); });
  board.boxTouchedEvent.Add([] { TutorialControl::current->BoxTouched(); });
  board.drillBackEndEvent.Add([] { TutorialControl::current->DrillBackEnd(); });
  DrillBuyControl::current->buyDrillBtnClickedEvent.Add([] { TutorialControl::current->BuyDrillBtnClicked(); });
  MaxDrillUpEffectUIControl::current->maxLvHideEvent.Add([] { TutorialControl::current->MaxLvHide(); });
  // A free box or the UFO in the middle of a lesson would take its cells or open a panel.
  FreeDrillControl::current->HoldSource = running;
  UFOControl::current->HoldSource = running;
}

}  // namespace

void WireGame() {
  WireStartup(*MainController::current);
  WireEvents();
  WireTutorial();
}

}  // namespace scenes
