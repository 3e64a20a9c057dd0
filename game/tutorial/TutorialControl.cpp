#include "tutorial/TutorialControl.h"

#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "drills/DrillData.h"
#include "engine/core/Log.h"
#include "persistence/DataSaveBinary.h"
#include "shop/DrillBuyControl.h"
#include "startup/GameControl.h"
#include "tutorial/FingerMoveControl.h"
#include "ui/UIPanelBack.h"
#include "ui/UIPanelControl.h"
#include "ui/VxLabel.h"

using engine::Vec2;

namespace {
// Over a buy button the fingertip points this far above its centre, on the drill's picture: the
// circle round it stays clear of the price too.
constexpr float kBuyTipRise = 40;

// In the order of the tutorial enum, because Name indexes it by value.
constexpr const char* kNames[] = {"none", "firstBuy", "secondeBuy", "dragAndMerge", "dragField", "boxShow", "backToCell", "dragAndMerge2", "dragField2", "end"};

// What each step asks for, by the step's number.
constexpr const char* kCaptions[] = {"", "tutorialFirstBuy", "tutorialSecondBuy", "tutorialMerge", "tutorialField", "tutorialBox",
                                     "tutorialBack", "tutorialMerge2", "tutorialField2", ""};

// Null entries in the panel list are skipped, and no panel control at all counts as nothing open.
bool AnyPanelOpen() {
  const UIPanelControl* panels = UIPanelControl::current;
  if (!panels) return false;
  for (const UIPanelBack* p : panels->panels) {
    if (p && p->NowThisPanelShow) return true;
  }
  return false;
}

void SetSaving(bool on) {
  if (DataSaveBinary* store = DataSaveBinary::current) store->dataSaveCancel = !on;
}
}  // namespace

TutorialControl::TutorialControl() : engine::Behaviour("tutorial") {}

const char* TutorialControl::Name(tutorial t) {
  // A negative value turns into a huge size_t, so the one comparison rejects it too.
  auto i = static_cast<size_t>(t);
  return i < std::size(kNames) ? kNames[i] : "?";
}

const char* TutorialControl::CaptionKey(tutorial t) {
  auto i = static_cast<size_t>(t);
  return i < std::size(kCaptions) ? kCaptions[i] : "";
}

// Reads as none until MakeData has created the stored value.
TutorialControl::tutorial TutorialControl::_status() const {
  int v = tutorialStat ? tutorialStat->val() : 0;
  return static_cast<tutorial>(v);
}

void TutorialControl::_status(tutorial value) {
  if (tutorialStat) tutorialStat->val(static_cast<int>(value));
}

void TutorialControl::MakeData() {
  tutorialStat.emplace(category, "stat");
  int v = tutorialStat->val();
  // Valid values run from 0 to 9 (end), so a stored 10 or -1 goes back to 0.
  if (v < 0 || v > static_cast<int>(tutorial::end)) {
    engine::log::Warning("tutorialstat {0} is out of range: the tutorial starts over", v);
    tutorialStat->val(0);
  }
  // The developer switch for tests, benchmarks and the driver: a game with free play at once.
  if (GameControl::current && GameControl::current->FinishTutorial) _status(tutorial::end);
  if (DrillData* drills = DrillData::current) {
    // Only raises a flag: DragAndMerge clears it as the merge lesson begins, and DragAndMergeEnd
    // reads it to learn whether a panel is expected.
    maxLvUp_ = drills->maxDrillLvUpEvent.Subscribe([this](int) { newMaxLv_ = true; });
  }
}

void TutorialControl::TutorialStartIfNeed() {
  NowTutorial = false;
  if (step_) CancelInvoke(step_);
  step_ = 0;
  if (_status() != tutorial::end) {
    // A board with drills on it belongs to a player who has played already (an old save):
    // the lesson needs an empty board and would only get in the way.
    MergeControl* board = MergeControl::current;
    bool empty = true;
    if (board) {
      for (const MergeBaseCell* c : board->cells) empty = empty && c->mergeObject == nullptr;
      empty = empty && board->mergeObjectQueue.empty();
    }
    if (!empty) {
      engine::log::Info("tutorial skipped: the board already holds drills");
      _status(tutorial::end);
    }
  }
  if (_status() == tutorial::end) {
    SetSaving(true);
    interfaceWanted_ = true;
    ApplyInterfaceInput();
    return;
  }
  SetSaving(false);
  NowTutorial = true;
  MoveAprovalCellNum = -1;
  interfaceWanted_ = false;
  ApplyInterfaceInput();
  EnterFirstBuy();
}

void TutorialControl::EnterFirstBuy() {
  _status(tutorial::firstBuy);
  SetStep(kStepDelay, &TutorialControl::PointAtBuyButton);
}

