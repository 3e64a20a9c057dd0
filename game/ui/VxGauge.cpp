/*
 * A new fill is clamped, then passed to the colour ramp if enabled, to the image and to the
 * sprite.
 */
#include "ui/VxGauge.h"

#include "engine/scene/Widgets.h"

#include <cmath>

void VxGauge::setFillAmount(float value) {
  _fillAmount = engine::Clamp01(value);
  if (UseChangeColor) changeGageColor(_fillAmount);
  if (GaugeImage) GaugeImage->fillAmount = _fillAmount;
  if (spriteRenderer) {
    if (!leftKnown_) {
      // Measured once, before the first stretch: centre 100, width 80 and scale 1 give 60.
      left_ = spriteRenderer->localPosition.x - spriteRenderer->size.x * spriteRenderer->localScale.x * 0.5f;
      leftKnown_ = true;
    }
    spriteGauge.x = _fillAmount;
    spriteRenderer->localScale = {spriteGauge.x, spriteGauge.y};
    // At fill 0.5 that edge puts the centre at 60 + 80 × 0.5 × 0.5 = 80.
    spriteRenderer->localPosition.x = left_ + spriteRenderer->size.x * spriteGauge.x * 0.5f;
  }
}

engine::Color VxGauge::RampColor(float f) const {
  if (colors.empty()) return engine::Color::White();
  int n = static_cast<int>(colors.size());
  float x = static_cast<float>(n - 1) * engine::Clamp01(f);
  int i = static_cast<int>(std::floor(x));
  // Three colours at fill 0.75 give x = 1.5, halfway from the second to the third.
  if (i + 1 < n) return engine::Lerp(colors[i], colors[i + 1], x - static_cast<float>(i));
  return colors[n - 1];
}

void VxGauge::changeGageColor(float val) {
  engine::Color c = RampColor(val);
  // Red, green and blue follow the ramp; each target keeps its own alpha.
  if (spriteRenderer) spriteRenderer->color = {c.r, c.g, c.b, spriteRenderer->color.a};
  if (GaugeImage) GaugeImage->color = {c.r, c.g, c.b, GaugeImage->color.a};
}
