/*
 * Runs the merge board on two layers: a stored record holds a drill's level, cell and work state,
 * and a pooled piece shows that record in a cell. SetDrillDatas repairs the saved records and
 * builds the board from them; later drills come through getMergeObject, which joins an empty
 * record to an inactive piece. Drills that find no cell wait in mergeObjectQueue as bare levels
 * until a cell's removal calls CheckQueueAndMakeNewMergeObject. SetCellCount has to run before the
 * records are placed, since the repair counts the active cells.
 */
#include "board/MergeControl.h"

#include "board/MergeBaseCell.h"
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
#include "ui/VxToastMessage.h"

MergeControl::MergeControl() : engine::Behaviour("board") {}

// Doubles as the bounds check for CellFree and LockedCellTapped: -1 or a number past the end gives
// false, not a bad access.
bool MergeControl::CellActive(int cell) const {
  return cell >= 0 && cell < static_cast<int>(cells.size()) && cells[cell]->activeSelf();
}

bool MergeControl::CellFree(int cell) const { return CellActive(cell) && cells[cell]->mergeObject == nullptr; }

// Locked cells do not count as empty, so the board is full once the open ones are taken, even if
// others are still locked.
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

bool MergeControl::CanNewMergeObject() {
  if (CheckCellFull()) {
    VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
    return false;
  }
  // While drills wait in the queue a new one is refused, so it cannot overtake them. Unlike a full
  // board, this case shows no message.
  return mergeObjectQueue.empty();
}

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

// Finds a free piece but does not reserve it: two calls in a row return the same piece unless it
// is activated in between.
MergeObject* MergeControl::TakePiece() {
  for (MergeObject* m : allMergeObjects) {
    if (!m->activeSelf()) return m;
  }
  return nullptr;
}

MergeObject* MergeControl::PieceFor(DrillDataObject* record) {
  MergeObject* piece = TakePiece();
  if (!piece) return nullptr;
  piece->SetData(record, false);
  piece->SetBlocksRaycasts(true);
  return piece;
}

void MergeControl::Place(MergeObject* piece, int cell) {
  if (cell >= 0 && cell < static_cast<int>(cells.size())) cells[cell]->SetMergeObject(piece);
}

// Joins a free piece to an empty record and gives it the level. Both are looked up before either
// is changed, so a failure leaves no half-filled record behind; callers must handle null.
MergeObject* MergeControl::getMergeObject(int lv, bool needBox) {
  MergeObject* piece = TakePiece();
  DrillDataObject* record = DrillData::current->GetEmptyData();
  if (!record) engine::log::Warning("비어 있는 데이터가 없습니다. 데이터 수량을 확인하세요. ");
  if (!piece) engine::log::Warning("머지 오브젝트의 수량이 부족합니다. 수량을 체크하세요.");
  // Without a record or a piece nothing can be shown; the caller leaves the drill out.
  if (!piece || !record) return nullptr;
  // A record with level 0 is raised to 1 before SetData sees it; the requested level follows
  // through SetLv, once the piece has its record.
  if (record->Lv.val() == 0) record->Lv.val(1);
  if (record->nowWork.val()) record->nowWork.val(false);
  piece->SetData(record, needBox);
  piece->SetLv(lv);
  piece->SetBlocksRaycasts(true);
  return piece;
}

// Fills free cells from the lowest number up and queues the rest. With a count of 5 and three free
// cells, three drills land and two entries of this level join the queue. A count of 0 or less is
// treated as 1.
void MergeControl::NewMultiMergeObject(int lv, int count) {
  engine::log::Info("NewMultiMergeObject lv : {0}", lv);
  count = std::max(count, 1);
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (!CellFree(c)) continue;
    // When pieces or records run out the loop stops, and the drills not yet placed go to the queue
    // with the rest.
    MergeObject* piece = getMergeObject(lv, true);
    if (!piece) break;
    engine::log::Info("MergeObject lv : {0}", piece->Lv());
    cells[c]->SetMergeObject(piece);
    // Here count still includes the drill just placed, so 1 means it was the last and nothing is
    // left to queue.
    if (count == 1) {
      RefreshGauge();
      return;
    }
    --count;
  }
  for (int i = 0; i < count; ++i) mergeObjectQueue.push_back(lv);
  RefreshGauge();
}

