/*
 * Puts drills on the board, keeps those without a cell in a first-in, first-out queue, and
 * rebuilds both from the stored records on load. A drill is a record in DrillData, shown by a
 * pooled MergeObject that a MergeBaseCell holds; an inactive piece is a free one. New drills get
 * their piece and record from getMergeObject, and the cell's SetMergeObject then places the piece.
 * A cell that loses its piece calls back to let a waiting drill in. SetCellCount has to run before
 * SetDrillDatas, because the repair of saved records counts the open cells.
 */
#include "board/MergeControl.h"

#include "board/MergeBaseCell.h"
#include "board/MergeCellEffect.h"
#include "board/MergeObject.h"
#include "board/RecordPlacement.h"
#include "balance/FormulaData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "engine/core/Log.h"
#include "engine/scene/App.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"
#include "ui/VxToastMessage.h"

#include <algorithm>
#include <utility>

MergeControl::MergeControl() : engine::Behaviour("board") {}

// The bounds are tested first, so a cell number of -1 simply counts as not active. A locked cell
// is an inactive node.
bool MergeControl::CellActive(int cell) const {
  return cell >= 0 && cell < static_cast<int>(cells.size()) && cells[cell]->activeSelf();
}

bool MergeControl::CellFree(int cell) const { return CellActive(cell) && cells[cell]->mergeObject == nullptr; }

// Locked cells are not free, so a board with no open cell counts as full too.
bool MergeControl::CheckCellFull() const { return EmptyCellCount() == 0; }

int MergeControl::EmptyCellCount() const {
  int n = 0;
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) n += CellFree(c);
  return n;
}

int MergeControl::FirstFreeCell() const {
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (CellFree(c)) return c;
  }
  return -1;
}

void MergeControl::RefreshGauge() { boardChangeEvent.Raise(); }

// Asking has a side effect: a full board shows a toast. A queue that still waits refuses without
// one, so that a new drill cannot overtake the drills already waiting.
bool MergeControl::CanNewMergeObject() {
  if (CheckCellFull()) {
    VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
    return false;
  }
  return mergeObjectQueue.empty();
}

// Adds one drill or none. Unlike NewMultiMergeObject it puts nothing in the queue, so false means
// the drill does not exist and the caller still owes it.
bool MergeControl::NewMergeObejct(int lv, bool needBox) {
  if (!CanNewMergeObject()) return false;
  int cell = FirstFreeCell();
  if (cell < 0) {
    engine::log::Error("빈 셀이 없습니다. 새로운 머지 오브젝트를 넣을 수 없습니다.");
    return false;
  }
  MergeObject* piece = getMergeObject(lv, needBox);
  if (!piece) return false;
  cells[cell]->SetMergeObject(piece);
  RefreshGauge();
  return true;
}

// Finds a free piece but does not reserve it: until the piece is made active, the next call
// returns the same one.
MergeObject* MergeControl::TakePiece() {
  for (MergeObject* m : allMergeObjects) {
    if (!m->activeSelf()) return m;
  }
  return nullptr;
}

// Shows a record that already holds a drill, without a box. Loading and sorting use it; a new
// drill goes through getMergeObject, which also takes an empty record.
MergeObject* MergeControl::PieceFor(DrillDataObject* record) {
  MergeObject* piece = TakePiece();
  if (!piece) return nullptr;
  piece->SetData(record, false);
  piece->SetBlocksRaycasts(true);
  return piece;
}

// A cell number outside the board is ignored, and the piece then belongs to no cell.
void MergeControl::Place(MergeObject* piece, int cell) {
  if (cell >= 0 && cell < static_cast<int>(cells.size())) cells[cell]->SetMergeObject(piece);
}

