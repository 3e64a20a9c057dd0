/*
 * Opens and closes a panel while keeping the shared depth count of UIPanelControl in step. Each
 * kind of show first offers itself to HoldShow, then settles order and back-key restriction, and
 * ends in CommonShow; closing goes through HideUIForBackAction. Without a UIPanelControl panels
 * still open and close, but have no order.
 */
#include "ui/UIPanelBack.h"

#include "media/AudioSourcePool.h"
#include "ui/UIPanelControl.h"

UIPanelBack::UIPanelBack(std::string name) : engine::Behaviour(std::move(name)) {}

UIPanelBack::~UIPanelBack() {
  // A held show captures this panel, so it must not outlive it.
  if (UIPanelControl* control = UIPanelControl::current) control->Forget(this);
}

bool UIPanelBack::ShowHeld() const { return UIPanelControl::current && UIPanelControl::current->Holds(this); }

// The held closure calls the same show method again once the back-key action has ended, and then
// passes straight through here.
bool UIPanelBack::HoldShow(std::function<void()> show) {
  UIPanelControl* control = UIPanelControl::current;
  if (!control || !control->NowBackBtnAction) return false;
  control->Hold(this, std::move(show));
  return true;
}

void UIPanelBack::DrillDown(Action backAction, bool restricted) {
  if (HoldShow([this, backAction, restricted] { DrillDown(backAction, restricted); })) return;
  UIPanelControl* control = UIPanelControl::current;
  if (control) {
    control->NowBackBtnRestrict = false;
    ++control->currentOrder;
    // The back key closes the panel whose order equals the count. Over a panel of order 1 this one
    // gets 2; closing it brings the count back to 1.
    DrillDownOrder = control->currentOrder;
  }
  isDrillDown = true;
  restirctBackBtn = restricted;
  CommonShow(std::move(backAction));
  // Restricted only after the show; while the flag is set, UIPanelControl ignores the back key.
  if (restricted && control) control->NowBackBtnRestrict = true;
}

void UIPanelBack::ShowUIDrillDown(Action backAction) { DrillDown(std::move(backAction), false); }
void UIPanelBack::ShowUIDrillDownRestrictBackBtn(Action backAction) { DrillDown(std::move(backAction), true); }

void UIPanelBack::ShowUI(Action backAction) {
  if (HoldShow([this, backAction] { ShowUI(backAction); })) return;
  UIPanelControl* control = UIPanelControl::current;
  if (control) {
    control->NowBackBtnRestrict = false;
    control->HideCurrentPanelBack();
    // Reset again, since a back action run by the sweep above may have opened a panel and raised
    // the count.
    control->currentOrder = 0;
  }
  restirctBackBtn = false;
  isDrillDown = false;
  CommonShow(std::move(backAction));
}

// Unlike ShowUI, this leaves other open panels and the depth count alone.
void UIPanelBack::ShowUIRestrictBackBtn(Action backAction) {
  if (HoldShow([this, backAction] { ShowUIRestrictBackBtn(backAction); })) return;
  UIPanelControl* control = UIPanelControl::current;
  restirctBackBtn = true;
  isDrillDown = false;
  CommonShow(std::move(backAction));
  if (control) control->NowBackBtnRestrict = true;
}

void UIPanelBack::CommonShow(Action backAction) {
  if (NowThisPanelShow) return;  // already open: the recorded back action stays
  NowThisPanelShow = true;
  if (BackgroundObject) BackgroundObject->SetActive(true);
  _backAction = std::move(backAction);
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  SetAsLastSibling();  // the latest panel draws over the others of its layer
  if (tween) {
    // Play is ignored while an animation runs, so a closing one has to be stopped first.
    tween->Interrupt();
    tween->Play(true);
  }
  OnShown();
}

void UIPanelBack::HideUIForBackAction() {
  if (!NowThisPanelShow) return;
  // The back action runs while the panel still counts as open.
  if (Action action = _backAction) action();
  NowThisPanelShow = false;
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (tween) {
    tween->Interrupt();
    tween->Play(false);
    engine::Node* background = BackgroundObject;
    // Registered for a single run, because the same event also reports the end of an opening
    // animation.
    tween->SetOnCompleteEvent([background] {
      if (background) background->SetActive(false);
    }, true);
  }
  if (UIPanelControl* control = UIPanelControl::current) {
    // HideCurrentPanelBack zeroes the count before closing panels, so it must stop at 0 here.
    if (control->currentOrder > 0) --control->currentOrder;
  }
  OnHidden();
}
