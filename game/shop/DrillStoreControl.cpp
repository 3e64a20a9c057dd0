/*
 * Runs the shop panel: a recycling list of drill levels, the purse labels and the state of the
 * free-drill offer. Opening the panel subscribes to the purse at once and loads the list after a
 * short delay; the list then pulls its count, size and cells from this object as its data source.
 * The free-drill part works whether or not the panel is open, with FreeDrillLv as its state: -1
 * means no offer stands, another value is the level on offer.
 */
#include "shop/DrillStoreControl.h"

#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "board/MergeControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillData.h"
#include "engine/core/Log.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreCell.h"
#include "shop/DrillStoreData.h"
#include "startup/GameTimer.h"
#include "text/Localize.h"
#include "text/NumberFormat.h"
#include "ui/ListCell.h"
#include "ui/VxLabel.h"

#include <algorithm>

DrillStoreControl::DrillStoreControl() : UIPanelBack("shopPanel") {
  // Names, earnings and prices follow the language and the number notation at once, open or not.
  language_ = Localize::LocalChangeEvent.Subscribe([this] {
    // Gold may not be set yet when the language changes, so the labels are left alone until it is.
    if (CurrencyData::current && CurrencyData::current->Gold) {
      SetGold(CurrencyData::current->Gold->val());
      SetGem(CurrencyData::current->Fairystone->val());
    }
    if (!scroller || !DrillStaticData::current) return;
    // Read before the reload and put back after it, so that a language change does not move the
    // player's place in the list.
    float position = scroller->scrollPosition();
    scroller->ReloadData();
    scroller->SetScrollPosition(position);
  });
}

nlohmann::json DrillStoreControl::StateJson() const {
  nlohmann::json cells = nlohmann::json::array();
  if (scroller) {
    // Only the cells now in view are listed, while cellCount below covers the whole list.
    for (auto [index, node] : scroller->VisibleCells()) {
      auto* cell = static_cast<DrillStoreCell*>(node);
      const engine::Node* button = cell->ShownButton();
      nlohmann::json c = {{"node", cell->name()},
                          {"button", button ? button->Path() : ""},
                          {"level", cell->_drillLv()},
                          {"kind", DrillStoreCell::KindName(cell->currentStat)},
                          {"name", cell->DrillNameLabel->GetText()},
                          {"earning", cell->DrillEarnLabel->GetText()}};
      if (cell->currentStat == DrillStoreCell::Stat::gold) {
        c["price"] = cell->price.ToString();
        c["priceText"] = cell->GoldAmountLabel->GetText();
        c["disabled"] = cell->disable;
      } else if (cell->currentStat == DrillStoreCell::Stat::fairystone) {
        c["price"] = cell->fairystoneAmount;
        c["disabled"] = cell->disableF;
      }
      // Null stands for a hidden sale tag, which keeps it apart from a shown tag with an empty
      // text.
      c["sale"] = cell->SaleObject->activeSelf() ? nlohmann::json(cell->SaleLabel->GetText()) : nlohmann::json();
      cells.push_back(std::move(c));
    }
  }
  return {{"open", NowThisPanelShow},
          {"freeDrillLv", FreeDrillLv},
          {"badge", FreeDrillBadge && FreeDrillBadge->activeSelf()},
          {"cellCount", scroller ? scroller->cellCount() : 0},
          {"scroll", scroller ? scroller->scrollPosition() : 0.f},
          {"cells", cells}};
}

void DrillStoreControl::Awake() {
  if (FreeDrillBadge) FreeDrillBadge->SetActive(false);
  if (scroller) scroller->SetDataSource(this);
}

void DrillStoreControl::Show() {
  ShowUIDrillDown([this] { RemoveEvent(); });
  // Showing the panel again within the delay replaces the waiting load, so the list is loaded and
  // scrolled once.
  if (loadCall_) CancelInvoke(loadCall_);
  loadCall_ = Invoke(kLoadDelay, [this] {
    loadCall_ = 0;
    LoadData();
  });
  AddEvent();
}

void DrillStoreControl::LoadData() {
  if (!scroller) return;
  scroller->ReloadData();
  int m = DrillData::current ? DrillData::current->MaxLv() : 1;
  // With highest level 12 the list opens at (12 - 8) * 160 = 640; up to level 8 the difference is
  // held at 0 and it opens at the top.
  float position = static_cast<float>(std::max(m - 8, 0)) * kScrollStep;
  scroller->SetScrollPosition(position);
  engine::log::Info("position : {0}", position);
}

void DrillStoreControl::AddEvent() {
  // The flag keeps a second Show from subscribing twice; RemoveEvent clears it together with the
  // subscriptions.
  if (eventAdded || !CurrencyData::current) return;
  eventAdded = true;
  CurrencyData& c = *CurrencyData::current;
  purse_.push_back(c.Gold->DataChangeEvent.Subscribe([this](const BigInt& v) { SetGold(v); }));
  purse_.push_back(c.Fairystone->DataChangeEvent.Subscribe([this](int32_t v) { SetGem(v); }));
  // The events only report later changes, so the labels are filled here with the present amounts.
  SetGold(c.Gold->val());
  SetGem(c.Fairystone->val());
}

void DrillStoreControl::RemoveEvent() {
  eventAdded = false;
  purse_.clear();
}

void DrillStoreControl::SetGold(const BigInt& gold) {
  if (GoldLabel) GoldLabel->SetText(NumberFormat::ToMString(gold.ToString()));
}

void DrillStoreControl::SetGem(int gem) {
  if (GemLabel) GemLabel->SetText(NumberFormat::ToMString(std::to_string(gem)));
}

void DrillStoreControl::TakeFreeDrill(int lv) {
  MergeControl::current->NewMultiMergeObject(lv, 1);  // queued when the board is full
  // The new stamp has to go with the reset of FreeDrillLv: with the old stamp the next clock tick
  // would still find the offer due and show it again.
  DrillStoreData::current->FreeDrillTimeStamp->val(GameTimer::TimeStamp());
  if (FreeDrillBadge) FreeDrillBadge->SetActive(false);
  FreeDrillLv = -1;
}

void DrillStoreControl::FreeDrillCheck(bool due) {
  if (!due) {
    FreeDrillLv = -1;
  } else if (FreeDrillLv < 0) {
    // Reached only when no offer stands, so the level on offer is not worked out again on each
    // tick while the player waits.
    ShowFreeDrill();
  }
}

void DrillStoreControl::ShowFreeDrill() {
  FreeDrillLv = FormulaData::FreeDrillLv(DrillData::current ? DrillData::current->MaxLv() : 0);
  if (FreeDrillBadge) FreeDrillBadge->SetActive(true);
  if (DrillBuyControl::current) DrillBuyControl::current->SetFreeDrill(FreeDrillLv);
}

int DrillStoreControl::NumberOfCells(engine::RecyclingList&) {
  // Without the table the count is 0, so the list has no index to ask CellView for; that is why
  // CellView reads the table unchecked.
  return DrillStaticData::current ? static_cast<int>(DrillStaticData::current->drillDatas.size()) : 0;
}

float DrillStoreControl::CellSize(engine::RecyclingList&, int) { return kCellSize; }

engine::Node* DrillStoreControl::CellView(engine::RecyclingList& list, int index) {
  auto* cell = TakeListCell(list, index, cellTemplate);
  // A recycled cell may still show another level, so it is filled on every request. Row 0 of the
  // table goes to index 0.
  if (cell) cell->SetData(DrillStaticData::current->drillDatas[static_cast<size_t>(index)]);
  return cell;
}
