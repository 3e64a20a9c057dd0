#pragma once
// Keeps the drill-down order of the open panels and watches the back key every frame: the back
// key closes the topmost panel, and with nothing open it asks whether to quit.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>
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
  // Ends the back-key action; the panels that waited for it open.
  void BackBtnReset();

  // A panel asked to open while a back-key action is under way waits, and opens (in the
  // order asked) once the action is over: a reward's panel must not be lost to timing. A
  // second request of a waiting panel replaces its first and moves it to the end.
  void Hold(UIPanelBack* panel, std::function<void()> show);
  bool Holds(const UIPanelBack* panel) const;
  bool HoldsAny() const { return !held_.empty(); }
  // A panel that goes away stops waiting.
  void Forget(const UIPanelBack* panel);

  void Update() override;
  nlohmann::json StateJson() const;

 private:
  void BackBtnBase();
  void OpenHeld();

  struct Held {
    UIPanelBack* panel;
    std::function<void()> show;
  };
  std::vector<Held> held_;
};
