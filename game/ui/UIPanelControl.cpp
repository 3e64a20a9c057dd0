#include "ui/UIPanelControl.h"

#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/App.h"
#include "persistence/DataSaveBinary.h"
#include "text/TextUnit.h"
#include "ui/PopUp.h"
#include "ui/UIPanelBack.h"

#include <algorithm>

UIPanelControl::UIPanelControl() : engine::Behaviour("UIPanelControl") {
  StrongBackBtnRestrict = engine::Settings::Get().GetBool("UIPanelControl.StrongBackBtnRestrict");
}

nlohmann::json UIPanelControl::StateJson() const {
  nlohmann::json open = nlohmann::json::array();
  for (UIPanelBack* p : panels) {
    if (p && p->NowThisPanelShow) open.push_back({{"name", p->name()}, {"order", p->DrillDownOrder}});
  }
  nlohmann::json waiting = nlohmann::json::array();
  for (const Held& h : held_) waiting.push_back(h.panel->name());
  return {{"open", open},
          {"currentOrder", currentOrder},
          {"backAction", NowBackBtnAction},
          {"backRestrict", NowBackBtnRestrict},
          {"waiting", waiting}};
}

void UIPanelControl::BackBtnReset() {
  NowBackBtnAction = false;
  OpenHeld();
}

void UIPanelControl::Hold(UIPanelBack* panel, std::function<void()> show) {
  Forget(panel);
  held_.push_back({panel, std::move(show)});
}

bool UIPanelControl::Holds(const UIPanelBack* panel) const {
  return std::any_of(held_.begin(), held_.end(), [panel](const Held& h) { return h.panel == panel; });
}

void UIPanelControl::Forget(const UIPanelBack* panel) {
  std::erase_if(held_, [panel](const Held& h) { return h.panel == panel; });
}

void UIPanelControl::OpenHeld() {
  while (!held_.empty() && !NowBackBtnAction) {
    Held next = std::move(held_.front());
    held_.erase(held_.begin());
    next.show();
  }
}

void UIPanelControl::HideCurrentPanelBack() {
  currentOrder = 0;
  for (UIPanelBack* p : panels) {
    if (!p || !p->NowThisPanelShow) continue;
    p->DrillDownOrder = 0;
    p->HideUIForBackAction();
  }
}

void UIPanelControl::AddNewBackBtnAction(UIPanelBack*) {
  NowBackBtnRestrict = false;
  HideCurrentPanelBack();
  currentOrder = 0;
}

void UIPanelControl::AddNewBackBtnDrillDown(UIPanelBack* panel) {
  NowBackBtnRestrict = false;
  ++currentOrder;
  if (panel) panel->DrillDownOrder = currentOrder;
}

void UIPanelControl::DecreaseDrillDownOrder() {
  if (currentOrder > 0) --currentOrder;
}

void UIPanelControl::Update() {
  // The quit question's NO ends the action from inside the pop-up's button: its panels open
  // here, once the pop-up has closed and the drill-down depth is right again.
  if (!NowBackBtnAction) OpenHeld();
  auto* app = engine::App::current;
  if (!app || !app->input.GetKeyDown(engine::Key::Back)) return;
  if (StrongBackBtnRestrict || NowBackBtnRestrict || NowBackBtnAction) return;
  for (UIPanelBack* p : panels) {
    if (p && p->NowThisPanelShow && p->DrillDownOrder == currentOrder) {
      NowBackBtnAction = true;
      // The reset is booked before the hide, so that when both fall due in the same frame it
      // runs first: a pop-up queued behind the one closed here may then open.
      Invoke(0.3, [this] { BackBtnReset(); });
      p->HideUIForBackAction();
      return;
    }
  }
  // The quit question opens at once or not at all: queued behind a pop-up it would wait for
  // the end of its own back-key action, which only its own buttons end.
  if (PopUp::current && PopUp::current->busy()) return;
  BackBtnBase();
  NowBackBtnAction = true;
}

void UIPanelControl::BackBtnBase() {
  PopUp::Show(
      "", TextUnit::GetText(StringFileName::defaults, "applicationQuit"), TextUnit::Yes(),
      [this] {
        NowBackBtnAction = false;
        ApplicationQuit();
      },
      TextUnit::No(), [this] { NowBackBtnAction = false; });
}

void UIPanelControl::ApplicationQuit() {
  if (DataSaveBinary::current) DataSaveBinary::current->SaveData();
  // The Android plug-in ends the process itself; without it, or when it fails, the
  // application quits through the platform rather than staying open after its quit save.
  auto& helper = engine::Platform::Get().quitHelper;
  if (helper && helper()) return;
  if (auto* app = engine::App::current) app->Quit();
}
