#pragma once
// One draw the SDL renderer recorded for the frame: a texture copy or a plain rectangle, in
// output pixels, with the bounds of every pixel it can touch. Two frames are compared command
// by command, first by hash, then in full.
#include "engine/sdl/SdlTexture.h"

#include <SDL.h>

#include <cstdint>

namespace engine::sdl {

struct DrawCommand {
  const Texture* texture = nullptr;  // null: a plain rectangle in `mod`
  uint64_t textureId = 0;
  SDL_Rect src{};
  SDL_FRect dst{};
  bool exact = false;  // an unscaled copy onto whole pixels
  SDL_Color mod{};
  double rotation = 0;
  int flip = 0;
  bool clipped = false;
  SDL_Rect clip{};
  IRect bounds;  // every output pixel it can touch
  bool hidden = false;
  uint64_t hash = 0;

  // Whether it draws what `o` draws (`hidden`, `bounds` and `hash` aside).
  bool SameAs(const DrawCommand& o) const;
  // A hash of what SameAs compares.
  uint64_t ContentHash() const;
};

inline uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace engine::sdl
