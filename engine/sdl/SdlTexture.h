#pragma once
// The textures the SDL renderer makes (rasters of pictures, texts, plates) and the maker that
// turns surfaces into them. A texture's pixels never change, so the id the maker gives it stands
// for its content in frame comparisons; a picture's coverage tells whether it hides what lies
// under it. The maker also counts the renderer's frames, which date every texture's last use.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

// Whole output pixels.
struct IRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const IRect&) const = default;
};

struct Texture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  uint64_t id = 0;
  uint64_t lastUsed = 0;
  uint64_t made = 0;           // the frame that drew it first (0: made ahead of drawing)
  IRect part;                  // a raster of only this part of a picture (empty: all of it)
  int wholeW = 0, wholeH = 0;  // the size of that picture
  IRect core;                  // the largest rectangle it covers entirely
  std::vector<uint8_t> alpha;  // each pixel's coverage (small pictures only)
};

// What the last frame did, for tests and benchmarks.
struct FrameStats {
  int commands = 0;    // pictures, texts and fills recorded
  int hidden = 0;      // of them, covered entirely by a later one
  int drawn = 0;       // draw calls made (a command drawn into two dirty rectangles counts twice)
  int rasterised = 0;  // pictures and plates rasterised in this frame
  long long rasterisedPixels = 0;
  int scaled = 0;      // copies that are not 1:1 (scaled, turned or mirrored)
  bool full = false;   // the whole output was drawn
  long long area = 0;  // output pixels drawn again
};

class TextureMaker {
 public:
  explicit TextureMaker(SDL_Renderer* renderer) : renderer_(renderer) {}

  SDL_Renderer* renderer() const { return renderer_; }
  // The frame being drawn: 1 in the first, 0 before it.
  uint64_t frame() const { return frame_; }
  void NextFrame() { ++frame_; }
  // Whether a texture has gone unused for more than this many frames.
  bool Unused(const Texture& t, uint64_t frames) const { return frame_ - t.lastUsed > frames; }

  // A texture of the surface's pixels (the surface stays the caller's), used in this frame.
  // With `analyse`, its coverage is read too: the largest rectangle it covers entirely, and
  // for small pictures each pixel's alpha.
  std::unique_ptr<Texture> Adopt(SDL_Surface* surface, bool analyse);

 private:
  SDL_Renderer* renderer_;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
};

}  // namespace engine::sdl
