/*
 * Shows one drill of the store list and sells it. SetData turns the level into a kind with KindFor
 * and keeps it in currentStat, which decides the visible button, the price to work out and what
 * PurchaseBtnClicked does. Gold, fairystone, advert and stage events then refresh tints and the
 * earning text, but they leave the kind alone; it takes another SetData to change that. Cells are
 * recycled for other levels, so the handlers read the cell's fields when an event arrives.
 * BtnObjects is indexed by the value of Stat, so its order has to match the enum.
 */
#include "shop/DrillStoreCell.h"

#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "ads/ADControlDummy.h"
#include "board/MergeControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillData.h"
#include "drills/DrillImageContainer.h"
#include "drills/StageData.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "startup/GameTimer.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

using engine::Color;

DrillStoreCell::DrillStoreCell() : engine::Node("cell") {}

// m is the highest level reached, and the first test that fits wins. With m = 10, level 11 and up
// is notPurchase, 9 and 10 are notPurchaseMax, 7 and 8 cost fairystones, and 6 and below cost
// gold, or an advert where the level equals freeDrillLv. An offer on level 7 would thus not show.
// With m = 1, level 1 first comes out as notPurchaseMax, and the last rule turns it into gold.
DrillStoreCell::Stat DrillStoreCell::KindFor(int L, int m, int freeDrillLv) {
  Stat s;
  if (L > m) {
    s = Stat::notPurchase;
  } else if (L >= m - 1) {
    s = Stat::notPurchaseMax;
  } else if (L >= m - 3) {
    s = Stat::fairystone;
  } else if (L == freeDrillLv) {
    s = Stat::adFree;
  } else {
    s = Stat::gold;
  }
  // Level 1 can always be bought with gold, whatever the rule above gives it.
  if (L == 1) s = Stat::gold;
  return s;
}

const char* DrillStoreCell::KindName(Stat s) {
  switch (s) {
    case Stat::gold: return "gold";
    case Stat::fairystone: return "fairystone";
    case Stat::notPurchase: return "notPurchase";
    case Stat::adFree: return "adFree";
    case Stat::notPurchaseMax: return "notPurchaseMax";
  }
  // Reached only by a value outside the enum. The switch has no default, which lets the compiler
  // warn about a kind left out.
  return "";
}

void DrillStoreCell::SetData(const DrillStatic& data) {
  if (!__drillLv) __drillLv.emplace("drilllv");
  _data = data;
  const int L = data.lv;
  __drillLv->val(L);
  // Without drill data the highest level counts as 1, which leaves only level 1 for sale. The -1
  // below matches no level, so there is no free offer without the panel.
  const int m = DrillData::current ? DrillData::current->MaxLv() : 1;
  const int freeLv = DrillStoreControl::current ? DrillStoreControl::current->FreeDrillLv : -1;
  currentStat = KindFor(L, m, freeLv);

  s_data = DrillStaticData::current->GetDrillData(L);
  // Keeps the counter's address, not its number, so each later val() sees purchases made since.
  // The counter has to stay in place as long as the cell points to it.
  p_count = DrillStoreData::current ? &DrillStoreData::current->GetCountPerLv(L) : nullptr;

  // notPurchaseMax shares the button of notPurchase. The two differ further down: a level already
  // reached shows its picture in colour, its name and its earning.
  int shown = currentStat == Stat::notPurchaseMax ? static_cast<int>(Stat::notPurchase) : static_cast<int>(currentStat);
  for (int i = 0; i < static_cast<int>(BtnObjects.size()); ++i) {
    if (BtnObjects[static_cast<size_t>(i)]) BtnObjects[static_cast<size_t>(i)]->SetActive(i == shown);
  }

  // The other kinds have no price to work out, so price and fairystoneAmount may still belong to a
  // level shown earlier. Test currentStat before using either.
  if (currentStat == Stat::gold) {
    price = DrillStoreData::DrillPrice(s_data.GetPurchasePrice(), p_count ? p_count->val() : 0);
    GoldAmountLabel->SetText(NumberFormat::ToMString(price.ToString()));
  } else if (currentStat == Stat::fairystone) {
    fairystoneAmount = s_data.GetGemPriceInt();
    FairystoneAmountLabel->SetText(std::to_string(fairystoneAmount));
  }

  DrillImage->sprite = DrillImageContainer::Image(L);
  if (LevelLabel) LevelLabel->SetText(std::to_string(L));
  if (currentStat != Stat::notPurchase) {
    DrillImage->color = Color::White();
    DrillNameLabel->SetText(TextUnit::GetText(StringFileName::drillName, L));
  } else {
    DrillImage->color = Color::Black();  // a silhouette until the level is reached
    DrillNameLabel->SetText("?????");
  }
  ShowEarning();
  ShowSale();

  addEvent();
  // A recycled cell may have shown another level: its look follows the purse as it is now.
  if (CurrencyData* c = CurrencyData::current) {
    if (currentStat == Stat::gold) setDisable(price > c->Gold->val());
    if (currentStat == Stat::fairystone) setDisableF(c->Fairystone->val() < fairystoneAmount);
  }
  // Done for every kind, as the images of a hidden advert button can be tinted too and are then
  // right when the button appears.
  SetAdLook(ADControlDummy::AdAvailable());
}