// Keeps at most one pending step: a new one replaces the one still waiting.
void TutorialControl::SetStep(double delay, void (TutorialControl::*step)()) {
  if (step_) CancelInvoke(step_);
  step_ = Invoke(delay, [this, step] {
    // The timer has fired, so its id is forgotten before the step runs and nothing later tries to
    // cancel it.
    step_ = 0;
    (this->*step)();
  });
}

void TutorialControl::PointAtBuyButton() {
  // From above, at the drill's picture: the price on the button's lower half stays in sight.
  if (finger && BuyBtnObject) finger->TouchFinger(BuyBtnObject->WorldPosition() + Vec2{0, -kBuyTipRise}, true);
}

// A missing board or a cell outside 0 to size - 1 gives a default position instead of an index out
// of bounds.
Vec2 TutorialControl::CellPos(int cell) const {
  MergeControl* board = MergeControl::current;
  if (!board || cell < 0 || cell >= static_cast<int>(board->cells.size())) return {};
  return board->cells[static_cast<size_t>(cell)]->WorldPosition();
}

void TutorialControl::TouchedFinger() {
  if (!NowTutorial) return;
  // Kept from before the purchase, because BuyDrillBtnClicked moves secondeBuy on to dragAndMerge
  // during the call below. Comparing the saved state keeps the two purchases apart.
  const tutorial s = _status();
  if (s != tutorial::firstBuy && s != tutorial::secondeBuy) return;
  // Only BuyDrillBtnClicked sets this flag, so it has to be called before SetTutorialBuyBtnClicked
  // returns for the purchase to count.
  bought_ = false;
  if (DrillBuyControl* strip = DrillBuyControl::current) strip->SetTutorialBuyBtnClicked();
  if (!bought_) {
    // No gold, no room or no button: a lesson that cannot buy cannot go on, so free play begins.
    engine::log::Warning("tutorial: the purchase did not go through; the tutorial ends");
    Finish();
    return;
  }
  if (s == tutorial::firstBuy) {
    _status(tutorial::secondeBuy);
    SetStep(kStepDelay, &TutorialControl::PointAtBuyButton);
  }
}

void TutorialControl::BuyDrillBtnClicked() {
  if (!NowTutorial) return;
  const tutorial s = _status();
  if (s != tutorial::firstBuy && s != tutorial::secondeBuy) return;
  bought_ = true;
  if (finger) finger->Hide();
  // The first purchase leaves the state alone here; TouchedFinger moves it to secondeBuy. The
  // second one goes straight on to the merge, with the drill to drag expected in cell 1.
  if (s == tutorial::secondeBuy) {
    _status(tutorial::dragAndMerge);
    sourceCell_ = kSecondCell;
    SetStep(kStepDelay, &TutorialControl::DragAndMerge);
  }
}

// Points from sourceCell_ to cell 0, with the circle halfway across at the height of cell 0: cells
// at x 100 and 200 put it at 150. Only the source piece is approved to move.
void TutorialControl::DragAndMerge() {
  Vec2 p0 = CellPos(kMergeCell), p1 = CellPos(sourceCell_);
  newMaxLv_ = false;
  if (finger) finger->DragFinger(p1, p0, {p0.x + (p1.x - p0.x) * 0.5f, p0.y}, 10);
  MoveAprovalCellNum = sourceCell_;
}

void TutorialControl::DragAndMergeEnd() {
  if (!NowTutorial) return;
  const tutorial s = _status();
  if (s != tutorial::dragAndMerge && s != tutorial::dragAndMerge2) return;
  if (finger) {
    finger->DragStop = true;
    finger->HideAll();
  }
  _status(s == tutorial::dragAndMerge ? tutorial::dragField : tutorial::dragField2);
  MoveAprovalCellNum = -1;
  // The new-highest-drill panel goes on when it closes; a merge that reached no new highest
  // level opens no panel, and the lesson must not wait for one.
  if (!newMaxLv_) SetStep(kStepDelay, &TutorialControl::DragFieldLesson);
}

// DragFieldLesson checks the state itself, so a panel closing during another step changes nothing.
void TutorialControl::MaxLvHide() {
  if (!NowTutorial) return;
  DragFieldLesson();
}

void TutorialControl::DragFieldLesson() {
  const tutorial s = _status();
  if (!NowTutorial || (s != tutorial::dragField && s != tutorial::dragField2)) return;
  Vec2 p0 = CellPos(kMergeCell);
  Vec2 q = DragPos ? DragPos->WorldPosition() : p0;
  if (finger) finger->DragFinger(p0, q, {(p0.x + q.x) * 0.5f, (p0.y + q.y) * 0.5f}, 15);
  MoveAprovalCellNum = kMergeCell;
}

