#include "engine/sdl/RasterCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::sdl {
namespace {

// A picture asked for at a size close to one rasterised for it within this many frames is taken
// to be animating (a scale tween): such a size is rasterised only once it has been asked for in
// kStableFrames frames running, and is drawn scaled from a raster it has until then.
constexpr uint64_t kAnimationFrames = 30;
constexpr uint64_t kStableFrames = 3;

// The coarse sizes a picture is rasterised at while its size keeps changing.
int Bucket(int v) {
  v = std::max(1, v);
  int step = v <= 64 ? 16 : v <= 256 ? 32 : 64;
  return (v + step - 1) / step * step;
}

std::string Number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// The SVG source with its root element sized to w × h and stretched to it, so that the
// rasteriser fills exactly the box the picture is drawn in; with a part, only that part of the
// box (in its pixels) is rasterised.
std::string Sized(const std::string& svg, int w, int h, int px, int py, int pw, int ph) {
  size_t open = svg.find("<svg");
  size_t close = open == std::string::npos ? std::string::npos : svg.find('>', open);
  if (close == std::string::npos) return svg;
  std::string tag = svg.substr(open, close - open);
  auto attribute = [&tag](const char* name) -> std::string {
    std::string key = std::string(" ") + name + "=\"";
    size_t at = tag.find(key);
    if (at == std::string::npos) return {};
    size_t end = tag.find('"', at + key.size());
    if (end == std::string::npos) return {};
    std::string value = tag.substr(at + key.size(), end - at - key.size());
    tag.erase(at, end + 1 - at);
    return value;
  };
  std::string width = attribute("width"), height = attribute("height");
  attribute("preserveAspectRatio");
  std::string box = attribute("viewBox");
  double vx = 0, vy = 0, vw = std::atof(width.c_str()), vh = std::atof(height.c_str());
  if (!box.empty()) std::sscanf(box.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh);
  if (vw > 0 && vh > 0) {
    double sx = vw / w, sy = vh / h;
    box = Number(vx + px * sx) + " " + Number(vy + py * sy) + " " + Number(pw * sx) + " " + Number(ph * sy);
  }
  std::string added = " width=\"" + std::to_string(pw) + "\" height=\"" + std::to_string(ph) + "\" preserveAspectRatio=\"none\"";
  if (!box.empty()) added += " viewBox=\"" + box + "\"";
  return svg.substr(0, open) + tag + added + svg.substr(close);
}

}  // namespace

RasterCache::~RasterCache() {
  for (auto& [k, a] : assets_) {
    for (auto& r : a.rasters) SDL_DestroyTexture(r->texture);
  }
  for (auto& [k, t] : plates_) SDL_DestroyTexture(t->texture);
}

size_t RasterCache::size() const {
  size_t n = plates_.size();
  for (const auto& [k, a] : assets_) n += a.rasters.size();
  return n;
}

void RasterCache::Tally(long long& bytes, size_t& count) const {
  auto tally = [&](const Texture& t) {
    bytes += 4ll * t.w * t.h + static_cast<long long>(t.alpha.size());
    ++count;
  };
  for (auto& [k, a] : assets_) {
    for (auto& r : a.rasters) tally(*r);
  }
  for (auto& [k, t] : plates_) tally(*t);
}

void RasterCache::DropUnused(uint64_t frames) {
  for (auto& [k, a] : assets_) {
    std::erase_if(a.rasters, [&](const std::unique_ptr<Texture>& t) {
      if (!maker_.Unused(*t, frames)) return false;
      SDL_DestroyTexture(t->texture);
      return true;
    });
  }
  for (auto it = plates_.begin(); it != plates_.end();) {
    if (maker_.Unused(*it->second, frames)) {
      SDL_DestroyTexture(it->second->texture);
      it = plates_.erase(it);
    } else {
      ++it;
    }
  }
}

