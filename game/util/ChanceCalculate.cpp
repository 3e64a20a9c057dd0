#include "util/ChanceCalculate.h"

#include "engine/core/Random.h"

bool ChanceCalculate::Chance(float percent) {
  // Single precision, truncated toward zero, exactly as the odds are documented.
  float scaled = percent * 1000.0f;
  if (!(scaled > 0.0f)) return false;          // negative, zero or not a number
  if (scaled >= 2147483520.0f) return true;    // beyond any draw (and beyond an int)
  float t = static_cast<float>(static_cast<int>(scaled));
  int r = engine::Random::Range(0, 100001);
  return static_cast<float>(r) < t;
}