// Pairs a free piece with an empty record for a new drill. The piece is not on a cell yet; the
// caller has to place it.
MergeObject* MergeControl::getMergeObject(int lv, bool needBox) {
  MergeObject* piece = TakePiece();
  DrillDataObject* record = DrillData::current->GetEmptyData();
  if (!record) engine::log::Warning("비어 있는 데이터가 없습니다. 데이터 수량을 확인하세요. ");
  if (!piece) engine::log::Warning("머지 오브젝트의 수량이 부족합니다. 수량을 체크하세요.");
  // Without a record or a piece nothing can be shown; the caller leaves the drill out.
  if (!piece || !record) return nullptr;
  // A record that never held a drill has level 0, so it is raised to 1 before SetData shows it.
  // The level asked for follows through SetLv. The working and gold flags may be left from the
  // record's last drill.
  if (record->Lv.val() == 0) record->Lv.val(1);
  if (record->nowWork.val()) record->nowWork.val(false);
  if (record->goldBox.val()) record->goldBox.val(false);  // set again when this box takes the gold
  piece->SetData(record, needBox);
  piece->SetLv(lv);
  piece->SetBlocksRaycasts(true);
  return piece;
}

// Fills free cells from the lowest number up and queues what is left. With a count of 5 and three
// free cells, three drills are placed, count falls to 2, and two wait. A count below 1 is treated
// as 1.
void MergeControl::NewMultiMergeObject(int lv, int count) {
  engine::log::Info("NewMultiMergeObject lv : {0}", lv);
  count = std::max(count, 1);
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (!CellFree(c)) continue;
    MergeObject* piece = getMergeObject(lv, true);
    // Running out of pieces or records ends the placing only; the drills still counted go to the
    // queue.
    if (!piece) break;
    engine::log::Info("MergeObject lv : {0}", piece->Lv());
    cells[c]->SetMergeObject(piece);
    // The piece just placed was the last one, so the queue is unchanged and need not be stored.
    if (count == 1) {
      RefreshGauge();
      return;
    }
    --count;
  }
  Enqueue(lv, count);
  QueueChanged();
  RefreshGauge();
}

// Adds to the queue's end up to the limit. With room for 3 and a count of 5, three are kept and
// two are dropped with a warning. The caller must call QueueChanged afterwards, since nothing is
// stored here.
void MergeControl::Enqueue(int lv, int count) {
  const int room = DrillData::kQueueLimit - static_cast<int>(mergeObjectQueue.size());
  if (count > room) engine::log::Warning("{0} drills already wait for a cell; {1} of level {2} are not kept", mergeObjectQueue.size(), count - room, lv);
  for (int i = 0; i < std::min(count, room); ++i) mergeObjectQueue.push_back(lv);
}

// Has to follow every change to the queue: it copies the queue to DrillData for saving and brings
// the badge and its number up to date.
void MergeControl::QueueChanged() {
  if (DrillData::current) DrillData::current->StoreWaitingDrills(mergeObjectQueue);
  if (QueueBadge) QueueBadge->SetActive(!mergeObjectQueue.empty());
  if (QueueCountLabel) QueueCountLabel->SetText(std::to_string(mergeObjectQueue.size()));
}

std::string MergeControl::WaitingText() const {
  // The waiting levels in the order they first arrived, each with its count.
  std::vector<std::pair<int, long long>> groups;
  // Drills of one level are counted together even when others stand between them: a queue of 3, 5,
  // 3, 7 gives level 3 twice, then 5 once and 7 once.
  for (int lv : mergeObjectQueue) {
    auto it = std::find_if(groups.begin(), groups.end(), [lv](const auto& g) { return g.first == lv; });
    if (it == groups.end()) {
      groups.emplace_back(lv, 1);
    } else {
      ++it->second;
    }
  }
  constexpr size_t kShown = 2;  // the toast has room for two lines
  std::string list;
  long long rest = 0;
  // Groups past the second add their drills, not their number of levels, to rest. For the queue 3,
  // 5, 3, 7 the text names levels 3 and 5, and rest is 1.
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto [lv, count] = groups[i];
    if (i >= kShown) {
      rest += count;
      continue;
    }
    if (!list.empty()) list += " · ";
    list += count == 1 ? TextUnit::GetText(StringFileName::defaults, "queueOneDrill", {TextUnit::Param{static_cast<long long>(lv)}})
                       : TextUnit::GetText(StringFileName::defaults, "queueDrills", {TextUnit::Param{count}, TextUnit::Param{static_cast<long long>(lv)}});
  }
  if (rest > 0) list += " · " + TextUnit::GetText(StringFileName::defaults, "queueMore", {TextUnit::Param{rest}});
  return TextUnit::GetText(StringFileName::defaults, "queueWaiting", {TextUnit::Param{list}});
}

