#pragma once
// Drawing helpers shared by the art generators: shaded metal, glows, sparkles, rivets, gems
// and polygon clipping (the rasteriser has no clip paths, so stripes are cut to size here).
#include <vector>

#include "tools/artgen/Color.h"
#include "tools/artgen/Svg.h"

namespace artgen {

class Shapes {
public:
    // Horizontal cylinder shading: dark rim, bright band left of centre, dark right rim.
    static std::string Cylinder(Svg& svg, const Color& base);
    // Vertical shading for flat-topped panels: light top, base, darker bottom.
    static std::string Panel(Svg& svg, const Color& base);

    // Cuts a convex polygon to the box [x0, x1] × [y0, y1].
    static std::vector<Pt> ClipToBox(const std::vector<Pt>& poly, double x0, double y0, double x1, double y1);
    // Diagonal bands of colour inside a box (hazard stripes, candy stripes).
    static void DiagonalStripes(Svg& svg, double x, double y, double w, double h, double pitch, double slant,
                                const Color& c, double opacity = 1.0);

    static void Sparkle(Svg& svg, double cx, double cy, double r, const Color& glow);
    static void Light(Svg& svg, double cx, double cy, double r, const Color& c);
    static void Rivet(Svg& svg, double cx, double cy, double r, const Color& metal, const Color& line);
    static void Gem(Svg& svg, double cx, double cy, double r, const Color& c, const Color& line);
    // A soft round glow made of a radial gradient that fades to nothing.
    static void Halo(Svg& svg, double cx, double cy, double r, const Color& c, double opacity);
    // A star with the given number of points.
    static std::vector<Pt> Star(double cx, double cy, double outer, double inner, int points, double rotation = -90);
};

}  // namespace artgen
