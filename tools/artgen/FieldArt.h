#pragma once
// Art of the digging field: the sky, the surface with grass, four earth strata that stack in
// a repeating column without seams, the deeper strata of later stages, the loading screen's
// sky and the UFO that crosses the field.
#include "tools/artgen/Color.h"
#include "tools/artgen/Svg.h"

namespace artgen {

class FieldArt {
public:
    static constexpr int kWidth = 720;
    static constexpr int kLayerHeight = 400;
    static constexpr int kEarthLayers = 4;
    // The strata below the surface, one layer of the field's scrolling column each; the game
    // shows them by the depth of the stage (game/drills/FieldStrata).
    static constexpr int kStrata = 12;
    static constexpr int kStratumHeight = kLayerHeight;

    static Svg Sky();
    // 720 × 1280: the loading screen's sky, at the canvas's own shape.
    static Svg TallSky();
    static Svg GroundTop();
    // layer 1..4. Layer n's bottom edge has the colour of layer n+1's top edge, and layer 4's
    // bottom matches layer 1's top, so the column repeats; the ground's bottom matches layer 1.
    static Svg Earth(int layer);
    static Svg Ufo();
    // Stratum 1 … kStrata: a seamless layer of its soil, darker, stonier and stranger the
    // deeper it lies.
    static Svg Stratum(int stratum);
    static Color StratumColor(int stratum);
    // The colour every earth layer n starts with at its top edge (n = 1..4; 5 wraps to 1).
    static Color SeamColor(int layer);
};

}  // namespace artgen