void MergeControl::QueueBadgeTapped() {
  if (mergeObjectQueue.empty()) return;
  VxToastMessage::ShowMessage(WaitingText());
}

// True while this very record has an unopened gold box on the board. The cell's piece must point
// back to the record, because a stale cell number could lead to another drill's piece.
bool MergeControl::ShowsGoldBox(const DrillDataObject* record) const {
  const int cell = record->index.val();
  if (cell < 0 || cell >= static_cast<int>(cells.size())) return false;
  const MergeObject* piece = cells[static_cast<size_t>(cell)]->mergeObject;
  return piece && piece->dataObject == record && piece->isGoldBox && piece->boxShown();
}

void MergeControl::GoldBoxOpenedOn(DrillDataObject* record) {
  if (!GoldBoxOpened) {
    // Nothing can pay it: the box is only a box.
    if (record) record->goldBox.val(false);
    return;
  }
  // The record keeps its gold flag until the answer comes, so a save made in between still holds
  // the unpaid box. Its number is noted before the call, so that an answer given inside
  // GoldBoxOpened finds it.
  if (record) unansweredGoldBoxes_.push_back(record->num);
  GoldBoxOpened();
}

// One answer settles every gold box opened so far: their records lose the flag and the list is
// emptied.
void MergeControl::GoldBoxAnswered() {
  DrillData* inventory = DrillData::current;
  for (int num : unansweredGoldBoxes_) {
    if (!inventory || num < 0 || num >= static_cast<int>(inventory->dataObjects.size())) continue;
    DrillDataObject* record = inventory->dataObjects[static_cast<size_t>(num)].get();
    // A record that took a new gold box meanwhile keeps it.
    if (record->goldBox.val() && !ShowsGoldBox(record)) record->goldBox.val(false);
  }
  unansweredGoldBoxes_.clear();
}

// Moves waiting drills onto free cells, oldest first, each in a box. MergeBaseCell calls it after
// a removal and after a move.
void MergeControl::CheckQueueAndMakeNewMergeObject() {
  if (mergeObjectQueue.empty()) return;
  for (int c = 0; c < static_cast<int>(cells.size()) && !mergeObjectQueue.empty(); ++c) {
    if (!CellFree(c)) continue;
    int lv = mergeObjectQueue.front();
    MergeObject* piece = getMergeObject(lv, true);
    // The drill leaves the queue only once a piece is in hand; without one it keeps its place at
    // the front.
    if (!piece) break;
    mergeObjectQueue.pop_front();
    cells[c]->SetMergeObject(piece);
  }
  QueueChanged();
  RefreshGauge();
}

// The cell empties the record and then lets a waiting drill in, so it may be occupied again on
// return. The piece is not hidden here: a caller that is done with it must deactivate it first, as
// a merge does, or it never returns to the pool.
void MergeControl::RemoveMergeObject(int cellNum) {
  if (cellNum < 0 || cellNum >= static_cast<int>(cells.size())) {
    engine::log::Info("RemoveMergeObject cell num : {0}", cellNum);
    return;
  }
  cells[cellNum]->RemoveMergeObject();
}

