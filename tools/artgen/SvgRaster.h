#pragma once
// Rasterises SVG text the way the game does: through SDL2_image's sized SVG loader.
#include <memory>
#include <string>

struct SDL_Surface;

namespace artgen {

class SvgRaster {
public:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

    // An RGBA32 surface of width × height, or null when SDL2_image rejects the text.
    static Surface Render(const std::string& svg, int width, int height);
    // Mean absolute difference of premultiplied RGB and alpha, 0..255, over the pixels that
    // either surface covers (so a small drawing on a large clear square still scores fairly).
    // The surfaces must have the same size.
    static double Difference(const SDL_Surface& a, const SDL_Surface& b);
};

}  // namespace artgen
