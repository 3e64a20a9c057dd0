#pragma once
// The base of every panel and of the pop-up: shows and hides the panel with its tween, a sound
// and an optional dimming background, keeps its place in the drill-down order and runs a back
// action when it closes, whatever closes it. Open and closed are the two ends of the tween.
#include "engine/scene/Behaviour.h"
#include "ui/UIAnimTween.h"

#include <functional>
#include <memory>

class UIPanelBack : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  explicit UIPanelBack(std::string name);
  ~UIPanelBack() override;

  engine::Node* BackgroundObject = nullptr;
  bool isDrillDown = false;
  int DrillDownOrder = 0;
  std::unique_ptr<UIAnimTween> tween;
  bool restirctBackBtn = false;
  bool NowThisPanelShow = false;

  void ShowUIDrillDown(Action backAction = nullptr);
  void ShowUIDrillDownRestrictBackBtn(Action backAction = nullptr);
  void ShowUI(Action backAction = nullptr);
  void ShowUIRestrictBackBtn(Action backAction = nullptr);
  void HideUI() { HideUIForBackAction(); }
  void HideUIForBackAction();
  // Asked to open during a back-key action: it opens when the action is over.
  bool ShowHeld() const;

 protected:
  // Called after the panel has opened or closed, for panels that need to react.
  virtual void OnShown() {}
  virtual void OnHidden() {}

 private:
  // During a back-key action the show waits in the panel stack; true when it was held.
  bool HoldShow(std::function<void()> show);
  void DrillDown(Action backAction, bool restricted);
  void CommonShow(Action backAction);
  Action _backAction;
};
