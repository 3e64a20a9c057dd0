#include "engine/sdl/SdlTexture.h"

namespace engine::sdl {
namespace {

// Pictures up to this many pixels keep their coverage, to tell whether one hides another.
constexpr int kMaskPixels = 200 * 200;

}  // namespace

std::unique_ptr<Texture> TextureMaker::Adopt(SDL_Surface* surface, bool analyse) {
  auto t = std::make_unique<Texture>();
  t->w = surface->w;
  t->h = surface->h;
  t->id = nextId_++;
  t->lastUsed = frame_;
  // Every texture is made from ARGB8888, which a software renderer copies as it is. The SVG
  // rasteriser's byte order is swapped in place, in the same pass as the coverage is read.
  SDL_Surface* argb = surface;
  bool swap = surface->format->format == SDL_PIXELFORMAT_ABGR8888;
  if (swap) {
    argb = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
  } else if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  if (!argb) return nullptr;
  if (swap || analyse) {
    SDL_LockSurface(argb);
    const int w = argb->w, h = argb->h;
    bool keep = analyse && w * h <= kMaskPixels;
    if (keep) t->alpha.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The largest rectangle of fully covered 4 × 4 blocks: a histogram of covered runs per
    // column of blocks, and for each row of blocks the largest rectangle under it.
    constexpr int kBlock = 4;
    const int bw = w / kBlock;
    std::vector<uint8_t> solid(static_cast<size_t>(bw), 1);
    std::vector<int> run(static_cast<size_t>(bw) + 1, 0), stack;
    stack.reserve(static_cast<size_t>(bw) + 1);
    long long best = 0;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
      if (swap) {
        for (int x = 0; x < w; ++x) {
          Uint32 p = row[x];
          row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
      }
      if (!analyse) continue;
      if (keep) {
        uint8_t* a = t->alpha.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) a[x] = static_cast<uint8_t>(row[x] >> 24);
      }
      for (int b = 0; b < bw; ++b) {
        Uint32 all = 0xff000000u;
        for (int k = 0; k < kBlock; ++k) all &= row[b * kBlock + k];
        solid[static_cast<size_t>(b)] &= (all & 0xff000000u) == 0xff000000u;
      }
      if (y % kBlock != kBlock - 1) continue;
      const int by = y / kBlock;
      for (int b = 0; b < bw; ++b) {
        run[static_cast<size_t>(b)] = solid[static_cast<size_t>(b)] ? run[static_cast<size_t>(b)] + 1 : 0;
        solid[static_cast<size_t>(b)] = 1;
      }
      stack.clear();
      for (int b = 0; b <= bw; ++b) {
        int height = run[static_cast<size_t>(b)];  // run[bw] stays 0 and empties the stack
        while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
          int top = run[static_cast<size_t>(stack.back())];
          stack.pop_back();
          int left = stack.empty() ? 0 : stack.back() + 1;
          long long area = static_cast<long long>(top) * (b - left);
          if (area > best) {
            best = area;
            t->core = {left * kBlock, (by - top + 1) * kBlock, (b - left) * kBlock, top * kBlock};
          }
        }
        stack.push_back(b);
      }
    }
    SDL_UnlockSurface(argb);
  }
  t->texture = SDL_CreateTextureFromSurface(renderer_, argb);
  if (argb != surface) SDL_FreeSurface(argb);
  if (!t->texture) return nullptr;
  SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t->texture, SDL_ScaleModeLinear);
  return t;
}

}  // namespace engine::sdl
