#pragma once
// The drill images of all levels. Six families of ten levels each have their own body and bit
// (hand drill, power drill, industrial rig, laser borer, crystal drill, cosmic drill); within a
// family the hue steps through a fixed ladder and the detail grows with the level, so both
// the tens and the units of a level can be read at a glance.
#include "tools/artgen/Svg.h"

namespace artgen {

class DrillArt {
public:
    static constexpr int kLevels = 60;
    static constexpr int kFamilySize = 10;
    // 256 × 256, transparent, bit pointing down, bottom-right corner left for the level badge.
    static Svg Make(int level);
};

}  // namespace artgen
