#pragma once
// The drop area over the digging field: a drill dropped here starts working.
#include "engine/scene/Node.h"

class FieldDropObject : public engine::Node {
 public:
  explicit FieldDropObject(engine::Vec2 size);
  bool OnDrop(engine::PointerEvent& e) override;
};
