#pragma once
// A parameter moving from one value to another after a note starts: exponentially (90 % of the
// way after `time` seconds, like a pitch drop or a filter closing) or linearly (all the way).
#include "DspMath.h"

namespace sfxgen {

struct Glide {
  double from = 0.0;
  double to = 0.0;
  double time = 0.0;
  bool linear = false;

  static Glide Constant(double value) { return Glide{value, value, 0.0, false}; }

  double At(double seconds) const {
    if (time <= 0.0 || from == to) return to;
    if (linear) return seconds >= time ? to : from + (to - from) * (seconds / time);
    // 10^(-t/time): a tenth of the way remains after `time`.
    return to + (from - to) * Exp(-seconds / time * 2.30258509299404568402);
  }
};

}  // namespace sfxgen
