#include "board/TrashControl.h"

#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "board/MergeBaseCell.h"
#include "drills/DrillData.h"
#include "drills/DrillDataObject.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"
#include "text/TextUnit.h"
#include "ui/PopUp.h"

TrashControl::TrashControl() : engine::Image("trash", "art/trash.svg", {96, 96}) {
  effect = Add<engine::Image>("effect", "art/burst.svg", engine::Vec2{130, 130});
  static_cast<engine::Image*>(effect)->raycastTarget = false;
  effect->SetActive(false);
}

bool TrashControl::OnDrop(engine::PointerEvent&) {
  MergeControl* board = MergeControl::current;
  MergeObject* s = board ? board->selectedMergeObject : nullptr;
  if (!s || s->CellNum() < 0 || s->CellNum() >= static_cast<int>(board->cells.size())) return true;
  // The tutorial's drills are the whole board: throwing one away would leave no lesson.
  if (board->NowTutorial()) return true;
  board->DeactivateEdge();
  // One of the three highest levels is hard to replace: a slip of the finger must not lose it.
  int best = DrillData::current ? DrillData::current->MaxLv() : 0;
  if (s->Lv() >= best - 2 && s->dataObject) {
    const int cell = s->CellNum();
    const int record = s->dataObject->num;
    PopUp::Show(
        "", TextUnit::GetText(StringFileName::defaults, "trashConfirm", {TextUnit::Param{static_cast<long long>(s->Lv())}}), TextUnit::Yes(),
        [this, cell, record] {
          // Still the same drill on the same cell (nothing moved it meanwhile)?
          MergeControl* b = MergeControl::current;
          MergeObject* piece = b && b->CellActive(cell) ? b->cells[static_cast<size_t>(cell)]->mergeObject : nullptr;
          if (piece && piece->dataObject && piece->dataObject->num == record && !piece->dataObject->nowWork.val()) Throw(cell);
        },
        TextUnit::No(), nullptr);
    return true;
  }
  Throw(s->CellNum());
  return true;
}

void TrashControl::Throw(int cell) {
  if (MergeControl* board = MergeControl::current) board->DeleteMergeObject(cell);
  AudioSourcePool::AudioPlay(SfxEffect::trash);
  BtnOn();
}

void TrashControl::BtnOn() {
  // The can gulps: a quick squash and a puff.
  shake_.Kill();
  localScale = {1, 1};
  auto seq = engine::Sequence::Make();
  seq.Append(engine::tweens::Scale(this, engine::Vec2{1.25f, 0.8f}, 0.08)).Append(engine::tweens::Scale(this, 1.f, 0.25).SetEase(engine::Ease::OutElastic));
  shake_ = seq;
  effect->SetActive(true);
  effect->alpha = 1;
  effect->localScale = {0.5f, 0.5f};
  engine::tweens::Scale(effect, 1.2f, 0.3);
  engine::tweens::FadeGroup(effect, 0, 0.3).OnComplete([this] { effect->SetActive(false); });
}
