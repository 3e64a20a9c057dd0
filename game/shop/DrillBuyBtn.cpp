#include "shop/DrillBuyBtn.h"

#include "balance/DrillStaticData.h"
#include "ads/ADControlDummy.h"
#include "board/MergeControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillImageContainer.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "startup/GameTimer.h"
#include "text/NumberFormat.h"
#include "ui/VxLabel.h"

#include <any>

using engine::Color;

DrillBuyBtn::DrillBuyBtn(std::string name, engine::Vec2 sz) : engine::Button(std::move(name), {}, sz) {
  onClick.Add([this] { BuyBtnClicked(); });
}

void DrillBuyBtn::SetData(const DrillStatic& data) {
  if (!__drillLv) __drillLv.emplace("drilllv");
  _data = data;
  const int L = data.lv;
  __drillLv->val(L);
  SetFree(DrillStoreControl::current && L == DrillStoreControl::current->FreeDrillLv);
  s_data = DrillStaticData::current->GetDrillData(L);
  p_count = DrillStoreData::current ? &DrillStoreData::current->GetCountPerLv(L) : nullptr;
  if (DrillImage) DrillImage->sprite = DrillImageContainer::Image(L);
  if (LevelLabel) LevelLabel->SetText(std::to_string(L));
  addEvent();
  RefreshPrice();
}

void DrillBuyBtn::RefreshPrice() {
  if (!__drillLv) return;
  price = DrillStoreData::DrillPrice(s_data.GetPurchasePrice(), p_count ? p_count->val() : 0);
  if (GoldAmountLabel) GoldAmountLabel->SetText(NumberFormat::ToMString(price.ToString()));
  Refresh();
}

void DrillBuyBtn::Refresh() {
  // The look follows the purse as it is now, not only its next change.
  if (CurrencyData* c = CurrencyData::current; c && c->Gold) GoldCheckEvent(c->Gold->val());
}

void DrillBuyBtn::addEvent() {
  if (eventAdded || !CurrencyData::current) return;
  eventAdded = true;
  events_.push_back(CurrencyData::current->Gold->DataChangeEvent.Subscribe([this](const BigInt& gold) { GoldCheckEvent(gold); }));
  // The purchase-count event is static: it outlives every button.
  events_.push_back(DrillStoreData::purchaseCountChangeEvent.Subscribe([this](int32_t val, const std::any& lv) {
    if (const int* level = std::any_cast<int>(&lv)) PurchaseCountCheckEvent(val, *level);
  }));
  if (ADControlDummy* ad = ADControlDummy::current) events_.push_back(ad->availabilityChangeEvent.Subscribe([this](bool) { Refresh(); }));
}

void DrillBuyBtn::GoldCheckEvent(const BigInt& gold) {
  // The free offer looks disabled only while the advert cannot be had.
  setDisable(isFree ? !ADControlDummy::AdAvailable() : price > gold);
}

void DrillBuyBtn::PurchaseCountCheckEvent(int, int drillLv) {
  if (drillLv != _drillLv()) return;
  RefreshPrice();
}

void DrillBuyBtn::setDisable(bool ok) {
  if (isDisable == ok) return;
  isDisable = ok;
  Color tint = ok ? transparent : Color::White();
  if (BackImage) BackImage->color = tint;
  if (DrillImage) DrillImage->color = tint;
  if (GoldAmountLabel) GoldAmountLabel->color.a = tint.a;
  if (GoldImage) GoldImage->color = tint;
  if (PillImage) PillImage->color = tint;
}

void DrillBuyBtn::Refuse() {
  if (!DrillImage) return;
  // The drill shakes on the button (the strip places the button itself); a shake cut short by
  // the next one would leave it off its place.
  if (refuse_.core()) DrillImage->localPosition = drillRest_;
  refuse_.Kill();
  drillRest_ = DrillImage->localPosition;
  refuse_ = engine::tweens::ShakePosition(DrillImage, 0.3, {10, 0}, 24, 0, false, true);
  AudioSourcePool::AudioPlay(SfxEffect::deny);
}

void DrillBuyBtn::SetFree(bool free) {
  isFree = free;
  if (adIcon) adIcon->SetActive(free);
  if (freeText) freeText->SetActive(free);
  if (GoldImage) GoldImage->SetActive(!free);
  if (GoldAmountLabel) GoldAmountLabel->SetActive(!free);
  Refresh();
}

void DrillBuyBtn::BuyBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  const int L = _drillLv();
  if (isFree) {
    DrillStoreControl* panel = DrillStoreControl::current;
    if (panel && panel->FreeDrillLv != L) {
      // The offer was taken elsewhere: show the price again rather than grant it twice.
      SetData(_data);
      return;
    }
    if (ADControlDummy::current) {
      ADControlDummy::current->ADShow([this, L] {
        if (DrillStoreControl* p = DrillStoreControl::current) p->TakeFreeDrill(L);
        SetData(_data);  // a gold button again
      });
    }
    return;
  }
  DrillStoreData* store = DrillStoreData::current;
  if (!store) return;
  price = DrillStoreData::DrillPrice(s_data.GetPurchasePrice(), p_count ? p_count->val() : 0);
  if (!store->BuyWithGold(L, price, false)) {  // a quick-buy drill comes without a box
    if (CurrencyData* purse = CurrencyData::current; purse && purse->Gold->val() < price) Refuse();
    return;
  }
  RefreshPrice();
  if (DrillBuyControl* strip = DrillBuyControl::current) strip->buyDrillBtnClickedEvent.Raise();
}
