#include "board/MergeBaseCell.h"

#include "board/MergeCellEffect.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/DrillImageContainer.h"
#include "drills/LvData.h"
#include "engine/core/Log.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"
#include "persistence/DataSaveBinary.h"
#include "text/TextUnit.h"
#include "ui/VxToastMessage.h"

MergeBaseCell::MergeBaseCell(int number) : engine::Image("cell" + std::to_string(number), "art/cell.svg", {124, 124}), cellNum(number) {
  EdgeObject = Add<engine::Image>("edge", "art/cell_edge.svg", engine::Vec2{136, 136});
  static_cast<engine::Image*>(EdgeObject)->raycastTarget = false;
  EdgeObject->SetActive(false);
  effect = Add<MergeCellEffect>();
}

void MergeBaseCell::SetMergeObject(MergeObject* merge) {
  // An occupied cell refuses the piece without telling the caller, so callers make sure the cell
  // is free first.
  if (mergeObject) {
    engine::log::Error("이미 머지 오브젝트가 존재하는 셀입니다");
    return;
  }
  mergeObject = merge;
  merge->SetCellNum(cellNum);
  merge->SetParent(this);
  merge->SetZeroPosition();
  merge->SetBaseRect();
  if (merge->boxShown()) {
    engine::log::Info("mergeobject name : {0}", merge->name());
    merge->MergeBoxDrop();
  }
}

void MergeBaseCell::RemoveMergeObject() {
  if (!mergeObject) return;
  MergeObject* piece = mergeObject;
  if (MergeControl::current) piece->SetParent(MergeControl::current->mergeObjectParent);
  piece->SetCellNum(-1);  // the record becomes empty
  // Cleared before the queue check, because CellFree looks at this pointer; a waiting drill may
  // land in this very cell during the next call.
  mergeObject = nullptr;
  if (MergeControl::current) MergeControl::current->CheckQueueAndMakeNewMergeObject();
}

void MergeBaseCell::DeleteMergeObject() {
  if (!mergeObject) return;
  // An inactive piece counts as free in TakePiece, so this returns it to the pool before the queue
  // check looks for one.
  mergeObject->SetActive(false);
  RemoveMergeObject();
}

// Leaves the record's cell number alone and skips the queue: SortingBtnClicked places the pieces
// by those numbers right afterwards.
void MergeBaseCell::RemoveMergeObjectForSorting() {
  if (!mergeObject) return;
  mergeObject->isGoldBox = false;
  if (MergeControl::current) mergeObject->SetParent(MergeControl::current->mergeObjectParent);
  mergeObject = nullptr;
}

void MergeBaseCell::ActivateEdge() { EdgeObject->SetActive(true); }
void MergeBaseCell::DeactivateEdge() { EdgeObject->SetActive(false); }

bool MergeBaseCell::OnDrop(engine::PointerEvent&) {
  MergeControl* board = MergeControl::current;
  MergeObject* s = board ? board->selectedMergeObject : nullptr;
  // The tutorial's lessons all end on cell 0.
  if (board && board->NowTutorial() && cellNum != 0) return true;
  if (!s || s->CellNum() < 0) return true;
  board->DeactivateEdge();
  MergeObject* t = mergeObject;
  if (!t) {
    if (s->dataObject->nowWork.val()) return true;
    // A move: the piece leaves its cell and lands here before waiting drills may take the
    // freed cell, so a queued drill never takes this one.
    MergeBaseCell* from = board->cells[static_cast<size_t>(s->CellNum())];
    s->SetCellNum(-1);
    from->mergeObject = nullptr;
    SetMergeObject(s);
    board->CheckQueueAndMakeNewMergeObject();
    return true;
  }
  if (t == s || t->Lv() != s->Lv()) return true;
  if (t->dataObject->nowWork.val()) {
    // The rule stays (no merge onto a working drill), but the player hears why.
    VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "mergeWorking"));
    AudioSourcePool::AudioPlay(SfxEffect::deny);
    return true;
  }

  // Merge: the dragged drill goes, the target rises one level.
  const int levelBefore = LvData::current ? LvData::current->level() : 0;
  auto best = [] { return DrillData::current && DrillData::current->maxDrillLv ? DrillData::current->maxDrillLv->val() : 0; };
  const int bestBefore = best();
  board->mergeUnderWay = true;
  s->SetActive(false);
  board->RemoveMergeObject(s->CellNum());
  int lv = t->Lv() + 1;
  t->SetLv(lv);
  if (LvData::current) LvData::current->AddExp(lv);
  board->mergeEvent.Raise(lv);
  if (DrillContainer::current) DrillContainer::current->EarningChanged();
  effect->ShowEffect(lv, t->DrillImage, t->lvLabel);
  board->mergeUnderWay = false;
  // Its celebrations wait for the effect. What they celebrate (the new drill, the level's
  // reward, credited already) reaches the disk now: a game killed meanwhile keeps it.
  const bool newLevel = LvData::current && LvData::current->level() > levelBefore;
  const bool newBest = best() > bestBefore;
  if ((newLevel || newBest) && DataSaveBinary::current) DataSaveBinary::current->SaveData();
  if (board->NowTutorial()) board->dragAndMergeEndEvent.Raise();
  return true;
}
