#pragma once
// Reading back what the SDL renderer drew: the output as a PNG file, or its pixels for tests.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::sdl {

// The output as a PNG: an off-screen `surface` as it is, else the renderer's output read back.
bool WriteScreenshot(SDL_Renderer* renderer, SDL_Surface* surface, const std::filesystem::path& file);
// The w × h output's pixels (0xAARRGGBB, row by row).
bool ReadOutputPixels(SDL_Renderer* renderer, int w, int h, std::vector<uint32_t>& argb);

}  // namespace engine::sdl