// Unlike RemoveMergeObject, this hides the piece before taking it off the cell, so the piece is
// free again when the queue is looked at.
void MergeControl::DeleteMergeObject(int cellNum) {
  if (cellNum < 0 || cellNum >= static_cast<int>(cells.size())) return;
  cells[cellNum]->DeleteMergeObject();
  RefreshGauge();
}

// Opens the cells numbered below the count and locks the rest; without LvData all are locked.
// Waiting drills are not moved onto newly opened cells here.
void MergeControl::SetCellCount() {
  int count = LvData::current ? LvData::current->GetMergeCellCount() : 0;
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) cells[c]->SetActive(c < count);
}

// Brings the saved records in line with the cells and working slots that exist now.
// RecordPlacement decides on plain copies, and its answer gives each record, by position, a cell
// (negative for none) and a working flag, plus the list of records that must wait.
void MergeControl::RepairRecordCells() {
  auto& records = DrillData::current->dataObjects;
  std::vector<RecordPlacement::Record> saved;
  for (auto& r : records) saved.push_back({r->index.val(), r->nowWork.val()});
  int open = 0;
  // SetCellCount opens cells from 0 upwards, so their number alone tells which ones are open.
  for (MergeBaseCell* cell : cells) open += cell->activeSelf();
  int slots = LvData::current ? LvData::current->MaxDrillCount() : FormulaData::MaxDrillCountField;
  RecordPlacement::Result placed = RecordPlacement::Place(saved, std::min(open, static_cast<int>(cells.size())), slots);
  // A gold box whose drill must wait passes to a drill that stays on the board (the reward is
  // the whole board's, whichever drill holds the box); with none to take it, it is dropped.
  for (int q : placed.queued) {
    DrillDataObject& r = *records[static_cast<size_t>(q)];
    if (!r.goldBox.val()) continue;
    r.goldBox.val(false);
    bool passed = false;
    for (size_t i = 0; i < records.size() && !passed; ++i) {
      DrillDataObject& other = *records[i];
      // The new holder must have a cell, be idle and have no gold box of its own, since one flag
      // cannot stand for two rewards. Setting the flag at once keeps a second waiting box from
      // going to the same drill.
      if (placed.cell[i] < 0 || placed.working[i] || other.goldBox.val()) continue;
      other.goldBox.val(true);
      passed = true;
      engine::log::Warning("drill record {0} waits in the queue; its gold box passes to drill record {1}", r.num, other.num);
    }
    if (!passed) engine::log::Warning("drill record {0} waits in the queue and no drill on the board can take its gold box", r.num);
  }
  // Each warning needs the old cell, so it is written before the record is changed. A record that
  // had no cell is not reported for its cell.
  for (size_t i = 0; i < records.size(); ++i) {
    DrillDataObject& r = *records[i];
    if (placed.cell[i] != r.index.val() && r.index.val() >= 0) {
      if (placed.cell[i] >= 0) {
        engine::log::Warning("drill record {0} on cell {1}, which is taken, locked or no cell; moved to cell {2}", r.num, r.index.val(), placed.cell[i]);
      } else {
        engine::log::Warning("drill record {0} on cell {1}, which is taken, locked or no cell; no cell is free, so it waits in the queue", r.num, r.index.val());
      }
    }
    if (placed.working[i] != r.nowWork.val()) engine::log::Warning("drill record {0} stops working: no slot for it", r.num);
    r.index.val(placed.cell[i]);
    r.nowWork.val(placed.working[i]);
  }
  // Drills with no free cell arrive boxed once cells free up, like every queued drill.
  for (int i : placed.queued) Enqueue(records[static_cast<size_t>(i)]->Lv.val(), 1);
}

