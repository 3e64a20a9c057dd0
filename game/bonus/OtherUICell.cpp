/*
 * Shows one of two upgrades, the drill price reduction or the rest-time earnings, and sells its
 * next level for gold. isSaleLv picks the upgrade throughout. SetData caches the price and the max
 * flag for the current level, and both the click and the gold listener work from those cached
 * values, so SetData has to run again whenever the level changes. Between such runs, gold changes
 * only recolour the button.
 */
#include "bonus/OtherUICell.h"

#include "bonus/OthersData.h"
#include "bonus/OthersStaticData.h"
#include "drills/CurrencyData.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"
#include "ui/VxToastMessage.h"

OtherUICell::OtherUICell(std::string name) : engine::Node(std::move(name)) {}

int OtherUICell::level() const {
  const OthersData* data = OthersData::current;
  if (!data) return 0;
  return isSaleLv ? data->SaleLv() : data->RestTimeEarnLv();
}

void OtherUICell::SetData() {
  const OthersStaticData* table = OthersStaticData::current;
  if (!table || !OthersData::current) return;
  const int lv = level();
  std::string description;
  if (isSaleLv) {
    _drillPriceObject = table->getDrillObject(lv);
    description = TextUnit::GetText(StringFileName::defaults, "reduceDrillPrice", {static_cast<long long>(_drillPriceObject.salePercent)});
    LvUpPrice = _drillPriceObject.lvUpPrice;
  } else {
    _restTimeObject = table->GetRestTimeObject(lv);
    description = TextUnit::GetText(StringFileName::defaults, "restTimeEarningUp", {static_cast<long long>(_restTimeObject.increasePercent)});
    LvUpPrice = _restTimeObject.lvUpPrice;
  }
  // Level 0, nothing bought yet, shows the description without a level suffix.
  if (lv != 0) description += " Lv. " + std::to_string(lv);
  if (ExplainLabel) ExplainLabel->SetText(description);
  isMaxLv = lv > OthersData::kMaxLv - 1;
  // Tried here as well as in OnEnable, because the cell may be enabled before the purse has its
  // gold. Repeated calls are harmless thanks to eventAdded.
  addEvent();
  if (isMaxLv) {
    if (BuyBtnLabel) BuyBtnLabel->SetText(TextUnit::GetText(StringFileName::defaults, "maxLv"));
    if (PriceCoin) PriceCoin->SetActive(false);
    Tint(false);
    return;
  }
  if (BuyBtnLabel) BuyBtnLabel->SetText(NumberFormat::ToMString(LvUpPrice.ToString()));
  if (PriceCoin) PriceCoin->SetActive(true);
  Tint(CurrencyData::current && CurrencyData::current->CheckGold(LvUpPrice));
}

void OtherUICell::UpgradeBtnClicked() {
  if (isMaxLv) return;
  CurrencyData* purse = CurrencyData::current;
  OthersData* data = OthersData::current;
  if (!purse || !data) return;
  if (!purse->CheckGold(LvUpPrice)) {
    // The toast gets the shortfall: a price of 500 with 320 gold gives 180.
    Refuse(LvUpPrice - purse->Gold->val());
    return;
  }
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  purse->Gold->AddValue(-LvUpPrice);
  if (isSaleLv) {
    data->SaleLv(data->SaleLv() + 1);
  } else {
    data->RestTimeEarnLv(data->RestTimeEarnLv() + 1);
  }
  // Runs after both the payment and the level change, so the new price is compared with the gold
  // that is left: 150 gold less a price of 100 leaves 50, and a next price of 120 turns the button
  // grey.
  SetData();
}

void OtherUICell::Refuse(const BigInt& missing) {
  // As the quick buy refuses: the button shakes about its place (a shake cut short by the next
  // one would leave it off), the refusal sounds, and a toast says how much gold is missing.
  if (BtnImage) {
    // btnRest_ is set only together with refuse_, so the first refusal has nothing to restore. The
    // place must be put back before it is read again below, or the offset of a running shake would
    // become the new resting place.
    if (refuse_.core()) BtnImage->localPosition = btnRest_;
    refuse_.Kill();
    btnRest_ = BtnImage->localPosition;
    refuse_ = engine::tweens::ShakePosition(BtnImage, 0.3, {10, 0}, 24, 0, false, true);
  }
  AudioSourcePool::AudioPlay(SfxEffect::deny);
  VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "upgradeNeedGold", {NumberFormat::ToMString(missing.ToString())}));
}

void OtherUICell::OnEnable() { addEvent(); }

// Both are cleared together: with eventAdded left true, the next OnEnable would not subscribe
// again and the button would stop following the gold.
void OtherUICell::OnDisable() {
  gold_.Reset();
  eventAdded = false;
}

void OtherUICell::addEvent() {
  // The purse exists from the start, its gold only once the start-up order has made it.
  if (eventAdded || !CurrencyData::current || !CurrencyData::current->Gold) return;
  eventAdded = true;
  gold_ = CurrencyData::current->Gold->DataChangeEvent.Subscribe([this](const BigInt& gold) { GoldChange(gold); });
}

void OtherUICell::GoldChange(const BigInt& gold) {
  // At the top level the button stays grey however much gold comes in.
  if (isMaxLv) return;
  Tint(gold >= LvUpPrice);
}

void OtherUICell::Tint(bool white) {
  if (BtnImage) BtnImage->color = white ? engine::Color::White() : kGrey;
}

// Reads the state back from the colour Tint set, taking any red below 1 as grey; without an image
// it is false.
bool OtherUICell::grey() const { return BtnImage && BtnImage->color.r < 1.f; }

// The level is read live, while price and max are those of the last SetData.
nlohmann::json OtherUICell::StateJson() const {
  return {{"node", BtnImage ? BtnImage->Path() : ""},
          {"level", level()},
          {"text", ExplainLabel ? ExplainLabel->GetText() : ""},
          {"price", LvUpPrice.ToString()},
          {"button", BuyBtnLabel ? BuyBtnLabel->GetText() : ""},
          {"max", isMaxLv},
          {"grey", grey()},
          {"shaking", refuse_.IsActive()}};
}
