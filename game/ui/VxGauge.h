#pragma once
// A fill gauge: a sprite stretched from its left edge by the fill, an image whose fill amount
// follows it, and optionally a colour ramp (red, yellow, green by default).
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Image;
}

class VxGauge {
 public:
  bool UseChangeColor = false;
  std::vector<engine::Color> colors{engine::Color(1, 0, 0), engine::Color(1, 0.92f, 0.016f), engine::Color(0, 1, 0)};
  engine::Image* spriteRenderer = nullptr;
  engine::Image* GaugeImage = nullptr;
  engine::Vec2 spriteGauge{1, 1};

  float fillAmount() const { return _fillAmount; }
  void setFillAmount(float value);
  void SetValue(float currentVal, float max) { setFillAmount(max != 0 ? currentVal / max : 0); }
  void changeGageColor(float val);
  // The colour of the ramp at a fill: a linear blend of the two neighbouring colours.
  engine::Color RampColor(float fill) const;

 private:
  float _fillAmount = 0;
  bool leftKnown_ = false;
  float left_ = 0;  // the sprite's left edge, which stays put while it stretches
};
