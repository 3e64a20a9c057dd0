#pragma once
// Easing curves: pure functions from progress 0…1 to eased progress (which may overshoot for
// back and elastic). The curves are tweeny's; the names are the ones game code uses.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Exactly 0 at progress 0 and exactly 1 at progress 1, for every curve.
float Evaluate(Ease ease, float progress);
std::string_view Name(Ease ease);

}  // namespace engine
