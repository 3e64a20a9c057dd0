#pragma once
// The merge board: fifteen cells, a pool of pieces, the queue of new drills that wait for a
// free cell, the drag selection, the highlight of merge partners and the merge effects. Every
// drill enters the board through here: purchases, free boxes, bonuses.
//
// The queue is stored with the drill records (DrillData::waitingDrills) whenever it changes,
// and a badge beside the board shows how many drills wait. Every change of the queue and of
// the records happens within one call, so a save between two frames always finds each drill
// either waiting or on a record.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class DrillDataObject;
class MergeBaseCell;
class MergeObject;
class VxLabel;

class MergeControl : public engine::Behaviour, public engine::Current<MergeControl> {
 public:
  MergeControl();

  std::vector<MergeBaseCell*> cells;
  std::vector<MergeObject*> allMergeObjects;
  engine::Node* mergeObjectParent = nullptr;
  MergeObject* selectedMergeObject = nullptr;
  std::deque<int> mergeObjectQueue;
  std::vector<engine::Node*> MergeCellEffects;
  std::vector<engine::Node*> ExpEffects;
  engine::Node* ExpPos = nullptr;
  std::deque<int> expQueue;

  bool CheckCellFull() const;
  int EmptyCellCount() const;
  bool CanNewMergeObject();
  bool NewMergeObejct(int lv, bool needBox);
  void NewMultiMergeObject(int lv, int count);
  void CheckQueueAndMakeNewMergeObject();
  MergeObject* getMergeObject(int lv, bool needBox);

  void RemoveMergeObject(int cellNum);
  void DeleteMergeObject(int cellNum);

  void SetCellCount();
  void SetDrillDatas();
  void MergeObjectStatusChange(DrillDataObject* dataObject);
  void SortingBtnClicked();

  // A tap on a locked cell: says at which player level it opens.
  void LockedCellTapped(int cell);
  void ShowEnableMergeObject(int Lv);
  void DeactivateEdge();
  void ShowMergeEffect(engine::Vec2 cellPos);

  // The badge of the queue (hidden while nothing waits) and its count, set by the scene builder.
  engine::Node* QueueBadge = nullptr;
  VxLabel* QueueCountLabel = nullptr;
  // A tap on the badge: a toast says what waits ("Waiting for a free cell: 4 drills, Lv.7").
  void QueueBadgeTapped();
  std::string WaitingText() const;

  bool CellActive(int cell) const;
  bool CellFree(int cell) const;
  nlohmann::json StateJson() const;

  // A merge is being made (its drop is still changing the records) or a cell's merge effect
  // plays. The celebrations a merge sets off wait for it: opened at once, they would hide it.
  bool MergeShowing() const;
  bool mergeUnderWay = false;  // set by the cell's drop

  // The pieces on the board changed: the next-level gauge listens (wired by scene/).
  engine::Event<> boardChangeEvent;
  // Two drills merged into one of this level (the achievements count it once they exist).
  engine::Event<int> mergeEvent;

  // Whether a boxed drill entering now is a gold box: true takes the shop's gold box (its
  // timer starts again). A gold box that opened into nothing would cheat the player, so
  // scene/ sets this only together with GoldBoxOpened, the gold-box reward; unset, no box is
  // a gold box.
  std::function<bool()> TakeGoldBoxSource;
  std::function<void()> GoldBoxOpened;
  // A piece's gold box was opened. Its record keeps the gold box until the reward panel is
  // answered (GoldBoxAnswered, paid or closed), so that a game ended in between brings the
  // unopened gold box back instead of losing it.
  void GoldBoxOpenedOn(DrillDataObject* record);
  void GoldBoxAnswered();

  // The first-play tutorial sits above the board: it says which cell may move, and hears what
  // the player did with it (scene/ wires both). Unset, there is no tutorial.
  std::function<bool()> NowTutorialSource;
  std::function<int()> MoveAprovalCellSource;
  bool NowTutorial() const { return NowTutorialSource && NowTutorialSource(); }
  // While the tutorial runs, only the piece of its approved cell reacts to the pointer.
  bool TutorialAllows(int cell) const { return !NowTutorial() || (MoveAprovalCellSource && MoveAprovalCellSource() == cell); }
  // The lesson sends the approved drill to work. Mid-lesson the field takes a drill only then:
  // one put to work in a merge lesson could no longer be dragged onto its partner.
  std::function<bool()> LessonWantsFieldSource;
  bool FieldTakesDrills() const { return !NowTutorial() || (LessonWantsFieldSource && LessonWantsFieldSource()); }
  engine::Event<> touchTempOnEvent;        // its drag ended, wherever it was dropped
  engine::Event<> dragAndMergeEndEvent;    // a merge while the tutorial runs
  engine::Event<> boxTouchedEvent;         // a box opened, tapped or by itself
  engine::Event<> drillBackEndEvent;       // the approved piece was tapped

 private:
  void RefreshGauge();
  MergeObject* TakePiece();
  // A free piece showing the record as it is stored (no box), ready to catch the pointer.
  MergeObject* PieceFor(DrillDataObject* record);
  void Place(MergeObject* piece, int cell);
  int FirstFreeCell() const;
  // Before the board is built: every record's drill on an open cell of its own, or queued.
  void RepairRecordCells();
  // Appends count drills of level lv to the queue (within DrillData::kQueueLimit).
  void Enqueue(int lv, int count);
  // The queue changed: store it and show its count.
  void QueueChanged();
  // The record's drill lies on the board in an unopened gold box.
  bool ShowsGoldBox(const DrillDataObject* record) const;
  std::vector<int> unansweredGoldBoxes_;  // record numbers
};