Texture* RasterCache::Rasterise(Asset& a, std::string_view asset, int w, int h, bool drawing, IRect part) {
  auto path = assets::Path(asset);
  SDL_Surface* surface = nullptr;
  if (asset.ends_with(".svg")) {
    if (!a.read) {
      a.read = true;
      auto bytes = ReadFile(path);
      if (bytes) a.bytes = std::move(*bytes);
    }
    if (!a.bytes.empty()) {
      IRect box = part.Empty() ? IRect{0, 0, w, h} : part;
      std::string sized = Sized(a.bytes, w, h, box.x, box.y, box.w, box.h);
      SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
      surface = IMG_LoadSizedSVG_RW(rw, box.w, box.h);
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(path.c_str());
  }
  if (!surface) {
    log::Warning("cannot load image {}: {}", path.string(), IMG_GetError());
    a.missing = true;
    return nullptr;
  }
  auto t = maker_.Adopt(surface, true);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  ++stats_.rasterised;
  stats_.rasterisedPixels += static_cast<long long>(t->w) * t->h;
  t->made = drawing ? maker_.frame() : 0;  // rasters made while a scene loads say nothing about animations
  // A PNG has one size; an SVG raster is filed under the size it was asked for.
  if (asset.ends_with(".svg")) {
    t->w = part.Empty() ? w : part.w;
    t->h = part.Empty() ? h : part.h;
    t->part = part;
    t->wholeW = w;
    t->wholeH = h;
  }
  a.rasters.push_back(std::move(t));
  return a.rasters.back().get();
}

Texture* RasterCache::Raster(std::string_view asset, int w, int h, bool now) {
  auto it = assets_.find(asset);
  if (it == assets_.end()) it = assets_.emplace(std::string(asset), Asset{}).first;
  Asset& a = it->second;
  if (a.missing) return nullptr;
  if (!asset.ends_with(".svg")) {
    if (a.rasters.empty()) return Rasterise(a, asset, w, h, !now, IRect{});
    a.rasters[0]->lastUsed = maker_.frame();
    return a.rasters[0].get();
  }
  for (auto& r : a.rasters) {
    if (r->part.Empty() && r->w == w && r->h == h) {
      r->lastUsed = maker_.frame();
      return r.get();
    }
  }
  // A new size is rasterised at once, unless the picture is in the middle of an animation: a
  // raster of nearly this size and the same shape was made for it a moment ago.
  bool animating = false;
  for (auto& r : a.rasters) {
    if (!r->part.Empty()) continue;
    bool recent = r->made != 0 && r->made != maker_.frame() && r->made + kAnimationFrames > maker_.frame();
    long long cross = static_cast<long long>(w) * r->h - static_cast<long long>(h) * r->w;
    bool sameShape = std::abs(cross) * 32 <= static_cast<long long>(w) * r->h;
    bool near = r->w * 4 >= w * 3 && r->w * 3 <= w * 4;
    animating |= recent && sameShape && near;
  }
  if (now || !animating) return Rasterise(a, asset, w, h, !now, IRect{});
  std::erase_if(a.wanted, [this](const Wanted& x) { return x.last + 2 < maker_.frame(); });
  auto want = std::find_if(a.wanted.begin(), a.wanted.end(), [&](const Wanted& x) { return x.w == w && x.h == h; });
  if (want == a.wanted.end()) {
    a.wanted.push_back({w, h, maker_.frame(), maker_.frame()});
    want = a.wanted.end() - 1;
  } else if (want->last + 1 < maker_.frame()) {
    want->first = want->last = maker_.frame();
  } else {
    want->last = maker_.frame();
  }
  if (want->last - want->first + 1 >= kStableFrames) {
    a.wanted.erase(want);
    return Rasterise(a, asset, w, h, true, IRect{});
  }
  // Still changing: the smallest raster that is at least as large and not much larger, else
  // one at a coarse step that serves the whole animation.
  Texture* best = nullptr;
  for (auto& r : a.rasters) {
    if (!r->part.Empty()) continue;
    long long cross = static_cast<long long>(w) * r->h - static_cast<long long>(h) * r->w;
    bool sameShape = std::abs(cross) * 16 <= static_cast<long long>(w) * r->h;
    if (sameShape && r->w >= w && r->h >= h && r->w * 2 <= w * 3 + 8 && r->h * 2 <= h * 3 + 8 && (!best || r->w * r->h < best->w * best->h)) best = r.get();
  }
  if (!best) {
    int bw = Bucket(w), bh = Bucket(h);
    for (auto& r : a.rasters) {
      if (r->part.Empty() && r->w == bw && r->h == bh) best = r.get();
    }
    if (!best) return Rasterise(a, asset, bw, bh, true, IRect{});
  }
  best->lastUsed = maker_.frame();
  return best;
}

Texture* RasterCache::Part(std::string_view asset, int w, int h, IRect part) {
  if (!asset.ends_with(".svg")) return nullptr;
  auto it = assets_.find(asset);
  if (it == assets_.end()) it = assets_.emplace(std::string(asset), Asset{}).first;
  Asset& a = it->second;
  if (a.missing) return nullptr;
  for (auto& r : a.rasters) {
    if (r->part.Empty() && r->w == w && r->h == h) return nullptr;  // the whole one is there: use it
    if (!r->part.Empty() && r->wholeW == w && r->wholeH == h && r->part == part) {
      r->lastUsed = maker_.frame();
      return r.get();
    }
  }
  // A part that keeps changing (a clipped picture that moves) is served by the whole picture.
  if (a.lastPartFrame != 0 && a.lastPartFrame + kAnimationFrames > maker_.frame() && !(a.lastPart == part)) return nullptr;
  a.lastPart = part;
  a.lastPartFrame = maker_.frame();
  return Rasterise(a, asset, w, h, true, part);
}

Texture* RasterCache::Plate(int w, int h, float radius) {
  int r4 = static_cast<int>(std::lround(radius * 4));
  uint64_t key = static_cast<uint64_t>(w) | static_cast<uint64_t>(h) << 20 | static_cast<uint64_t>(r4) << 40;
  if (auto it = plates_.find(key); it != plates_.end()) {
    it->second->lastUsed = maker_.frame();
    return it->second.get();
  }
  // The plate in white, drawn once as the triangle fan it always was; the copy tints it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
  if (!soft) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_NONE);
  constexpr int kSeg = 8;
  const SDL_Color white{255, 255, 255, 255};
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  radius = std::min({radius, fw * 0.5f, fh * 0.5f});
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.push_back({{fw * 0.5f, fh * 0.5f}, white, {0, 0}});
  const SDL_FPoint corners[4] = {{fw - radius, radius}, {fw - radius, fh - radius}, {radius, fh - radius}, {radius, radius}};
  for (int k = 0; k < 4; ++k) {
    float a0 = -90.f + 90.f * static_cast<float>(k);
    for (int s = 0; s <= kSeg; ++s) {
      float a = (a0 + 90.f * static_cast<float>(s) / kSeg) * 3.14159265f / 180.f;
      v.push_back({{corners[k].x + std::cos(a) * radius, corners[k].y + std::sin(a) * radius}, white, {0, 0}});
    }
  }
  int n = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i == n ? 1 : i + 1);
  }
  SDL_RenderGeometry(soft, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  SDL_RenderFlush(soft);
  SDL_DestroyRenderer(soft);
  auto t = maker_.Adopt(surface, true);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  ++stats_.rasterised;
  return (plates_[key] = std::move(t)).get();
}

}  // namespace engine::sdl
