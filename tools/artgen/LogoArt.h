#pragma once
// The title "Drillstone" drawn with shapes (the rasteriser has no text): thick rounded
// strokes in layers — shadow, dark outline, gold body, highlight — with a gem for the i's dot.
#include "tools/artgen/Svg.h"

namespace artgen {

class LogoArt {
public:
    static Svg Make();
};

}  // namespace artgen
