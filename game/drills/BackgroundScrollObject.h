#pragma once
// One layer of the field's scrolling column: while the field moves it rises, and once it has
// risen wholly above the field it goes back to the bottom of the column.
#include "engine/scene/Widgets.h"

class BackgroundScrollObject : public engine::Image {
 public:
  static constexpr int spriteCount = 4;

  BackgroundScrollObject(int layer, engine::Vec2 size);

  engine::Image* BackImage = this;
  engine::Node* _transform = this;
  float height = 0;    // half the image height
  float speed = 0;     // field units a second
  bool nowMove = false;
  // How far above the column's top a layer rises before it goes to the bottom.
  float resetVal = 0;
  float top = 0;  // the column's top, where the first layer starts

  // Rises by `pixels`, and goes to the bottom of the column once past resetVal.
  void Rise(float pixels);
};