// Moves waiting drills into free cells, oldest first, until the queue or the cells run out.
void MergeControl::CheckQueueAndMakeNewMergeObject() {
  if (mergeObjectQueue.empty()) return;
  for (int c = 0; c < static_cast<int>(cells.size()) && !mergeObjectQueue.empty(); ++c) {
    if (!CellFree(c)) continue;
    int lv = mergeObjectQueue.front();
    MergeObject* piece = getMergeObject(lv, true);
    if (!piece) break;
    // Popped once a piece is in hand, so a shortage of pieces or records leaves the drill waiting
    // instead of losing it.
    mergeObjectQueue.pop_front();
    cells[c]->SetMergeObject(piece);
  }
  RefreshGauge();
}

void MergeControl::RemoveMergeObject(int cellNum) {
  if (cellNum < 0 || cellNum >= static_cast<int>(cells.size())) {
    engine::log::Info("RemoveMergeObject cell num : {0}", cellNum);
    return;
  }
  cells[cellNum]->RemoveMergeObject();
}

void MergeControl::DeleteMergeObject(int cellNum) {
  if (cellNum < 0 || cellNum >= static_cast<int>(cells.size())) return;
  cells[cellNum]->DeleteMergeObject();
  // Needed here because the queue check behind the cell's removal returns before its own refresh
  // when nothing is waiting.
  RefreshGauge();
}

// Opens the cells as one run from 0: a count of 7 opens cells 0 to 6 and locks the others. Without
// LvData every cell is locked.
void MergeControl::SetCellCount() {
  int count = LvData::current ? LvData::current->GetMergeCellCount() : 0;
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) cells[c]->SetActive(c < count);
}

// Gives the saved records valid cells and work states before any piece exists. RecordPlacement
// decides on copies of the two fields, and its answers are matched back to the records by
// position, so the order of the records must not change in between.
void MergeControl::RepairRecordCells() {
  auto& records = DrillData::current->dataObjects;
  std::vector<RecordPlacement::Record> saved;
  for (auto& r : records) saved.push_back({r->index.val(), r->nowWork.val()});
  int open = 0;
  // Counts active cells, so the answer is right only after SetCellCount has run.
  for (MergeBaseCell* cell : cells) open += cell->activeSelf();
  int slots = LvData::current ? LvData::current->MaxDrillCount() : FormulaData::MaxDrillCountField;
  RecordPlacement::Result placed = RecordPlacement::Place(saved, std::min(open, static_cast<int>(cells.size())), slots);
  for (size_t i = 0; i < records.size(); ++i) {
    DrillDataObject& r = *records[i];
    // A record that had no cell to begin with is not worth a warning; these messages are for
    // drills that lose their saved place.
    if (placed.cell[i] != r.index.val() && r.index.val() >= 0) {
      if (placed.cell[i] >= 0) {
        engine::log::Warning("drill record {0} on cell {1}, which is taken, locked or no cell; moved to cell {2}", r.num, r.index.val(), placed.cell[i]);
      } else {
        engine::log::Warning("drill record {0} on cell {1}, which is taken, locked or no cell; no cell is free, so it waits in the queue", r.num, r.index.val());
      }
    }
    if (placed.working[i] != r.nowWork.val()) engine::log::Warning("drill record {0} stops working: no slot for it", r.num);
    // Both fields are written back before SetDrillDatas walks the records, because it builds the
    // board and the list of working drills from them.
    r.index.val(placed.cell[i]);
    r.nowWork.val(placed.working[i]);
  }
  // Drills with no free cell arrive boxed once cells free up, like every queued drill.
  for (int i : placed.queued) mergeObjectQueue.push_back(records[static_cast<size_t>(i)]->Lv.val());
}

void MergeControl::SetDrillDatas() {
  // Comes first because a cell refuses a second piece: two records saved on one cell would leave
  // the later drill without a place on the board.
  RepairRecordCells();
  for (auto& record : DrillData::current->dataObjects) {
    if (record->index.val() < 0) continue;
    MergeObject* piece = PieceFor(record.get());
    if (!piece) break;
    Place(piece, record->index.val());
    // Working drills are gathered here and started together by SetStartDrills after the loop; the
    // earnings are announced last, when they have been started.
    if (record->nowWork.val() && DrillContainer::current) DrillContainer::current->StartWorkDrills.push_back(record.get());
  }
  if (DrillContainer::current) DrillContainer::current->SetStartDrills();
  RefreshGauge();
  if (DrillContainer::current) DrillContainer::current->EarningChanged();
}

