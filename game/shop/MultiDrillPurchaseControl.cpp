/*
 * Shows a multi-drill offer, one drill level and a count, and hands the drills to the board once
 * the advert calls back. Show stores the level and count that the callback later reads, so it has
 * to run before the button is of use.
 */
#include "shop/MultiDrillPurchaseControl.h"

#include "ads/ADControlDummy.h"
#include "board/MergeControl.h"
#include "drills/DrillImageContainer.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "ui/VxLabel.h"

MultiDrillPurchaseControl::MultiDrillPurchaseControl() : UIPanelBack("multiDrillPanel") {}

nlohmann::json MultiDrillPurchaseControl::StateJson() const {
  return {{"open", NowThisPanelShow}, {"level", drillLv}, {"count", extraCount}, {"text", DrillCountLabel ? DrillCountLabel->GetText() : ""}};
}

void MultiDrillPurchaseControl::Start() {
  // The subscription is held in a member so that it lasts as long as the panel; the call after it
  // sets the look for the present state.
  if (ADControlDummy* ad = ADControlDummy::current) online_ = ad->availabilityChangeEvent.Subscribe([this](bool online) { SetAdLook(online); });
  SetAdLook(ADControlDummy::AdAvailable());
}

void MultiDrillPurchaseControl::SetAdLook(bool online) {
  for (engine::Image* img : AdImages) img->color = online ? engine::Color::White() : engine::Color(1, 1, 1, 0.7f);
}

void MultiDrillPurchaseControl::Show(int _drillLv, int count) {
  ShowUIDrillDown();
  drillLv = _drillLv;
  if (DrillImage) DrillImage->sprite = DrillImageContainer::Image(_drillLv);
  // The count comes ready from the caller and is not checked here: an offer of 4 drills reads "x4"
  // and grants 4.
  extraCount = count;
  if (DrillCountLabel) DrillCountLabel->SetText("x" + std::to_string(count));
  SetAdLook(ADControlDummy::AdAvailable());
}

void MultiDrillPurchaseControl::AdShowBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  // A click on a closed panel, or with no advert control present, ends here after the sound.
  if (!NowThisPanelShow || !ADControlDummy::current) return;
  ADControlDummy::current->ADShow([this] {
    // Boxed drills on the free cells; the rest wait in the board's queue.
    if (MergeControl::current) MergeControl::current->NewMultiMergeObject(drillLv, extraCount);
    HideUI();
  });
}