void DrillStoreCell::ShowEarning() {
  // What the drill pays a second at work in the stage being dug, as the field's label counts it.
  std::string earn = "?????";
  if (currentStat != Stat::notPurchase) {
    // Without stage data the drill's earning is shown with a factor of 1.
    const double m = StageData::current ? StageData::current->staticData.earingUp : 1.0;
    earn = NumberFormat::ToMString(FormulaData::DrillGoldPerTick(s_data.GetEarning(), m).ToString());
  }
  DrillEarnLabel->SetText(TextUnit::GetText(StringFileName::defaults, "perSec", {earn}));
}

void DrillStoreCell::ShowSale() {
  // The discount takes nothing off a level's first purchase: the tag shows where the price
  // on the button is a discounted one.
  const int p = DrillStoreData::DrillSalePercent();
  const bool discounted = p > 0 && currentStat == Stat::gold && p_count && p_count->val() > 0;
  // The tag is optional, but a cell that has SaleObject needs SaleLabel as well.
  if (!SaleObject) return;
  SaleObject->SetActive(discounted);
  if (discounted) SaleLabel->SetText(TextUnit::GetText(StringFileName::defaults, "percentOff", {static_cast<long long>(p)}));
}

void DrillStoreCell::addEvent() {
  // SetData calls this each time, and the flag keeps a recycled cell from subscribing again and
  // handling each change twice. Without currency data the flag stays false and the next SetData
  // tries again. The advert and stage sources are looked up in that same single pass, so they must
  // exist by then to be followed.
  if (eventAdded || !CurrencyData::current) return;
  eventAdded = true;
  CurrencyData& c = *CurrencyData::current;
  events_.push_back(c.Gold->DataChangeEvent.Subscribe([this](const BigInt& v) { checkGoldEvent(v); }));
  events_.push_back(c.Fairystone->DataChangeEvent.Subscribe([this](int32_t v) { CheckFairystone(v); }));
  if (ADControlDummy* ad = ADControlDummy::current) events_.push_back(ad->availabilityChangeEvent.Subscribe([this](bool online) { SetAdLook(online); }));
  // A new stage raises every drill's earning while the list is on screen.
  if (StageData* stage = StageData::current) events_.push_back(stage->stageChangeEvent.Subscribe([this](int) { ShowEarning(); }));
}

void DrillStoreCell::checkGoldEvent(const BigInt& gold) {
  // Gold equal to the price is enough: at a price of 100 the button dims with 99 and not with 100.
  if (currentStat == Stat::gold) setDisable(price > gold);
}

void DrillStoreCell::CheckFairystone(int count) {
  if (currentStat == Stat::fairystone) setDisableF(count < fairystoneAmount);
}

void DrillStoreCell::Tint(engine::Image* image, bool disabled) {
  if (image) image->color = disabled ? transparent : Color::White();
}

void DrillStoreCell::Tint(VxLabel* label, bool disabled) {
  // Changes only the alpha, so a label keeps its own colour, while an image has its whole colour
  // replaced.
  if (label) label->color.a = disabled ? transparent.a : 1.f;
}

