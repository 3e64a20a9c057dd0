#pragma once
// The surface above the field's column (sky and grass): it rises with the column until it has
// left the field, then stays away for the rest of the run.
#include "engine/scene/Node.h"

class BackgroundScrollSky : public engine::Node {
 public:
  BackgroundScrollSky();

  engine::Node* _transform = this;
  float speed = 0;
  // The local height (canvas y, upward negative) at which it stops.
  float height = 0;
  bool nowMove = false;
  bool canMove = true;

  void Rise(float pixels);
};