void MergeControl::SetDrillDatas() {
  // The drills that waited when the game was saved wait again, in their order.
  mergeObjectQueue = DrillData::current->WaitingDrills();
  // The repair may add drills to the queue, so it comes after the saved queue is loaded and they
  // line up behind it. QueueChanged then stores both together.
  RepairRecordCells();
  QueueChanged();
  for (auto& record : DrillData::current->dataObjects) {
    if (record->index.val() < 0) continue;
    MergeObject* piece = PieceFor(record.get());
    if (!piece) break;
    // An unpaid gold box comes back unopened, and pays when it is opened.
    if (record->goldBox.val()) piece->SetGoldBox();
    Place(piece, record->index.val());
    // Working drills are only collected here. SetStartDrills runs after the loop, when the list is
    // complete, and the earning is announced after that.
    if (record->nowWork.val() && DrillContainer::current) DrillContainer::current->StartWorkDrills.push_back(record.get());
  }
  if (DrillContainer::current) DrillContainer::current->SetStartDrills();
  RefreshGauge();
  if (DrillContainer::current) DrillContainer::current->EarningChanged();
}

// Shows a record's new state on the piece that stands on its cell, for instance after the drill
// was dropped on the field. Any box is gone afterwards, and a record without a piece on the board
// is skipped.
void MergeControl::MergeObjectStatusChange(DrillDataObject* dataObject) {
  int cell = dataObject->index.val();
  if (cell < 0 || cell >= static_cast<int>(cells.size()) || !cells[cell]->mergeObject) return;
  MergeObject* piece = cells[cell]->mergeObject;
  piece->SetData(dataObject, false);
  piece->SetZeroPosition();
  piece->SetBlocksRaycasts(true);
}

void MergeControl::SortingBtnClicked() {
  // Every unopened gold box stays with its own drill (its record keeps it); ordinary boxes open.
  std::vector<int> gold;
  // ShowsGoldBox finds the piece through the record's cell, so the gold boxes are noted before
  // sorting changes the cells and the pieces come off. Record numbers are kept, as the pieces are
  // handed out afresh.
  for (MergeBaseCell* cell : cells) {
    if (cell->mergeObject && cell->mergeObject->dataObject && ShowsGoldBox(cell->mergeObject->dataObject)) gold.push_back(cell->mergeObject->dataObject->num);
  }
  DrillData::current->SortingDataObject();
  // Hiding the pieces returns them to the pool for the loop below. The ordinary RemoveMergeObject
  // would not do here: it empties the record and lets waiting drills take the cell in the middle
  // of the sort.
  for (MergeBaseCell* cell : cells) {
    if (!cell->mergeObject) continue;
    cell->mergeObject->SetActive(false);
    cell->RemoveMergeObjectForSorting();
  }
  for (auto& record : DrillData::current->dataObjects) {
    if (record->index.val() < 0) continue;
    MergeObject* piece = PieceFor(record.get());
    if (!piece) break;
    if (std::find(gold.begin(), gold.end(), record->num) != gold.end()) piece->SetGoldBox();
    Place(piece, record->index.val());
  }
}

// Tells the player which level opens a locked cell. A result of 0 or less means no level does, and
// another text is shown. A tap on an open cell does nothing.
void MergeControl::LockedCellTapped(int cell) {
  if (CellActive(cell)) return;
  int level = LvData::LevelOpeningCell(cell);
  std::string text = level > 0 ? TextUnit::GetText(StringFileName::defaults, "cellLocked", {TextUnit::Param{static_cast<long long>(level)}})
                               : TextUnit::GetText(StringFileName::defaults, "cellLockedExtra");
  VxToastMessage::ShowMessage(text);
  AudioSourcePool::AudioPlay(SfxEffect::deny);
}

// Lights the cells the dragged piece could merge with: same level, idle, out of its box and not
// the piece itself. It only switches edges on, so DeactivateEdge has to end the drag.
void MergeControl::ShowEnableMergeObject(int Lv) {
  if (!selectedMergeObject) return;
  for (MergeBaseCell* cell : cells) {
    MergeObject* m = cell->mergeObject;
    if (!m || !m->dataObject || m->dataObject->num == selectedMergeObject->dataObject->num) continue;
    if (m->dataObject->nowWork.val() || m->boxShown() || m->Lv() != Lv) continue;
    cell->ActivateEdge();
  }
}

