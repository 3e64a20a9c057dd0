#pragma once
// The quick-buy strip of the main screen: one button per drill level from the lower box level
// of the highest drill's row up to four levels below the highest drill, paged one at a time in
// a snapping vertical scroll view (lowest level at the bottom). It grows, never shrinks, as the
// highest drill rises. Drills bought here enter the board without a box.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ScrollView.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

class DrillBuyBtn;

class DrillBuyControl : public engine::Behaviour, public engine::Current<DrillBuyControl> {
 public:
  DrillBuyControl();

  engine::ScrollView* scrollView = nullptr;
  // Parent of the buttons (the scroll view's content).
  engine::Node* contentParent = nullptr;
  // Makes a new button (the button template); its data is set afterwards.
  std::function<std::unique_ptr<DrillBuyBtn>()> buttonTemplate;
  std::vector<DrillBuyBtn*> buyBtns;
  engine::Node* TopArrow = nullptr;
  engine::Node* BottomArrow = nullptr;
  // The height of one button and one page of the strip.
  float buttonPitch = 160;

  // The levels the strip wants for the highest level m: first and count (at least one).
  static int FirstLevel(int m);
  static int ButtonCount(int m);

  void MakeData();
  void NewBtnActive();
  void SetFreeDrill(int lv);
  void GetFreeDrill();
  void OnDragScroll(engine::Vec2 pos);
  void SetTutorialBuyBtnClicked();
  // A quick-buy purchase went through (the tutorial listens; scene/ wires it).
  engine::Event<> buyDrillBtnClickedEvent;
  // Prices again with the current discount (the upgrades call this when it changes).
  void RefreshPrices();
  // Pages the strip one button up (toward higher levels) or down.
  void Page(int direction);

  // The verticalSnap switch: snapping is off while the buttons are rebuilt.
  void SetSnap(bool on);

  void Awake() override;

  nlohmann::json StateJson() const;

 private:
  DrillBuyBtn* AddButton();
  void Layout();
  engine::Tween page_;
  engine::Subscription language_;
};
