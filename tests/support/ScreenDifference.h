#pragma once
// How far two screenshots are apart, and how far they may be: the screenshot test's measure,
// shared with the browser test, which holds the page's picture against the desktop's.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace testing_support {

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
};

inline bool LoadPixels(const std::filesystem::path& file, Pixels& out) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.argb.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    std::copy(row, row + s->w, out.argb.begin() + static_cast<long>(y) * s->w);
  }
  SDL_FreeSurface(s);
  return true;
}

// The mean difference of a colour channel (0 … 255) over the whole picture, and over the worst
// 32 × 32 tile. Pictures rasterised at their drawn size rather than scaled from a larger raster
// differ along their edges (tiles up to about 15 apart); a picture left out, moved or coloured
// differently puts some tile much further apart.
struct Difference {
  double mean = 0;
  double worstTile = 0;
  int worstX = 0, worstY = 0;  // the worst tile's corner
  static constexpr double kMeanTolerance = 2.0;
  static constexpr double kTileTolerance = 24.0;
  bool Within() const { return mean <= kMeanTolerance && worstTile <= kTileTolerance; }
};

// Both pictures must have the same size.
inline Difference Compare(const Pixels& a, const Pixels& b) {
  constexpr int kTile = 32;
  Difference d;
  long long total = 0;
  for (int ty = 0; ty < a.h; ty += kTile) {
    for (int tx = 0; tx < a.w; tx += kTile) {
      long long sum = 0, n = 0;
      for (int y = ty; y < std::min(ty + kTile, a.h); ++y) {
        for (int x = tx; x < std::min(tx + kTile, a.w); ++x, ++n) {
          uint32_t p = a.argb[static_cast<size_t>(y) * a.w + x], q = b.argb[static_cast<size_t>(y) * b.w + x];
          for (int shift = 0; shift < 24; shift += 8) sum += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255));
        }
      }
      total += sum;
      const double tile = static_cast<double>(sum) / (3.0 * static_cast<double>(n));
      if (tile > d.worstTile) {
        d.worstTile = tile;
        d.worstX = tx;
        d.worstY = ty;
      }
    }
  }
  d.mean = static_cast<double>(total) / (3.0 * static_cast<double>(a.argb.size()));
  return d;
}

}  // namespace testing_support
