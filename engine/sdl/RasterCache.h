#pragma once
// The SDL renderer's pictures and plates as textures, kept per size. Pictures are rasterised
// at the exact pixel size they are drawn (an SVG's root is sized and stretched to the box), so
// that a copy is 1:1; while a picture's size keeps changing (a scale tween) it is served from
// the nearest raster instead, and rasterised once its size has held. A picture mostly clipped
// away can be rasterised in part. Rounded plates are drawn once in white and tinted on copy.
#include "engine/sdl/SdlTexture.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

class RasterCache {
 public:
  // Counts what it rasterises into `stats` (the renderer's tally of the frame).
  RasterCache(TextureMaker& maker, FrameStats& stats) : maker_(maker), stats_(stats) {}
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // The picture at w × h output pixels, or a raster near that size while its size keeps
  // changing. `now`: rasterise this size at once (preloading, not drawing). Null when the
  // picture cannot be loaded (it says so once).
  Texture* Raster(std::string_view asset, int w, int h, bool now);
  // Only `part` of the SVG picture drawn at w × h; null when the whole raster is there to use
  // or the part keeps changing.
  Texture* Part(std::string_view asset, int w, int h, IRect part);
  // A white rounded rectangle of w × h with corners of `radius`.
  Texture* Plate(int w, int h, float radius);

  size_t size() const;
  // Adds the textures' bytes and number.
  void Tally(long long& bytes, size_t& count) const;
  // Drops the textures unused for more than `frames` frames.
  void DropUnused(uint64_t frames);

 private:
  struct Wanted {
    int w, h;
    uint64_t first, last;  // frames in which this size was asked for, without a break
  };
  struct Asset {
    std::vector<std::unique_ptr<Texture>> rasters;
    IRect lastPart;  // the part last rasterised alone, and when
    uint64_t lastPartFrame = 0;
    std::vector<Wanted> wanted;
    std::string bytes;  // the SVG source, read once
    bool read = false;
    bool missing = false;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Texture* Rasterise(Asset& a, std::string_view asset, int w, int h, bool drawing, IRect part);

  TextureMaker& maker_;
  FrameStats& stats_;
  std::unordered_map<std::string, Asset, StringHash, std::equal_to<>> assets_;
  std::unordered_map<uint64_t, std::unique_ptr<Texture>> plates_;
};

}  // namespace engine::sdl
