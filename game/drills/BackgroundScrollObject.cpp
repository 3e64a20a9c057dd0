#include "drills/BackgroundScrollObject.h"

BackgroundScrollObject::BackgroundScrollObject(int layer, engine::Vec2 size) : engine::Image("layer" + std::to_string(layer), "", size) {
  raycastTarget = false;
  height = size.y / 2;
}

void BackgroundScrollObject::Rise(float pixels) {
  localPosition.y -= pixels;
  // Four full heights down: behind the last layer, whatever the column has risen.
  while (top - localPosition.y >= resetVal) localPosition.y += height * spriteCount * 2;
}
