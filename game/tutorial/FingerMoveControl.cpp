/*
 * Drives the tutorial's finger by switching scene nodes on and off and running tweens on them.
 * TutorialControl asks for a tap or a drag; either request hides the other's picture and places
 * the circle. A drag repeats in a coroutine until DragStop is set or serial_ moves on, so a stop
 * takes effect when the coroutine next wakes. A touch on the finger goes back to TutorialControl.
 */
#include "tutorial/FingerMoveControl.h"

#include "engine/core/Routine.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/SpriteAnimator.h"
#include "tutorial/TutorialControl.h"
#include "ui/TouchableObject.h"

using engine::Vec2;

namespace {
void Show(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
}  // namespace

FingerMoveControl::FingerMoveControl() : engine::Behaviour("finger") {}

// The old tween is killed before the scale is reset, or it would go on writing its own scale. Size
// 8 shrinks from 15/15 = 1 to 8/15, about 0.53; size 15 stays at 1.
void FingerMoveControl::SetCircle(Vec2 pos, float size) {
  if (!CircleTransform) return;
  CircleTransform->SetWorldPosition(pos);
  CircleTransform->SetActive(true);
  circle_.Kill();
  CircleTransform->localScale = Vec2{1, 1} * (kCircleStartScale / kCircleArtScale);
  circle_ = engine::tweens::Scale(CircleTransform, size / kCircleArtScale, kCircleShrink).SetEase(engine::Ease::OutQuart);
}

void FingerMoveControl::TouchFinger(Vec2 touchPos, bool fromAbove) {
  DragStop = true;
  // Makes a sleeping DragLoop stale even if a later drag clears DragStop before it wakes.
  ++serial_;
  move_.Kill();
  Show(FingerDrag, false);
  if (touchObject) {
    touchObject->SetWorldPosition(touchPos);
    touchObject->SetActive(true);
  }
  if (MaskObject) MaskObject->SetActive(true);
  SetCircle(touchPos, 8);
  if (FingerTransform) {
    // A tap at (100, 200) centres the picture at (128, 254), or at (72, 146) from above.
    FingerTransform->SetWorldPosition(touchPos + (fromAbove ? kTipToCentreFromAbove : kTipToCentre));
    FingerTransform->SetActive(true);
  }
  if (FingerAnim) FingerAnim->SetAnim(fromAbove ? "touchDown" : "touch");
  kind_ = Kind::tap;
  tapPos_ = touchPos;
}

void FingerMoveControl::DragFinger(Vec2 startPos, Vec2 dragEndPos, Vec2 circlePos, float circleSize) {
  Show(FingerTransform, false);
  Show(touchObject, false);
  _startPos = startPos;
  _dragEndPos = dragEndPos;
  Show(MaskObject, true);
  SetCircle(circlePos, circleSize);
  if (FingerDrag) {
    FingerDrag->SetWorldPosition(startPos + kTipToCentre);
    FingerDrag->sprite = FingerRelease;
    FingerDrag->SetActive(true);
  }
  kind_ = Kind::drag;
  // Must be cleared before the loop starts, since its condition tests it.
  DragStop = false;
  // A new drag replaces the loop of the last one.
  move_.Kill();
  if (loop_) StopRoutine(loop_);
  loop_ = StartRoutine(DragLoop(++serial_));
}

engine::Routine FingerMoveControl::DragLoop(unsigned serial) {
  while (!DragStop && serial == serial_ && FingerDrag) {
    FingerDrag->sprite = FingerClick;
    FingerDrag->SetWorldPosition(_startPos + kTipToCentre);
    co_await engine::WaitForSeconds(0.2);
    // The state may have changed during the wait; without this check a cancelled drag would start
    // a new move.
    if (DragStop || serial != serial_) break;
    move_ = engine::tweens::Move(FingerDrag, _dragEndPos + kTipToCentre, 1.0).SetEase(engine::Ease::OutQuad);
    co_await engine::WaitForSeconds(1.0 + 0.2);
    if (DragStop || serial != serial_) break;
    FingerDrag->sprite = FingerRelease;
    FingerDrag->SetWorldPosition(_startPos + kTipToCentre);
    co_await engine::WaitForSeconds(0.3);
  }
}

// Leaves a running drag and touchObject alone, so kind_ is reset only for a tap.
void FingerMoveControl::Hide() {
  Show(MaskObject, false);
  Show(CircleTransform, false);
  Show(FingerTransform, false);
  if (kind_ == Kind::tap) kind_ = Kind::none;
}

void FingerMoveControl::HideAll() {
  Show(MaskObject, false);
  Show(FingerDrag, false);
  Show(FingerTransform, false);
  Show(CircleTransform, false);
  Show(touchObject, false);
  move_.Kill();
  // The loop isn't stopped here but leaves at its next check.
  DragStop = true;
  kind_ = Kind::none;
}

void FingerMoveControl::FingerAreaTouched() {
  if (TutorialControl* t = TutorialControl::current) t->TouchedFinger();
}

nlohmann::json FingerMoveControl::StateJson() const {
  auto xy = [](Vec2 v) { return nlohmann::json::array({v.x, v.y}); };
  nlohmann::json j;
  switch (kind_) {
    case Kind::tap: j = {{"kind", "tap"}, {"at", xy(tapPos_)}}; break;
    case Kind::drag: j = {{"kind", "drag"}, {"from", xy(_startPos)}, {"to", xy(_dragEndPos)}}; break;
    default: j = {{"kind", "none"}}; break;
  }
  j["mask"] = MaskObject && MaskObject->activeInHierarchy();
  j["circle"] = CircleTransform && CircleTransform->activeInHierarchy();
  if (j["circle"]) {
    // Where the highlight stands on the canvas and how wide it is drawn now.
    const engine::Rect r = CircleTransform->WorldRect();
    j["circleAt"] = xy(r.Center());
    j["circleSize"] = r.w;
  }
  return j;
}
