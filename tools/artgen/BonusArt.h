#pragma once
// Art of the timed bonuses: the double-speed and five-fold marks, the UFO's trail, the gold
// shimmer over the field while five-fold earnings run, and the heap of gold of the gold box.
#include "tools/artgen/Svg.h"

namespace artgen {

class BonusArt {
public:
    // A badge reading "×2" (orange, double speed) or "×5" (gold, five-fold earnings), 96 × 96.
    static Svg Mark(int factor);
    // Light streaming behind the UFO as it flies to the right, 160 × 64.
    static Svg UfoTrail();
    // Golden light with coins and sparkles along the edges of the digging field while five-fold
    // earnings run: a band for the top or bottom edge (720 × 90) and a strip for the left or
    // right side (90 × 320), each lit from its edge. The field's middle stays clear. One file per
    // edge: the renderer's path for a flipped picture is far slower than a plain copy.
    static Svg GoldRushBand(bool top);
    static Svg GoldRushSide(bool left);
    // A heap of coins with a few gems and sparkles, 256 × 192.
    static Svg GoldPile();
};

}  // namespace artgen
