/*
 * Offers gold for watching an advert, in an amount worked out from the drills on the board. Show
 * fixes the amount and puts it on the label, and the advert's callback pays that same amount and
 * closes the panel.
 */
#include "shop/FreeGoldBoxUIControl.h"

#include "ads/ADControlDummy.h"
#include "balance/DrillStaticData.h"
#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/CurrencyData.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

FreeGoldBoxUIControl::FreeGoldBoxUIControl() : UIPanelBack("goldBoxPanel") {}

void FreeGoldBoxUIControl::Start() {
  // The event tells only of changes, so the look is also set once right after subscribing.
  if (ADControlDummy* ad = ADControlDummy::current) reachability_ = ad->availabilityChangeEvent.Subscribe([this](bool online) { SetAdLook(online); });
  SetAdLook(ADControlDummy::AdAvailable());
}

void FreeGoldBoxUIControl::SetAdLook(bool online) {
  for (engine::Image* img : AdImages) img->color = online ? engine::Color::White() : engine::Color(1, 1, 1, 0.7f);
}

BigInt FreeGoldBoxUIControl::BoardGold() {
  BigInt sum(0);
  MergeControl* board = MergeControl::current;
  if (!board || !DrillStaticData::current) return sum;
  // Drills earning 5 and 10 give (5 + 10) * 1200 = 18000; an empty board gives 0. Cells without a
  // piece are skipped.
  for (MergeBaseCell* cell : board->cells) {
    if (MergeObject* piece = cell->mergeObject) sum += DrillStaticData::current->GetDrillData(piece->Lv()).GetEarning();
  }
  return sum * BigInt(kGoldFactor);
}

void FreeGoldBoxUIControl::Show() {
  ShowUIDrillDown();
  // Kept in the member rather than worked out again at payment, so the gold paid matches the label
  // even if the board changes meanwhile.
  goldAmount = BoardGold();
  if (TitleLabel) TitleLabel->SetTextUnit(TextUnit::GetTextUnit(StringFileName::defaults, "freeGoldTitle"));
  if (GoldLabel) GoldLabel->SetText(NumberFormat::ToMString(goldAmount.ToString()));
  SetAdLook(ADControlDummy::AdAvailable());
}

void FreeGoldBoxUIControl::AdBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (!NowThisPanelShow || !ADControlDummy::current) return;
  // The gold is added only inside the callback, so a click alone pays nothing and leaves the panel
  // open.
  ADControlDummy::current->ADShow([this] {
    if (CurrencyData::current) CurrencyData::current->Gold->AddValue(goldAmount);
    AudioSourcePool::AudioPlay(SfxEffect::goldReward);
    HideUI();
  });
}

nlohmann::json FreeGoldBoxUIControl::StateJson() const {
  return {{"open", NowThisPanelShow}, {"gold", goldAmount.ToString()}, {"goldLabel", GoldLabel ? GoldLabel->GetText() : ""},
          {"title", TitleLabel ? TitleLabel->GetText() : ""}};
}
