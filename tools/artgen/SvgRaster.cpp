/*
 * Turns SVG text into pixels with SDL2_image and scores how far two such images differ. Render
 * returns an owning pointer whose deleter frees the surface, and Difference reads pixels in the
 * four-byte RGBA layout that Render converts to.
 */
#include "tools/artgen/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace artgen {

void SvgRaster::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SvgRaster::Surface SvgRaster::Render(const std::string& svg, int width, int height) {
    // The stream reads the string's own memory without copying it, so the text must stay alive
    // until the load is done. The sized loader leaves the stream open, hence the separate close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // Normalise the byte order so pixel reads below can assume RGBA.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // A failed conversion gives a null pointer here, so callers see the same empty result as for a
    // failed load.
    return Surface(rgba);
}

namespace {

// Steps by pitch rather than width times four, because SDL may pad the end of a row.
const Uint8* Row(const SDL_Surface& s, int y) { return static_cast<const Uint8*>(s.pixels) + y * s.pitch; }

}  // namespace

double SvgRaster::Difference(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return 0.0;
    long sum = 0, covered = 0;
    for (int y = 0; y < a.h; ++y) {
        const Uint8* ra = Row(a, y);
        const Uint8* rb = Row(b, y);
        for (int x = 0; x < a.w; ++x) {
            const Uint8* pa = ra + x * 4;
            const Uint8* pb = rb + x * 4;
            if (pa[3] == 0 && pb[3] == 0) continue;
            ++covered;
            // Colour is weighted by alpha, so the hidden colour of a clear pixel counts for
            // nothing. White at alpha 128 against a clear pixel adds 128 in each of four channels,
            // which averages to 128.
            for (int c = 0; c < 3; ++c) sum += std::abs(pa[c] * pa[3] / 255 - pb[c] * pb[3] / 255);
            sum += std::abs(pa[3] - pb[3]);
        }
    }
    return covered ? static_cast<double>(sum) / (4.0 * covered) : 0.0;
}

}  // namespace artgen