void DrillStoreCell::setDisable(bool ok) {
  // The flag stands for the tint already on the images, so code that tints them elsewhere would
  // make this skip a needed change. Gold and fairystone have separate flags because each button
  // keeps its look while the other is shown.
  if (disable == ok) return;
  disable = ok;
  Tint(GoldBtnImage, ok);
  Tint(GoldAmountLabel, ok);
  Tint(GoldImage, ok);
}

void DrillStoreCell::setDisableF(bool ok) {
  if (disableF == ok) return;
  disableF = ok;
  Tint(FairystoneBtnImage, ok);
  Tint(FairystoneAmountLabel, ok);
  Tint(FairystoneImg, ok);
}

void DrillStoreCell::SetAdLook(bool online) {
  for (engine::Image* img : AdImages) Tint(img, !online);
}

const engine::Node* DrillStoreCell::ShownButton() const {
  for (const engine::Node* b : BtnObjects) {
    if (b && b->activeSelf()) return b;
  }
  return nullptr;
}

void DrillStoreCell::Refuse(engine::Node* button) {
  if (!button) return;
  // A shake cut short by the next one would leave the button off its place.
  if (refuse_.core() && refuseTarget_) refuseTarget_->localPosition = refuseRest_;
  refuse_.Kill();
  refuseTarget_ = button;
  // Has to be read after an interrupted shake is undone. If the button rests at x = 0 and is
  // caught at x = 7, reading too early would make 7 the new rest, and repeated taps would push it
  // further away.
  refuseRest_ = button->localPosition;
  refuse_ = engine::tweens::ShakePosition(button, 0.3, {10, 0}, 24, 0, false, true);
  AudioSourcePool::AudioPlay(SfxEffect::deny);
}

void DrillStoreCell::PurchaseBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  const int L = _drillLv();
  MergeControl* board = MergeControl::current;
  CurrencyData* purse = CurrencyData::current;
  DrillStoreData* store = DrillStoreData::current;
  if (!board || !purse || !store) return;
  switch (currentStat) {
    case Stat::adFree:
      if (DrillStoreControl::current && DrillStoreControl::current->FreeDrillLv != L) {
        // The offer was taken elsewhere: show the price again rather than grant it twice.
        SetData(_data);
        return;
      }
      if (ADControlDummy::current) {
        // L is captured by value, so the drill granted is the one that was tapped, even if the
        // cell has been recycled meanwhile. _data is read when the callback runs, and SetData
        // comes last because it looks at FreeDrillLv again.
        ADControlDummy::current->ADShow([this, L] {
          if (DrillStoreControl* panel = DrillStoreControl::current) panel->TakeFreeDrill(L);
          if (DrillBuyControl::current) DrillBuyControl::current->GetFreeDrill();
          SetData(_data);  // a gold cell again
        });
      }
      return;
    case Stat::fairystone:
      // Dimming is only a look and the tap still arrives, so the purse is tested here.
      if (purse->Fairystone->val() < fairystoneAmount) {
        Refuse(BtnObjects[static_cast<size_t>(Stat::fairystone)]);
        return;
      }
      // The order protects the player: fairystones are taken only after the board has accepted the
      // drill, so a full board costs nothing.
      if (board->CanNewMergeObject() && board->NewMergeObejct(L, true)) purse->Fairystone->AddValue(-fairystoneAmount);
      return;
    case Stat::gold: {
      // Worked out again at the tap: the quick-buy strip raises the same counts, and this cell
      // does not listen for count changes.
      price = DrillStoreData::DrillPrice(s_data.GetPurchasePrice(), p_count ? p_count->val() : 0);
      if (!store->BuyWithGold(L, price, true)) {
        // BuyWithGold can fail with enough gold in the purse; the shake and the refusal sound are
        // kept for a purse that is short.
        if (purse->Gold->val() < price) Refuse(BtnObjects[static_cast<size_t>(Stat::gold)]);
        return;
      }
      price = DrillStoreData::DrillPrice(s_data.GetPurchasePrice(), p_count ? p_count->val() : 0);
      GoldAmountLabel->SetText(NumberFormat::ToMString(price.ToString()));
      ShowSale();  // the next purchase is no longer the first
      // The gold change above tested the old price; test the new one.
      setDisable(price > purse->Gold->val());
      return;
    }
    // Not for sale: the tap has made its sound above and does nothing more.
    case Stat::notPurchase:
    case Stat::notPurchaseMax:
      return;
  }
}
