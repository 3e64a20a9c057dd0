#include "board/TrashControl.h"

#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "engine/scene/Tweens.h"

TrashControl::TrashControl() : engine::Image("trash", "art/trash.svg", {96, 96}) {
  effect = Add<engine::Image>("effect", "art/burst.svg", engine::Vec2{130, 130});
  static_cast<engine::Image*>(effect)->raycastTarget = false;
  effect->SetActive(false);
}

bool TrashControl::OnDrop(engine::PointerEvent&) {
  MergeControl* board = MergeControl::current;
  MergeObject* s = board ? board->selectedMergeObject : nullptr;
  if (!s || s->CellNum() < 0 || s->CellNum() >= static_cast<int>(board->cells.size())) return true;
  board->DeleteMergeObject(s->CellNum());
  BtnOn();
  board->DeactivateEdge();
  return true;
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
