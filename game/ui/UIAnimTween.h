#pragma once
// The show and hide animation of a panel: a move or a scale between a closed and an open value,
// optionally with a fade of an image. A play asked for while one runs is ignored; the first
// animation to finish reports completion, once per play.
#include "engine/core/Ease.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

#include <functional>

namespace engine {
class Image;
class Node;
}  // namespace engine

class UIAnimTween {
 public:
  enum class AnimType { none = 0, scale = 1, position = 2 };

  engine::Node* UIObjectTransform = nullptr;
  engine::Image* UIImage = nullptr;
  AnimType _type = AnimType::scale;
  bool useFade = false;
  float duration = 0.25f;
  engine::Ease _ease = engine::Ease::OutCubic;
  engine::Vec2 StartValue{0, 0};
  engine::Vec2 EndValue{1, 1};
  bool isLocal = true;
  engine::Event<> OnCompleteEvent;

  bool animStart = false;
  bool completeEventFire = false;

  // forward: closed → open; backward: open → closed.
  void Play(bool forward);
  // Adds an action to the completion event; with playOnce it is removed after it has run once.
  void SetOnCompleteEvent(std::function<void()> action, bool playOnce);
  // Puts the target at the closed (or open) end at once, without animating.
  void Snap(bool open);
  // Stops a running play where it is, without completing it, so that a new play can start
  // (a panel closed while it is still opening must not stay on screen).
  void Interrupt();

 private:
  void Completed();
  bool once = false;
  engine::Event<>::Token onCompleteAcion = 0;
  engine::Tween move_, fade_;
};