void TutorialControl::TouchTempOn() {
  if (!NowTutorial) return;
  const tutorial s = _status();
  if (s == tutorial::dragField2) {
    Finish();
  } else if (s == tutorial::dragField) {
    _status(tutorial::boxShow);
    if (finger) finger->HideAll();
    MoveAprovalCellNum = -1;
    SetStep(kStepDelay, &TutorialControl::BoxDrop);
  }
}

void TutorialControl::BoxDrop() {
  if (!NowTutorial || _status() != tutorial::boxShow) return;
  interfaceWanted_ = false;
  ApplyInterfaceInput();
  if (finger) finger->DragStop = true;
  MergeControl* board = MergeControl::current;
  int cell = -1;
  if (board) {
    // Stops at the lowest free cell: if cell 0 is taken and cell 1 is free, cell becomes 1.
    for (int c = 0; c < static_cast<int>(board->cells.size()) && cell < 0; ++c) {
      if (board->CellFree(c)) cell = c;
    }
  }
  // The cell test comes first and also covers a missing board, since cell then stays -1 and board
  // is not dereferenced.
  if (cell < 0 || !board->NewMergeObejct(kBoxDrillLv, true)) {
    // No free cell for the box: skip to the recall rather than wait for a box that never comes.
    engine::log::Warning("tutorial: no cell for the box");
    PointAtCellZero();
    return;
  }
  // The second merge lesson will drag from this cell.
  sourceCell_ = cell;
  // This timer is not held in step_, so neither SetStep nor Finish cancels it; the callback
  // therefore checks the state again.
  Invoke(kBoxFingerDelay, [this, cell] {
    if (NowTutorial && _status() == tutorial::boxShow && finger) finger->TouchFinger(CellPos(cell));
  });
}

// The state stays boxShow until the delayed step runs, so another touch in that time only restarts
// the delay.
void TutorialControl::BoxTouched() {
  if (!NowTutorial || _status() != tutorial::boxShow) return;
  if (finger) finger->HideAll();
  SetStep(kStepDelay, &TutorialControl::PointAtCellZero);
}

void TutorialControl::PointAtCellZero() {
  if (!NowTutorial) return;
  _status(tutorial::backToCell);
  if (finger) finger->TouchFinger(CellPos(kMergeCell));
  MoveAprovalCellNum = kMergeCell;
}

// The recalled drill is back, so the second merge begins without a delay, using the sourceCell_
// that BoxDrop stored.
void TutorialControl::DrillBackEnd() {
  if (!NowTutorial || _status() != tutorial::backToCell) return;
  _status(tutorial::dragAndMerge2);
  DragAndMerge();
}

bool TutorialControl::LessonWantsField() const {
  const tutorial s = _status();
  return NowTutorial && (s == tutorial::dragField || s == tutorial::dragField2) && MoveAprovalCellNum == kMergeCell;
}

void TutorialControl::Finish() {
  _status(tutorial::end);
  if (step_) CancelInvoke(step_);
  step_ = 0;
  NowTutorial = false;
  MoveAprovalCellNum = -1;
  interfaceWanted_ = true;
  ApplyInterfaceInput();
  if (finger) {
    finger->DragStop = true;
    finger->HideAll();
  }
  SetSaving(true);
  // The finished tutorial reaches the disk now, not at the next periodic save.
  if (DataSaveBinary* store = DataSaveBinary::current; store && store->dataMade()) store->SaveData();
}

bool TutorialControl::interfaceInputOn() const { return !raycaster || raycaster->raycasterOn; }

void TutorialControl::ApplyInterfaceInput() {
  if (!raycaster) return;
  raycaster->raycaster = true;
  raycaster->raycasterOn = !NowTutorial || interfaceWanted_ || AnyPanelOpen();
}

void TutorialControl::Update() {
  if (NowTutorial) ApplyInterfaceInput();
  ShowCaption();
}

void TutorialControl::ShowCaption() {
  const char* key = NowTutorial ? CaptionKey(_status()) : "";
  if (key == captionKey_) return;
  captionKey_ = key;
  const bool shown = *key != '\0';
  // Bound, so that a language chosen from the settings gear mid-lesson shows at once.
  if (CaptionLabel && shown) CaptionLabel->Bind(StringFileName::defaults, key);
  if (CaptionObject) CaptionObject->SetActive(shown);
}

nlohmann::json TutorialControl::StateJson() const {
  if (!tutorialStat) return nullptr;
  return {{"state", Name(_status())},
          {"NowTutorial", NowTutorial},
          {"MoveAprovalCellNum", MoveAprovalCellNum},
          {"interfaceInput", interfaceInputOn()},
          {"caption", CaptionObject && CaptionObject->activeSelf() && CaptionLabel ? CaptionLabel->GetText() : ""},
          {"saving", !(DataSaveBinary::current && DataSaveBinary::current->dataSaveCancel)}};
}
