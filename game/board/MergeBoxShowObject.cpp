/*
 * Drops one pooled box straight down onto a target and then reports the landing. Its active flag
 * doubles as the pool's busy mark.
 */
#include "board/MergeBoxShowObject.h"

#include "engine/scene/Tweens.h"
#include "ui/Layout.h"

MergeBoxShowObject::MergeBoxShowObject(int poolIndex)
    : engine::Image("fallingBox" + std::to_string(poolIndex), "art/box_white.svg", engine::Vec2{116, 116}) {
  raycastTarget = false;
  sortingLayer = layout::kLayerUIEffect;
  SetActive(false);
}

void MergeBoxShowObject::Show(engine::Color color, engine::Vec2 targetPos, std::function<void()> moveEndAction) {
  boxImage->color = color;
  _moveEndAction = std::move(moveEndAction);
  sequence.Kill();
  SetActive(true);
  // Starts at the target's own x, so the move is purely vertical.
  SetWorldPosition({targetPos.x, yPos});
  auto s = engine::Sequence::Make();
  s.Append(engine::tweens::Move(this, targetPos, kFall).SetEase(engine::Ease::Linear)).AppendCallback([this] { moveEnd(); });
  sequence = s;
}

void MergeBoxShowObject::moveEnd() {
  // Taken first: the callback may drop another box, which may be this one.
  auto action = std::move(_moveEndAction);
  _moveEndAction = nullptr;
  // Hidden before the action runs, so the pool can already hand this box out again.
  SetActive(false);
  if (action) action();
}