void MergeControl::DeactivateEdge() {
  engine::log::Info("DeactivateEdge");
  for (MergeBaseCell* cell : cells) cell->DeactivateEdge();
}

// Starts the first hidden burst and the first hidden orb. If either pool is all in use, that part
// is left out, and nothing waits for it.
void MergeControl::ShowMergeEffect(engine::Vec2 cellPos) {
  for (engine::Node* burst : MergeCellEffects) {
    if (burst->activeSelf()) continue;
    burst->SetWorldPosition(cellPos);
    burst->SetActive(true);
    // The burst plays and hides itself.
    burst->localScale = {0.4f, 0.4f};
    // An earlier run left the burst at alpha 0 and scale 1.3, so both are set back before it plays
    // again.
    burst->alpha = 1;
    engine::tweens::Scale(burst, 1.3f, 0.35).SetEase(engine::Ease::OutQuad);
    engine::tweens::FadeGroup(burst, 0, 0.35).SetEase(engine::Ease::InQuad).OnComplete([burst] { burst->SetActive(false); });
    break;
  }
  for (int i = 0; i < static_cast<int>(ExpEffects.size()); ++i) {
    engine::Node* orb = ExpEffects[i];
    if (orb->activeSelf()) continue;
    expQueue.push_back(i);
    orb->SetWorldPosition(cellPos);
    orb->SetActive(true);
    // Without a target the orb stays over the cell for its second and is then hidden as usual.
    engine::Vec2 target = ExpPos ? ExpPos->WorldPosition() : cellPos;
    engine::tweens::Move(orb, target, 1.0).SetEase(engine::Ease::OutQuart).OnComplete([this] {
      // All orbs fly for the same time, so the oldest one is the one that arrived.
      if (expQueue.empty()) return;
      ExpEffects[expQueue.front()]->SetActive(false);
      expQueue.pop_front();
    });
    break;
  }
}

// The flag covers the part of a merge before its effect starts, when the level and experience
// change and the merge event is raised; after that the cells' own effects answer.
bool MergeControl::MergeShowing() const {
  if (mergeUnderWay) return true;
  for (const MergeBaseCell* cell : cells) {
    if (cell->effect && cell->effect->playing()) return true;
  }
  return false;
}

// A cell without a piece reports only whether it is active. A record or selection of -1 means
// there is none.
nlohmann::json MergeControl::StateJson() const {
  nlohmann::json cellStates = nlohmann::json::array();
  for (MergeBaseCell* cell : cells) {
    nlohmann::json c = {{"active", cell->activeSelf()}};
    if (MergeObject* m = cell->mergeObject) {
      c["level"] = m->Lv();
      c["boxed"] = m->boxShown();
      c["goldBox"] = m->isGoldBox;
      c["working"] = m->dataObject && m->dataObject->nowWork.val();
      c["workMark"] = m->ArrowObject && m->ArrowObject->activeSelf();
      c["badge"] = m->lvLabel ? m->lvLabel->GetText() : "";
      c["record"] = m->dataObject ? m->dataObject->num : -1;
    }
    cellStates.push_back(c);
  }
  nlohmann::json queue = nlohmann::json::array();
  for (int lv : mergeObjectQueue) queue.push_back(lv);
  nlohmann::json badge = {{"shown", QueueBadge && QueueBadge->activeSelf()}, {"count", QueueCountLabel ? QueueCountLabel->GetText() : ""}};
  return {{"cells", cellStates}, {"queue", queue}, {"queueBadge", badge}, {"selected", selectedMergeObject ? selectedMergeObject->CellNum() : -1}};
}
