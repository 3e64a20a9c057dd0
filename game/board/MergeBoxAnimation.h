#pragma once
// The opening of a piece's box: the box swells and fades, and on the animation's last frame
// ObjectHide hides it and shows the opening effect (a puff of lid and sparkles) in its place.
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Image;
}

class MergeBoxAnimation : public engine::Node {
 public:
  static constexpr double kOpen = 0.3;

  // box: the box object it hides; it sits on the box's owner, beside the box.
  explicit MergeBoxAnimation(engine::Node* box);

  engine::Node* box;
  engine::Image* OpenEffect = nullptr;
  // Runs after ObjectHide (the piece resets the box for its next use).
  std::function<void()> onOpened;

  void Play();
  void ObjectHide();
  bool opening() const { return open_.IsActive(); }
  void Stop();

 private:
  engine::Sequence open_;
  engine::Sequence effect_;
};