// Redraws the piece of a record whose state has changed. The piece is found through the record's
// cell number, so a record without a cell, or with an empty one, is skipped.
void MergeControl::MergeObjectStatusChange(DrillDataObject* dataObject) {
  int cell = dataObject->index.val();
  if (cell < 0 || cell >= static_cast<int>(cells.size()) || !cells[cell]->mergeObject) return;
  MergeObject* piece = cells[cell]->mergeObject;
  piece->SetData(dataObject, false);
  piece->SetZeroPosition();
  piece->SetBlocksRaycasts(true);
}

// Rebuilds the whole board from the sorted records. A gold box is marked on the piece, not taken
// from the record, so its level is remembered first and the mark is handed to a matching drill
// afterwards.
void MergeControl::SortingBtnClicked() {
  int gold = 0;
  for (MergeBaseCell* cell : cells) {
    if (cell->mergeObject && cell->mergeObject->isGoldBox && cell->mergeObject->boxShown()) {
      gold = cell->mergeObject->Lv();
      break;
    }
  }
  DrillData::current->SortingDataObject();
  // Every cell is emptied before the first piece is placed, since a drill's new cell may still
  // hold another piece. Deactivating the old pieces also frees them for PieceFor below.
  for (MergeBaseCell* cell : cells) {
    if (!cell->mergeObject) continue;
    cell->mergeObject->SetActive(false);
    cell->RemoveMergeObjectForSorting();
  }
  for (auto& record : DrillData::current->dataObjects) {
    if (record->index.val() < 0) continue;
    MergeObject* piece = PieceFor(record.get());
    if (!piece) break;
    // The first idle record of the remembered level gets the gold box. With a gold box of level 6
    // and three idle level 6 drills, the first in record order takes it, and setting gold to 0
    // leaves the other two plain.
    if (gold != 0 && record->Lv.val() == gold && !record->nowWork.val()) {
      // Done before Place, because SetMergeObject looks at the piece's box as it arrives.
      piece->SetGoldBox();
      gold = 0;
    }
    Place(piece, record->index.val());
  }
}

void MergeControl::LockedCellTapped(int cell) {
  if (CellActive(cell)) return;
  int level = LvData::LevelOpeningCell(cell);
  // A result of 0 or less means there is no level to name, so the text without a number is used.
  std::string text = level > 0 ? TextUnit::GetText(StringFileName::defaults, "cellLocked", {TextUnit::Param{static_cast<long long>(level)}})
                               : TextUnit::GetText(StringFileName::defaults, "cellLockedExtra");
  VxToastMessage::ShowMessage(text);
  AudioSourcePool::AudioPlay(SfxEffect::deny);
}

// Lights the possible partners of the dragged piece. The piece itself is left out by comparing
// record numbers, and working drills are left out because OnDrop refuses to merge onto them.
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

// Starts one burst and one experience orb from their pools. If a pool has no free node, that part
// of the effect is skipped and the other still plays.
void MergeControl::ShowMergeEffect(engine::Vec2 cellPos) {
  for (engine::Node* burst : MergeCellEffects) {
    if (burst->activeSelf()) continue;
    burst->SetWorldPosition(cellPos);
    burst->SetActive(true);
    // The burst plays and hides itself.
    burst->localScale = {0.4f, 0.4f};
    burst->alpha = 1;
    engine::tweens::Scale(burst, 1.3f, 0.35).SetEase(engine::Ease::OutQuad);
    engine::tweens::FadeGroup(burst, 0, 0.35).SetEase(engine::Ease::InQuad).OnComplete([burst] { burst->SetActive(false); });
    break;
  }
  for (int i = 0; i < static_cast<int>(ExpEffects.size()); ++i) {
    engine::Node* orb = ExpEffects[i];
    if (orb->activeSelf()) continue;
    // Remembers the orbs in the order they start: if orb 0 and then orb 1 take off, the first
    // arrival hides 0 and the second hides 1.
    expQueue.push_back(i);
    orb->SetWorldPosition(cellPos);
    orb->SetActive(true);
    // Without a target node the orb stays over the cell for its one second and is then hidden as
    // usual.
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
      c["record"] = m->dataObject ? m->dataObject->num : -1;
    }
    cellStates.push_back(c);
  }
  nlohmann::json queue = nlohmann::json::array();
  for (int lv : mergeObjectQueue) queue.push_back(lv);
  // The selection is given as a cell number, with -1 when nothing is selected.
  return {{"cells", cellStates}, {"queue", queue}, {"selected", selectedMergeObject ? selectedMergeObject->CellNum() : -1}};
}
