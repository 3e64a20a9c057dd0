/*
 * Gets drawn pixels out of SDL as ARGB8888, into a PNG or a caller's vector. Failure is reported
 * only through the returned bool.
 */
#include "engine/sdl/Screenshot.h"

#include <SDL_image.h>

namespace engine::sdl {

bool WriteScreenshot(SDL_Renderer* renderer, SDL_Surface* surface, const std::filesystem::path& file) {
  if (surface) return IMG_SavePNG(surface, file.c_str()) == 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  // A failed read skips the save, and the surface is freed either way.
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, file.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

bool ReadOutputPixels(SDL_Renderer* renderer, int w, int h, std::vector<uint32_t>& argb) {
  argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // Rows are packed without padding, hence a pitch of w * 4 bytes.
  return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
}

}  // namespace engine::sdl
