/*
 * Each late update looks up the one release point with a raycast, and the node found there decides
 * which of the two callbacks runs, if either.
 */
#include "ui/TouchableObject.h"

#include "engine/core/Log.h"
#include "engine/scene/App.h"

TouchableObject::TouchableObject(std::string name, engine::Vec2 colliderSize) : engine::Behaviour(std::move(name)) {
  size = colliderSize;
  raycastTarget = true;
  isInterface = false;
}

void TouchableObject::LateUpdate() {
  engine::App* app = engine::App::current;
  if (!app) return;
  const auto& lifted = app->input.releases();
  // Exactly one touch in this frame, and it is the one that ended.
  if (lifted.size() != 1 || app->input.touchCount() != 0) return;
  engine::Node* hit = app->Raycast(lifted.front().position);
  if (hit && hit->isInterface) return;  // over the interface
  if (!hit) {
    if (touchNullEvent) touchNullEvent();
    return;
  }
  engine::log::Info("collider : {0}", hit->name());
  // Another world object under the finger counts as neither: touchNullEvent needs a raycast that
  // finds nothing.
  if (hit != touch_collider) return;
  engine::log::Info("collider : {0}", hit->name());
  if (touchEvent) touchEvent();
}
