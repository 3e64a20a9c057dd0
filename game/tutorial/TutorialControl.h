#pragma once
// The first-play tutorial: buy two drills, merge them, put the result to work, open a box,
// call the working drill back, merge again and put the result to work. Its state is stored
// ("tutorialstat") and it runs until it has been finished once; a game closed mid-way starts
// over at firstBuy. While it runs only the piece of MoveAprovalCellNum reacts, the interface
// layer catches no pointer for any finger (except while a panel is open, so that no panel can
// trap the player) and the save store does not write to disk.
//
// What each step asks for; every move the lesson could not go on from is refused:
//   firstBuy, secondeBuy   a tap on the finger, which buys. No drill moves.
//   dragAndMerge(2)        the approved drill dropped on cell 0. Refused: the other drills, the
//                          other cells, the trash, and the field (a drill at work cannot be
//                          dragged onto its partner).
//   dragField(2)           the drill of cell 0 dragged; dropped on the field it goes to work.
//                          Refused: the trash and the other cells (the lesson goes on anyway).
//   boxShow                a tap on the box, or it opens by itself. No drill moves.
//   backToCell             a tap on the drill of cell 0, which calls it back.
// The bottom bar (its purchases and panels), the sort button (it would unbox the lesson's box)
// and the locked cells are on the interface layer. Two parts answer on their own: the field's
// drop area (the field lessons) and the settings gear (a save code can be brought in before
// the tutorial ends). The back key asks whether to quit, as ever.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

class FingerMoveControl;
class VxLabel;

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
  // One short line that says what the step asks for, shown while the tutorial runs.
  engine::Node* CaptionObject = nullptr;
  VxLabel* CaptionLabel = nullptr;
  // The caption's key of the string table for a step; empty for none and end.
  static const char* CaptionKey(tutorial t);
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
  // The field lesson is on: its drill may be dropped on the field.
  bool LessonWantsField() const;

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
  void ShowCaption();
  engine::Vec2 CellPos(int cell) const;

  bool interfaceWanted_ = true;
  bool bought_ = false;
  bool newMaxLv_ = false;
  int sourceCell_ = kSecondCell;  // the second drill of the merge lesson
  engine::Scheduler::Id step_ = 0;
  engine::Subscription maxLvUp_;
  const char* captionKey_ = nullptr;
};
