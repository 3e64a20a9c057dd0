/*
 * Queues a panel behind two others: Show starts a routine that waits until both are closed and the
 * gate is open, then opens the panel and fills its label.
 */
#include "bonus/StageUpEffectUIControl.h"

#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/MilestoneGate.h"
#include "ui/VxLabel.h"

StageUpEffectUIControl::StageUpEffectUIControl() : UIPanelBack("stageUpPanel") {}

nlohmann::json StageUpEffectUIControl::StateJson() const {
  return {{"open", NowThisPanelShow}, {"text", EarningUpLabel ? EarningUpLabel->GetText() : ""}};
}

void StageUpEffectUIControl::Show(const std::string& EarningValue) { StartRoutine(waitForOtherView(EarningValue)); }

// EarningValue is taken by value because the routine outlives the call to Show, and the caller's
// string may be gone when the wait ends.
engine::Routine StageUpEffectUIControl::waitForOtherView(std::string EarningValue) {
  co_await engine::WaitUntil([] {
    auto* maxDrill = MaxDrillUpEffectUIControl::current.get();
    auto* lvUp = LvUpEffectUIControl::current.get();
    // A panel that does not exist counts as closed, so it cannot hold this one back.
    return (!maxDrill || !maxDrill->NowThisPanelShow) && (!lvUp || !lvUp->NowThisPanelShow) && MilestoneGate::Open();
  });
  _show(EarningValue);
}

void StageUpEffectUIControl::_show(const std::string& EarningValue) {
  ShowUIDrillDown();
  if (EarningUpLabel) EarningUpLabel->SetText(EarningValue);
}
