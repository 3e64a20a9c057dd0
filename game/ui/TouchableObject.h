#pragma once
// Turns a screen touch into a touch on a world object (not an interface element): after every
// update of a frame, a single touch that ended on this object's collider runs touchEvent, and
// one that ended on nothing at all runs touchNullEvent. A touch that ends over the interface,
// or while another finger is down, does nothing. The canvas is the world here, so no camera
// converts the point. Used by the UFO, and by the tutorial's touch target.
#include "engine/scene/Behaviour.h"

#include <functional>
#include <string>

class TouchableObject : public engine::Behaviour {
 public:
  // The object is its own collider, of this size: it catches the pointer as a world object.
  TouchableObject(std::string name, engine::Vec2 colliderSize);

  // The collider a touch must hit (this object unless the scene names another).
  engine::Node* touch_collider = this;
  std::function<void()> touchEvent;
  std::function<void()> touchNullEvent;

  void LateUpdate() override;
};
