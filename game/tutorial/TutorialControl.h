#pragma once
// The first-play tutorial: buy two drills, merge them, put the result to work, open a box,
// call the working drill back, merge again and put the result to work. Its state is stored
// ("tutorialstat") and it runs until it has been finished once; a game closed mid-way starts
// over at firstBuy. While it runs only the piece of MoveAprovalCellNum reacts, the interface
// layer catches no pointer (except while that piece is dragged or a panel is open, so that no
// panel can trap the player) and the save store does not write to disk.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

class FingerMoveControl;

class TutorialControl : public engine::Behaviour, public engine::Current<TutorialControl> {
 public:
  static constexpr std::string_view category = "tutorial";
  enum class tutorial { none, firstBuy, secondeBuy, dragAndMerge, dragField, boxShow, backToCell, dragAndMerge2, dragField2, end };
  static const char* Name(tutorial t);
  static constexpr double kStepDelay = 0.3;
  static constexpr double kBoxFingerDelay = 0.4;
  static constexpr int kBoxDrillLv = 2;
  static constexpr int kMergeCell = 0;
  static constexpr int kSecondCell = 1;

  TutorialControl();

  std::optional<VxInt> tutorialStat;
  tutorial _status() const;
  void _status(tutorial value);

  bool NowTutorial = false;
  int MoveAprovalCellNum = -1;
  engine::Node* BuyBtnObject = nullptr;  // where the finger taps to buy
  engine::Node* DragPos = nullptr;       // where in the field the finger drags drills to
  FingerMoveControl* finger = nullptr;
  engine::Node* raycaster = nullptr;     // the interface layer's touch input

  void MakeData();
  void TutorialStartIfNeed();
  void TouchedFinger();
  void BuyDrillBtnClicked();
  void DragAndMergeEnd();
  void MaxLvHide();
  void TouchTempOn();
  void BoxTouched();
  void DrillBackEnd();
  // The approved piece is being dragged: its drop targets must catch the pointer.
  void TutorialDrag();

  // The interface layer catches the pointer now.
  bool interfaceInputOn() const;

  void Update() override;
  nlohmann::json StateJson() const;

 private:
  void SetStep(double delay, void (TutorialControl::*step)());
  void EnterFirstBuy();
  void PointAtBuyButton();
  void DragAndMerge();
  void DragFieldLesson();
  void BoxDrop();
  void PointAtCellZero();
  void Finish();
  void ApplyInterfaceInput();
  engine::Vec2 CellPos(int cell) const;

  bool interfaceWanted_ = true;
  bool dragging_ = false;
  bool bought_ = false;
  bool newMaxLv_ = false;
  int sourceCell_ = kSecondCell;  // the second drill of the merge lesson
  engine::Scheduler::Id step_ = 0;
  engine::Subscription maxLvUp_;
};
