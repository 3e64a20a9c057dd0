/*
 * Runs a play as up to two tweens, one on the transform and one on the image's alpha. Both end in
 * Completed(), which acts on the first and ignores the second. animStart blocks Play() until
 * completion or Interrupt() clears it, and completeEventFire tells the first finish from the
 * second.
 */
#include "ui/UIAnimTween.h"

#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"

void UIAnimTween::Snap(bool open) {
  engine::Vec2 v = open ? EndValue : StartValue;
  if (UIObjectTransform) {
    if (_type == AnimType::position) {
      if (isLocal) {
        UIObjectTransform->localPosition = v;
      } else {
        UIObjectTransform->SetWorldPosition(v);
      }
    } else if (_type == AnimType::scale) {
      UIObjectTransform->localScale = v;
    }
  }
  if (useFade && UIImage) UIImage->color.a = open ? 1.f : 0.f;
}

void UIAnimTween::Play(bool forward) {
  if (animStart) return;
  animStart = true;
  completeEventFire = false;
  engine::Vec2 from = forward ? StartValue : EndValue;
  engine::Vec2 to = forward ? EndValue : StartValue;
  int started = 0;
  if (UIObjectTransform && _type != AnimType::none) {
    engine::Tween t;
    if (_type == AnimType::position) {
      if (isLocal) {
        // The target jumps to its starting end, so a play after an interrupted one does not begin
        // where that one stopped.
        UIObjectTransform->localPosition = from;
        t = engine::tweens::LocalMove(UIObjectTransform, to, duration);
      } else {
        UIObjectTransform->SetWorldPosition(from);
        t = engine::tweens::Move(UIObjectTransform, to, duration);
      }
    } else {
      UIObjectTransform->localScale = from;
      t = engine::tweens::Scale(UIObjectTransform, to, duration);
    }
    t.SetEase(_ease).OnComplete([this] { Completed(); });
    move_ = t;
    ++started;
  }
  if (useFade && UIImage) {
    // No starting alpha is set here, unlike the start value of the move and the scale.
    fade_ = engine::tweens::Fade(UIImage, forward ? 1.f : 0.f, duration).OnComplete([this] { Completed(); });
    ++started;
  }
  // With nothing to animate the play is over at once; otherwise no later play could start.
  if (started == 0) Completed();
}

void UIAnimTween::Interrupt() {
  if (!animStart) return;
  move_.Kill();
  fade_.Kill();
  animStart = false;
  // A one-time action waited for the interrupted play; it must not fire on the next one.
  if (once) {
    OnCompleteEvent.Remove(onCompleteAcion);
    once = false;
    onCompleteAcion = 0;
  }
}

void UIAnimTween::Completed() {
  if (completeEventFire) return;
  // Cleared before the event is raised, so that a Play() called from one of its actions is not
  // ignored.
  animStart = false;
  completeEventFire = true;
  OnCompleteEvent.Raise();
  if (once) {
    OnCompleteEvent.Remove(onCompleteAcion);
    once = false;
    onCompleteAcion = 0;
  }
}

void UIAnimTween::SetOnCompleteEvent(std::function<void()> action, bool playOnce) {
  onCompleteAcion = OnCompleteEvent.Add(std::move(action));
  once = playOnce;
}
