#pragma once
// The new-highest-drill panel: two drills of the previous level spiral into each other and the
// new drill pops out of the burst. It waits while the stage-up panel is open.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

namespace engine {
class Image;
}
class VxLabel;

class MaxDrillUpEffectUIControl : public UIPanelBack, public engine::Current<MaxDrillUpEffectUIControl> {
 public:
  MaxDrillUpEffectUIControl();

  VxLabel* TitleLabel = nullptr;
  VxLabel* DrillNameLabel = nullptr;  // the new drill's name and level, under the picture
  engine::Image* MaxDrillImage = nullptr;
  engine::Image* BeforeDrillImage = nullptr;
  engine::Image* BeforeDrillImage2 = nullptr;
  engine::Node* before1 = nullptr;
  engine::Node* before2 = nullptr;
  // The spiral's centre; before1, before2 and Center share one parent.
  engine::Node* Center = nullptr;
  engine::Vec2 originPos1, originPos2;
  float speed = 8;   // radians per second
  float radius = 5;  // in spiral units
  float runningTime = 0, runningTime2 = 0;  // radians
  engine::Vec2 newPos, newPos2;
  bool nowAnim = false;
  engine::Node* EffectObject = nullptr;
  engine::Node* CloseBtnObject = nullptr;
  // Canvas pixels per spiral unit: the radius shrinks by 4 units a second from 5.
  float unitPixels = 34;

  // Shows the panel for a new highest level once the stage-up panel is closed.
  void Show(int MaxLv);
  int shownLevel() const { return level_; }
  // The panel closed (the tutorial goes on from here; scene/ wires it).
  engine::Event<> maxLvHideEvent;
  nlohmann::json StateJson() const;

  void Awake() override;
  void Update() override;

 private:
  engine::Routine waitForOtherView(int MaxLv);
  void _show(int MaxLv);
  void AnimStart();
  void ShowMaxImage();
  void hide();
  engine::Tween scale1_, scale2_, maxScale_;
  int level_ = 0;
  engine::Subscription language_;
  void ShowName();
};
