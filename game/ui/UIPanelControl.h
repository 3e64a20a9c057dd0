#pragma once
// Keeps the drill-down order of the open panels and watches the back key every frame: the back
// key closes the topmost panel, and with nothing open it asks whether to quit.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <vector>

class UIPanelBack;

class UIPanelControl : public engine::Behaviour, public engine::Current<UIPanelControl> {
 public:
  UIPanelControl();

  // Every panel the back key may close, in a fixed order.
  std::vector<UIPanelBack*> panels;
  int currentOrder = 0;
  bool NowBackBtnAction = false;
  bool NowBackBtnRestrict = false;
  bool StrongBackBtnRestrict = false;

  void HideCurrentPanelBack();
  void HideAllUIPanelBack() { HideCurrentPanelBack(); }
  void AddNewBackBtnAction(UIPanelBack* panel);
  void AddNewBackBtnDrillDown(UIPanelBack* panel);
  void DecreaseDrillDownOrder();
  // Saves the store and leaves the application.
  void ApplicationQuit();
  void BackBtnReset() { NowBackBtnAction = false; }

  void Update() override;
  nlohmann::json StateJson() const;

 private:
  void BackBtnBase();
};
