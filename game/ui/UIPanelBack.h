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

 protected:
  // Called after the panel has opened or closed, for panels that need to react.
  virtual void OnShown() {}
  virtual void OnHidden() {}

 private:
  void DrillDown(Action backAction, bool restricted);
  void CommonShow(Action backAction);
  Action _backAction;
};
