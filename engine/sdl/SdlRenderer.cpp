/*
 * Records the drawing calls between Begin and End as commands in output pixels, then draws them
 * all in End. There, commands covered by later opaque ones are hidden, the rest are compared with
 * the previous frame's, and where the target keeps its pixels only the changed areas are
 * repainted. The pictures come from caches of rasterised images, texts and rounded plates, made on
 * demand for the size drawn. Commands point into these caches, and the last frame's commands are
 * kept for comparing, so a texture may go only when neither list to be drawn uses it.
 */
#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// A picture asked for at a size close to one rasterised for it within this many frames is taken
// to be animating (a scale tween): such a size is rasterised only once it has been asked for in
// kStableFrames frames running, and is drawn scaled from a raster it has until then.
constexpr uint64_t kAnimationFrames = 30;
// A size asked for in frames 10, 11 and 12 is rasterised in frame 12.
constexpr uint64_t kStableFrames = 3;
// Pictures up to this many pixels keep their coverage, to tell whether one hides another.
constexpr int kMaskPixels = 200 * 200;
// Textures not drawn for this many frames may go once the caches are over their limits.
constexpr uint64_t kUnusedFrames = 120;
// Passing either limit starts a trim, but it removes only textures unused for long, so the caches
// can stay above it. The byte limit is 48 MiB, counted as four bytes a pixel plus the coverage
// kept.
constexpr size_t kTextureLimit = 640;
constexpr long long kBytesLimit = 48ll << 20;
// Dirty rectangles closer than this are drawn as one.
constexpr int kMergeGap = 8;
// With more areas than this, one rectangle around them all is redrawn instead.
constexpr size_t kMaxAreas = 16;

SDL_Color ToSdl(Color c) {
  auto u = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Whole output pixels of a length, as SDL's software renderer takes them (truncated), with a
// little room for the float noise of a product such as 124 × 1.0.
int Pixels(float v) { return static_cast<int>(v + 1e-3f); }
// Differs from Pixels below zero, where positions left of or above the output lie: -0.4 gives -1
// here, while truncation would give 0.
int Floor(float v) { return static_cast<int>(std::floor(v + 1e-3f)); }

// The coarse sizes a picture is rasterised at while its size keeps changing.
int Bucket(int v) {
  v = std::max(1, v);
  // Rounds up, so the raster is no smaller than asked: 50 gives 64, 100 gives 128 and 300 gives
  // 320.
  int step = v <= 64 ? 16 : v <= 256 ? 32 : 64;
  return (v + step - 1) / step * step;
}

// Folds a value into a running hash. The old hash is shifted in, so the order of the values
// counts.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Hashes the exact bits; a cast to an integer would make positions 10.2 and 10.7 look alike.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// to_chars writes the shortest text that reads back as the same number, with a dot whatever the
// locale, as SVG needs.
std::string Number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// The SVG source with its root element sized to w × h and stretched to it, so that the
// rasteriser fills exactly the box the picture is drawn in; with a part, only that part of the
// box (in its pixels) is rasterised.
std::string Sized(const std::string& svg, int w, int h, int px, int py, int pw, int ph) {
  // Works on the text of the root tag alone, from "<svg" to the next '>'. A source without one
  // comes back unchanged.
  size_t open = svg.find("<svg");
  size_t close = open == std::string::npos ? std::string::npos : svg.find('>', open);
  if (close == std::string::npos) return svg;
  std::string tag = svg.substr(open, close - open);
  // Returns an attribute's value and cuts it out of the tag, since XML does not allow the one
  // added below to appear twice. The leading space in the key keeps "width" from matching inside
  // "stroke-width". An absent attribute gives an empty string.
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
  // Without a viewBox, the picture's own width and height serve as one from the origin; atof reads
  // "100px" as 100.
  double vx = 0, vy = 0, vw = std::atof(width.c_str()), vh = std::atof(height.c_str());
  if (!box.empty()) std::sscanf(box.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh);
  if (vw > 0 && vh > 0) {
    // Source units per output pixel. A viewBox of 0 0 100 50 drawn at 200 × 100 gives 0.5 both
    // ways, so a part at 50,0 of 100 × 100 pixels becomes the viewBox 25 0 50 50.
    double sx = vw / w, sy = vh / h;
    box = Number(vx + px * sx) + " " + Number(vy + py * sy) + " " + Number(pw * sx) + " " + Number(ph * sy);
  }
  std::string added = " width=\"" + std::to_string(pw) + "\" height=\"" + std::to_string(ph) + "\" preserveAspectRatio=\"none\"";
  if (!box.empty()) added += " viewBox=\"" + box + "\"";
  return svg.substr(0, open) + tag + added + svg.substr(close);
}

}  // namespace

// Compares what decides the pixels of a command. Textures are compared by id, since a freed
// texture's address may be used again for another. The clip rectangle counts only while clipping
// is on.
bool SdlRenderer::Command::SameAs(const Command& o) const {
  return textureId == o.textureId && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && dst.x == o.dst.x &&
         dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h && mod.r == o.mod.r && mod.g == o.mod.g && mod.b == o.mod.b &&
         mod.a == o.mod.a && rotation == o.rotation && flip == o.flip && clipped == o.clipped &&
         (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h));
}

size_t SdlRenderer::PairHash::operator()(const PairKey& k) const {
  return static_cast<size_t>(Mix(Mix(Mix(k.under, k.over), static_cast<uint64_t>(k.dx)), static_cast<uint64_t>(k.dy)));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Vec2 canvas) : renderer_(renderer), canvas_(canvas) {
  if (!TTF_WasInit() && TTF_Init() != 0) log::Error("SDL_ttf: {}", TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // A software renderer draws into memory that keeps its pixels; a GPU's back buffer does not.
  SDL_RendererInfo info{};
  retained_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  Layout();
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(Vec2 canvas) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(canvas.x), static_cast<int>(canvas.y), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log::Error("cannot make an off-screen surface: {}", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    log::Error("cannot make a software renderer: {}", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto out = std::make_unique<SdlRenderer>(r, canvas);
  out->surface_ = surface;
  out->ownsRenderer_ = true;
  out->eagerPreload_ = false;
  out->retained_ = true;
  // The constructor laid out before surface_ was set; this takes the size from the surface itself.
  out->Layout();
  return out;
}

// The order matters: destroying a renderer frees its textures too, so they go first, and a
// software renderer draws into the surface, so that goes last. A renderer handed in from outside
// is left to its owner.
SdlRenderer::~SdlRenderer() {
  auto destroy = [](auto& cache) {
    for (auto& [k, t] : cache) SDL_DestroyTexture(t->texture);
  };
  for (auto& [k, a] : assets_) {
    for (auto& r : a.rasters) SDL_DestroyTexture(r->texture);
  }
  destroy(texts_);
  destroy(plates_);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::Layout() {
  int w = 0, h = 0;
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = static_cast<int>(canvas_.x);
    h = static_cast<int>(canvas_.y);
  }
  // The last frame's commands describe pixels of another size, so the next frame has to be drawn
  // in full.
  if (w != outW_ || h != outH_) valid_ = false;
  outW_ = w;
  outH_ = h;
  // Fitted and centred, as SDL's logical size would: bars fill the rest.
  scale_ = std::min(static_cast<float>(w) / canvas_.x, static_cast<float>(h) / canvas_.y);
  // A 1000 × 500 canvas on a 1200 × 900 output gets scale 1.2 and offset 0, 150. The floor keeps
  // the offset on whole pixels.
  offset_ = {std::floor((static_cast<float>(w) - canvas_.x * scale_) * 0.5f), std::floor((static_cast<float>(h) - canvas_.y * scale_) * 0.5f)};
}

float SdlRenderer::OutputScale() const { return scale_; }

// The reverse of the layout. A point in a bar falls outside the canvas: in the case of 1200 × 900
// above, y 75 gives -62.5.
Vec2 SdlRenderer::OutputToCanvas(Vec2 p) const { return {(p.x - offset_.x) / scale_, (p.y - offset_.y) / scale_}; }

size_t SdlRenderer::cachedTextures() const {
  size_t n = texts_.size() + plates_.size();
  for (const auto& [k, a] : assets_) n += a.rasters.size();
  return n;
}

// Starts a recording. The frame number moves first, because texture ages and the animation test
// count in it, and the layout is worked out again in case the output was resized. previous_ is
// left alone: Changed compares against it.
void SdlRenderer::Begin(Color clear) {
  ++frame_;
  Layout();
  clear_ = clear;
  commands_.clear();
  clipped_ = false;
  stats_ = {};
}

// Applies to the commands recorded from now on, and replaces the clip before it rather than
// narrowing it. Null lifts the clip.
void SdlRenderer::SetClip(const Rect* clip) {
  if (!clip) {
    clipped_ = false;
    return;
  }
  clipped_ = true;
  clip_ = {static_cast<int>(std::floor(clip->x * scale_ + offset_.x)), static_cast<int>(std::floor(clip->y * scale_ + offset_.y)),
           static_cast<int>(std::ceil(clip->w * scale_)), static_cast<int>(std::ceil(clip->h * scale_))};
  // An empty clip stays in force as an empty rectangle, so Push drops whatever is drawn under it.
  if (clip_.w <= 0 || clip_.h <= 0) clip_ = {0, 0, 0, 0};
}

// ---- textures

std::unique_ptr<SdlRenderer::Texture> SdlRenderer::Adopt(SDL_Surface* surface, bool analyse) {
  // Makes a texture from a surface that the caller still owns and frees. With `analyse`, it also
  // finds the opaque core and, for small pictures, keeps the alpha of each pixel; Covers uses
  // both. The surface's own pixels may be rewritten on the way.
  auto t = std::make_unique<Texture>();
  t->w = surface->w;
  t->h = surface->h;
  // Ids count up and are not handed out again, so commands of the last frame and kept cover
  // answers cannot be taken for a newer texture's.
  t->id = nextId_++;
  t->lastUsed = frame_;
  // Every texture is made from ARGB8888, which a software renderer copies as it is. The SVG
  // rasteriser's byte order is swapped in place, in the same pass as the coverage is read.
  SDL_Surface* argb = surface;
  bool swap = surface->format->format == SDL_PIXELFORMAT_ABGR8888;
  if (swap) {
    // A second surface over the same pixels, merely labelled ARGB; freeing it below leaves the
    // pixels to the original.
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
    // solid holds, for the current row of blocks, whether each block is opaque so far. run counts
    // how many opaque blocks stand above each other, ending at this row.
    std::vector<uint8_t> solid(static_cast<size_t>(bw), 1);
    std::vector<int> run(static_cast<size_t>(bw) + 1, 0), stack;
    stack.reserve(static_cast<size_t>(bw) + 1);
    long long best = 0;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
      if (swap) {
        for (int x = 0; x < w; ++x) {
          Uint32 p = row[x];
          // Keeps alpha and green and exchanges the outer two colours: 0xFF112233 becomes
          // 0xFF332211.
          row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
      }
      if (!analyse) continue;
      if (keep) {
        uint8_t* a = t->alpha.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) a[x] = static_cast<uint8_t>(row[x] >> 24);
      }
      for (int b = 0; b < bw; ++b) {
        // The AND of four pixels keeps a full alpha byte only when all four are fully opaque.
        Uint32 all = 0xff000000u;
        for (int k = 0; k < kBlock; ++k) all &= row[b * kBlock + k];
        solid[static_cast<size_t>(b)] &= (all & 0xff000000u) == 0xff000000u;
      }
      // Runs are updated on the last pixel row of a block row. Rows left over at the bottom count
      // for nothing: a height of 10 has two block rows. The core may thus be smaller than the
      // opaque area, but not larger.
      if (y % kBlock != kBlock - 1) continue;
      const int by = y / kBlock;
      for (int b = 0; b < bw; ++b) {
        run[static_cast<size_t>(b)] = solid[static_cast<size_t>(b)] ? run[static_cast<size_t>(b)] + 1 : 0;
        solid[static_cast<size_t>(b)] = 1;
      }
      stack.clear();
      for (int b = 0; b <= bw; ++b) {
        int height = run[static_cast<size_t>(b)];  // run[bw] stays 0 and empties the stack
        // The stack holds columns of rising height. A column that is no higher ends the taller
        // ones, and each of those is measured as it leaves. Runs 2, 3, 1: at the third column, the
        // 3 gives area 3 × 1, then the 2 reaches back to column 0 and gives 2 × 2 = 4, the
        // largest.
        while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
          int top = run[static_cast<size_t>(stack.back())];
          stack.pop_back();
          int left = stack.empty() ? 0 : stack.back() + 1;
          long long area = static_cast<long long>(top) * (b - left);
          if (area > best) {
            best = area;
            // by is the lowest block row of the rectangle: with by 4 and a height of 2 blocks, the
            // core starts at pixel row 12 and is 8 high.
            t->core = {left * kBlock, (by - top + 1) * kBlock, (b - left) * kBlock, top * kBlock};
          }
        }
        stack.push_back(b);
      }
    }
    SDL_UnlockSurface(argb);
  }
  // The texture takes a copy of the pixels, so both surfaces can be freed afterwards.
  t->texture = SDL_CreateTextureFromSurface(renderer_, argb);
  if (argb != surface) SDL_FreeSurface(argb);
  if (!t->texture) return nullptr;
  SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t->texture, SDL_ScaleModeLinear);
  return t;
}

// Loads or rasterises a picture and files it under its asset. The pointer returned stays good
// while more rasters are added, as the list holds owning pointers; Trim is what ends it. A picture
// that cannot be loaded is marked missing, and Raster and Part then answer null without trying
// again.
SdlRenderer::Texture* SdlRenderer::Rasterise(Asset& a, std::string_view asset, int w, int h, bool drawing, IRect part) {
  auto path = assets::Path(asset);
  SDL_Surface* surface = nullptr;
  if (EndsWith(asset, ".svg")) {
    // The source is read once and kept for further sizes. The flag is set before reading, so a
    // failed read is not repeated either.
    if (!a.read) {
      a.read = true;
      auto bytes = ReadFile(path);
      if (bytes) a.bytes = std::move(*bytes);
    }
    if (!a.bytes.empty()) {
      IRect box = part.Empty() ? IRect{0, 0, w, h} : part;
      std::string sized = Sized(a.bytes, w, h, box.x, box.y, box.w, box.h);
      // SDL reads straight from this string without copying it, so `sized` has to outlive the
      // load.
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
  auto t = Adopt(surface, true);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  ++stats_.rasterised;
  stats_.rasterisedPixels += static_cast<long long>(t->w) * t->h;
  t->made = drawing ? frame_ : 0;  // rasters made while a scene loads say nothing about animations
  // A PNG has one size; an SVG raster is filed under the size it was asked for.
  if (EndsWith(asset, ".svg")) {
    // Filed under the size asked for, since that is what Raster and Part look for. If the
    // rasteriser's own size differed by a pixel, the lookup would miss and the picture would be
    // rasterised again on each draw.
    t->w = part.Empty() ? w : part.w;
    t->h = part.Empty() ? h : part.h;
    t->part = part;
    t->wholeW = w;
    t->wholeH = h;
  }
  a.rasters.push_back(std::move(t));
  return a.rasters.back().get();
}

// Finds or makes the raster to draw a picture of w × h with. An SVG comes at the exact size if
// that is cached or may be made now; during an animation it may come at another size, and the
// caller has to scale it. A PNG comes in its own size. `now`, used when preloading, skips the
// animation test. Null means that the picture could not be had.
SdlRenderer::Texture* SdlRenderer::Raster(std::string_view asset, int w, int h, bool now) {
  auto it = assets_.find(asset);
  if (it == assets_.end()) it = assets_.emplace(std::string(asset), Asset{}).first;
  Asset& a = it->second;
  if (a.missing) return nullptr;
  if (!EndsWith(asset, ".svg")) {
    if (a.rasters.empty()) return Rasterise(a, asset, w, h, !now, IRect{});
    a.rasters[0]->lastUsed = frame_;
    return a.rasters[0].get();
  }
  for (auto& r : a.rasters) {
    if (r->part.Empty() && r->w == w && r->h == h) {
      r->lastUsed = frame_;
      return r.get();
    }
  }
  // A new size is rasterised at once, unless the picture is in the middle of an animation: a
  // raster of nearly this size and the same shape was made for it a moment ago.
  bool animating = false;
  for (auto& r : a.rasters) {
    // Parts are left out here and below: their w and h are those of a piece, not of the picture.
    if (!r->part.Empty()) continue;
    // A raster made in this same frame is no sign of animation: the picture may simply be drawn
    // twice at two sizes.
    bool recent = r->made != 0 && r->made != frame_ && r->made + kAnimationFrames > frame_;
    // The cross product is 0 for equal proportions; about 3% of difference is let through. For 100
    // × 50 against a raster of 96 × 50 it is 200, and 200 × 32 exceeds 5000, so the shapes differ.
    long long cross = static_cast<long long>(w) * r->h - static_cast<long long>(h) * r->w;
    bool sameShape = std::abs(cross) * 32 <= static_cast<long long>(w) * r->h;
    // For a width of 120, rasters from 90 to 160 wide count as near.
    bool near = r->w * 4 >= w * 3 && r->w * 3 <= w * 4;
    animating |= recent && sameShape && near;
  }
  if (now || !animating) return Rasterise(a, asset, w, h, !now, IRect{});
  // Forgets sizes last asked for more than two frames ago, so that an animation does not leave a
  // long list behind.
  std::erase_if(a.wanted, [this](const Wanted& x) { return x.last + 2 < frame_; });
  auto want = std::find_if(a.wanted.begin(), a.wanted.end(), [&](const Wanted& x) { return x.w == w && x.h == h; });
  if (want == a.wanted.end()) {
    a.wanted.push_back({w, h, frame_, frame_});
    want = a.wanted.end() - 1;
  } else if (want->last + 1 < frame_) {
    // A frame was skipped, so the count of frames in a row starts over.
    want->first = want->last = frame_;
  } else {
    want->last = frame_;
  }
  // Counts frames, not requests: a picture drawn twice in one frame gets no closer to its raster.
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
    // For 100 × 100, this takes rasters of 100 to 154 a side. Scaling down stays sharp, while
    // scaling up would blur, and a much larger raster costs more to copy.
    if (sameShape && r->w >= w && r->h >= h && r->w * 2 <= w * 3 + 8 && r->h * 2 <= h * 3 + 8 && (!best || r->w * r->h < best->w * best->h)) best = r.get();
  }
  if (!best) {
    // Every size that rounds to the same steps shares one raster: 100 × 50 and 110 × 55 both use
    // 128 × 64.
    int bw = Bucket(w), bh = Bucket(h);
    for (auto& r : a.rasters) {
      if (r->part.Empty() && r->w == bw && r->h == bh) best = r.get();
    }
    if (!best) return Rasterise(a, asset, bw, bh, true, IRect{});
  }
  best->lastUsed = frame_;
  return best;
}

// Finds or makes a raster of just a piece of the w × h picture. Null does not always mean failure:
// it tells DrawImage to go on with the whole picture.
SdlRenderer::Texture* SdlRenderer::Part(std::string_view asset, int w, int h, IRect part) {
  if (!EndsWith(asset, ".svg")) return nullptr;
  auto it = assets_.find(asset);
  if (it == assets_.end()) it = assets_.emplace(std::string(asset), Asset{}).first;
  Asset& a = it->second;
  if (a.missing) return nullptr;
  for (auto& r : a.rasters) {
    if (r->part.Empty() && r->w == w && r->h == h) return nullptr;  // the whole one is there: use it
    if (!r->part.Empty() && r->wholeW == w && r->wholeH == h && r->part == part) {
      r->lastUsed = frame_;
      return r.get();
    }
  }
  // A part that keeps changing (a clipped picture that moves) is served by the whole picture.
  if (a.lastPartFrame != 0 && a.lastPartFrame + kAnimationFrames > frame_ && !(a.lastPart == part)) return nullptr;
  // Remembered per asset, so that a different part asked for soon after is seen as movement and
  // refused above.
  a.lastPart = part;
  a.lastPartFrame = frame_;
  return Rasterise(a, asset, w, h, true, part);
}

SdlRenderer::Texture* SdlRenderer::Plate(int w, int h, float radius) {
  // Radii are told apart in quarter pixels, so 5.25 and 5.3 (both 21) share a plate. The key packs
  // width, height and radius from bits 0, 20 and 40 up, which keeps them apart for sizes below
  // 2^20.
  int r4 = static_cast<int>(std::lround(radius * 4));
  uint64_t key = static_cast<uint64_t>(w) | static_cast<uint64_t>(h) << 20 | static_cast<uint64_t>(r4) << 40;
  if (auto it = plates_.find(key); it != plates_.end()) {
    it->second->lastUsed = frame_;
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
  // Vertex 0 is the centre. Each corner adds nine points, a quarter circle in eight steps, going
  // clockwise from the top of the upper right one. The 36 rim points make 36 triangles, the last
  // of which closes the ring by returning to vertex 1.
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
  // SDL queues its drawing; the pixels must be in the surface before Adopt reads them.
  SDL_RenderFlush(soft);
  SDL_DestroyRenderer(soft);
  auto t = Adopt(surface, true);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  ++stats_.rasterised;
  return (plates_[key] = std::move(t)).get();
}

bool SdlRenderer::Preload(std::string_view asset, Vec2 size) {
  // The size is turned into output pixels below, so the scale has to be up to date; Begin may not
  // have run yet. Without eager preloading, only the file's presence is checked.
  Layout();
  if (EndsWith(asset, ".ttf")) {
    if (!eagerPreload_) return std::filesystem::exists(assets::Path(asset));
    return GetFont(asset, static_cast<int>(std::max(8.f, size.y)), 0) != nullptr;
  }
  if (!eagerPreload_) {
    // Drawn later, if ever: only whether it is there.
    bool there = std::filesystem::exists(assets::Path(asset));
    if (!there) log::Warning("cannot load image {}: no such file", assets::Path(asset).string());
    return there;
  }
  return Raster(asset, std::max(1, Pixels(size.x * scale_)), std::max(1, Pixels(size.y * scale_)), true) != nullptr;
}

// ---- recording

void SdlRenderer::Push(Command c) {
  // The last step of each recording: stamps the current clip on the command, cuts its bounds to
  // what can show, and files it with a hash.
  IRect out{0, 0, outW_, outH_};
  auto intersect = [](IRect a, IRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return IRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  };
  c.clipped = clipped_;
  c.clip = clip_;
  c.bounds = intersect(c.bounds, out);
  if (c.clipped) c.bounds = intersect(c.bounds, {clip_.x, clip_.y, clip_.w, clip_.h});
  // What cannot be seen is not recorded, so it neither hides anything nor counts as a change.
  if (c.bounds.Empty() || c.mod.a == 0) return;
  // Changed finds partners by this hash and confirms them with SameAs. A drawing property left out
  // of both could change without its area being redrawn.
  uint64_t h = c.textureId;
  for (int v : {c.src.x, c.src.y, c.src.w, c.src.h, c.flip, static_cast<int>(c.clipped), c.clip.x, c.clip.y, c.clip.w, c.clip.h}) h = Mix(h, static_cast<uint64_t>(v));
  for (float v : {c.dst.x, c.dst.y, c.dst.w, c.dst.h}) h = Mix(h, Bits(v));
  h = Mix(h, static_cast<uint64_t>(c.mod.r) | static_cast<uint64_t>(c.mod.g) << 8 | static_cast<uint64_t>(c.mod.b) << 16 | static_cast<uint64_t>(c.mod.a) << 24);
  h = Mix(h, Bits(static_cast<float>(c.rotation)));
  c.hash = h;
  ++stats_.commands;
  if (c.texture && !c.exact) ++stats_.scaled;
  commands_.push_back(c);
}

void SdlRenderer::Copy(const Texture* t, SDL_Rect src, SDL_FRect dst, SDL_Color mod, double rotation, int flip) {
  Command c;
  c.texture = t;
  c.textureId = t->id;
  c.src = src;
  c.mod = mod;
  c.rotation = rotation;
  c.flip = flip;
  // Exact means unturned, unmirrored and pixel for pixel. Only exact commands may hide others, or
  // be cut at the edge of a redrawn area.
  c.exact = rotation == 0 && flip == 0 && Pixels(dst.w) == src.w && Pixels(dst.h) == src.h;
  if (c.exact) {
    // Onto whole pixels: the copy is a plain blit, and what it covers is known exactly.
    dst = {static_cast<float>(Floor(dst.x)), static_cast<float>(Floor(dst.y)), static_cast<float>(src.w), static_cast<float>(src.h)};
    c.bounds = {static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h};
  } else if (rotation == 0) {
    // A scaled copy is filtered and may touch pixels beyond its edges, so the bounds get a margin:
    // x 10.6 with width 20.3 gives 9 to 33.
    c.bounds = {Floor(dst.x) - 1, Floor(dst.y) - 1, static_cast<int>(std::ceil(dst.w)) + 3, static_cast<int>(std::ceil(dst.h)) + 3};
  } else {
    // The box around the turned rectangle.
    double r = rotation * 3.14159265358979 / 180.0;
    double c0 = std::abs(std::cos(r)), s0 = std::abs(std::sin(r));
    // The extent of a turned box: 100 × 50 at 90 degrees gives 50 × 100. The centre stays in
    // place, as DrawCommand turns about the middle. The margins allow for rounding and filtering.
    double bw = dst.w * c0 + dst.h * s0, bh = dst.w * s0 + dst.h * c0;
    double cx = dst.x + dst.w * 0.5, cy = dst.y + dst.h * 0.5;
    c.bounds = {static_cast<int>(std::floor(cx - bw * 0.5)) - 2, static_cast<int>(std::floor(cy - bh * 0.5)) - 2, static_cast<int>(std::ceil(bw)) + 5,
                static_cast<int>(std::ceil(bh)) + 5};
  }
  c.dst = dst;
  Push(c);
}

void SdlRenderer::Fill(const SDL_FRect& r, float radius, SDL_Color c) {
  if (c.a == 0) return;
  radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
  // Below one pixel a rounded corner would not show, so the plain rectangle does. It is also the
  // fallback when no plate can be made.
  if (radius >= 1.f) {
    int w = Pixels(r.w), h = Pixels(r.h);
    if (w >= 1 && h >= 1) {
      if (Texture* plate = Plate(w, h, radius)) {
        // Plates are white and take their colour from the tint, so one plate serves every colour
        // and fade.
        Copy(plate, {0, 0, w, h}, {r.x, r.y, static_cast<float>(w), static_cast<float>(h)}, c, 0, 0);
        return;
      }
    }
  }
  // A command without a texture is a plain rectangle, and mod is its colour. Its sides are at
  // least one pixel, so a bar 0.3 wide still shows.
  Command cmd;
  cmd.mod = c;
  cmd.exact = true;
  // As SDL's software renderer rounds a filled rectangle.
  cmd.dst = {static_cast<float>(static_cast<int>(r.x)), static_cast<float>(static_cast<int>(r.y)), static_cast<float>(std::max(static_cast<int>(r.w), 1)),
             static_cast<float>(std::max(static_cast<int>(r.h), 1))};
  cmd.bounds = {static_cast<int>(cmd.dst.x), static_cast<int>(cmd.dst.y), static_cast<int>(cmd.dst.w), static_cast<int>(cmd.dst.h)};
  Push(cmd);
}

void SdlRenderer::DrawImage(const ImageDraw& d) {
  // A negative size asks for a mirrored picture: the box uses the absolute size, and the sign
  // becomes the flip at the end.
  float w = std::abs(d.size.x), h = std::abs(d.size.y);
  if (w <= 0 || h <= 0) return;
  float f = Clamp01(d.fillAmount);
  const float s = scale_;
  // From the centre in canvas units to the corner in output pixels: centre 100,50 and size 40 × 20
  // at scale 2 without offset give 160,80 and 80 × 40.
  SDL_FRect dst{(d.center.x - w * 0.5f) * s + offset_.x, (d.center.y - h * 0.5f) * s + offset_.y, w * s, h * s};
  SDL_Color tint = ToSdl(d.tint);
  if (d.asset.empty()) {
    if (d.fill == FillMethod::Horizontal) {
      dst.w *= f;
    } else {
      // A vertical fill keeps the bottom: height 100 filled to 0.3 starts 70 lower and is 30 high.
      dst.y += dst.h * (1 - f);
      dst.h *= f;
    }
    Fill(dst, d.cornerRadius * s, tint);
    return;
  }
  int pw = Pixels(dst.w), ph = Pixels(dst.h);
  if (pw < 1 || ph < 1) return;
  if (d.rotation == 0 && d.size.x > 0 && d.size.y > 0 && f >= 1) {
    // Mostly clipped away or off the output (a background layer behind a view's edge): only
    // the part that shows is rasterised.
    const int ix = Floor(dst.x), iy = Floor(dst.y);
    int x0 = std::max(ix, 0), y0 = std::max(iy, 0), x1 = std::min(ix + pw, outW_), y1 = std::min(iy + ph, outH_);
    if (clipped_) {
      x0 = std::max(x0, clip_.x);
      y0 = std::max(y0, clip_.y);
      x1 = std::min(x1, clip_.x + clip_.w);
      y1 = std::min(y1, clip_.y + clip_.h);
    }
    if (x1 <= x0 || y1 <= y0) return;  // nothing of it shows
    long long shown = static_cast<long long>(x1 - x0) * (y1 - y0);
    // Below 60% showing, a part is worth making. Of 200 × 100, a strip of 80 × 100 is 40% and is
    // cut out; one of 130 × 100 is 65% and uses the whole picture, which can be reused when it
    // moves.
    if (shown * 10 < static_cast<long long>(pw) * ph * 6) {
      // The part is given relative to the picture's own corner, hence the subtraction. When Part
      // declines, the whole picture is drawn below.
      if (Texture* t = Part(d.asset, pw, ph, {x0 - ix, y0 - iy, x1 - x0, y1 - y0})) {
        Copy(t, {0, 0, t->w, t->h}, {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(t->w), static_cast<float>(t->h)}, tint, 0, 0);
        return;
      }
    }
  }
  Texture* t = Raster(d.asset, pw, ph, false);
  if (!t) {
    // A missing picture still shows where it should be.
    Fill(dst, 8 * s, SDL_Color{200, 60, 200, static_cast<Uint8>(tint.a / 2)});
    return;
  }
  // src is in the raster's pixels and dst in the output's, and the two differ while an animation
  // borrows another size. Half of a 128 wide raster drawn 100 wide is src 64 and dst 50. At the
  // exact size both take the same rounded width, so the copy stays a plain blit.
  bool exact = t->w == pw && t->h == ph;
  SDL_Rect src{0, 0, t->w, t->h};
  if (f < 1) {
    if (d.fill == FillMethod::Horizontal) {
      src.w = std::max(1, static_cast<int>(std::lround(t->w * f)));
      dst.w = exact ? static_cast<float>(src.w) : dst.w * f;
    } else {
      int sh = std::max(1, static_cast<int>(std::lround(t->h * f)));
      // The lower end of the picture is kept, and dst moves down to match it.
      src.y = t->h - sh;
      src.h = sh;
      float dh = exact ? static_cast<float>(sh) : dst.h * f;
      dst.y += dst.h - dh;
      dst.h = dh;
    }
  }
  int flip = (d.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (d.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
  Copy(t, src, dst, tint, d.rotation, flip);
}

TTF_Font* SdlRenderer::GetFont(std::string_view font, int px, int outlinePx) {
  // The outline is a state of the font handle itself, so each size and outline width has a handle
  // of its own.
  std::string key = std::string(font) + "#" + std::to_string(px) + "#" + std::to_string(outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  auto path = assets::Path(font);
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    // Warned about once per font name, whatever sizes are asked for.
    if (!missingFonts_.count(std::string(font))) log::Warning("cannot open font {}: {}", path.string(), TTF_GetError());
    missingFonts_[std::string(font)] = true;
    return nullptr;
  }
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = f;
  return f;
}

SdlRenderer::Texture* SdlRenderer::GetText(const TextDraw& t, int px, int outlinePx, int wrapPx) {
  // The colour is left out: text is rendered white and tinted when copied, so a fade reuses its
  // texture. The text comes last, so that a '#' in it cannot be mixed up with the fields before.
  std::string key = std::string(t.font) + "#" + std::to_string(px) + "#" + std::to_string(outlinePx) + "#" + std::to_string(wrapPx) + "#" +
                    std::to_string(static_cast<int>(t.align)) + "#" + std::string(t.text);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second->lastUsed = frame_;
    return it->second.get();
  }
  TTF_Font* f = GetFont(t.font, px, outlinePx);
  if (!f) return nullptr;
  std::string text(t.text);
  SDL_Surface* surface = nullptr;
  if (wrapPx > 0) {
    // The alignment is kept in the shared handle, so it has to be set again before each wrapped
    // text.
    TTF_SetFontWrappedAlign(f, t.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                : t.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPx));
  } else {
    surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (!surface) return nullptr;
  auto out = Adopt(surface, false);
  SDL_FreeSurface(surface);
  if (!out) return nullptr;
  return (texts_[key] = std::move(out)).get();
}

Vec2 SdlRenderer::MeasureText(std::string_view text, std::string_view font, float fontSize) {
  // The same whole pixel size as DrawText picks, so that a text measured to fit is drawn so.
  int px = std::max(4, static_cast<int>(std::lround(fontSize * scale_)));
  TTF_Font* f = GetFont(font, px, 0);
  // An empty text or a missing font measures as zero, which ends a fitting loop at once, since
  // zero is not wider than the box.
  if (!f || text.empty()) return {};
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return {};
  // Back to canvas units: 90 pixels at scale 1.5 are 60. The size is that of one unwrapped line
  // without its outline.
  return {static_cast<float>(w) / scale_, static_cast<float>(h) / scale_};
}

void SdlRenderer::DrawText(const TextDraw& t) {
  const float s = scale_;
  int px = std::max(4, static_cast<int>(std::lround(t.fontSize * s)));
  int wrapPx = t.wrap ? std::max(1, static_cast<int>(t.box.w * s)) : 0;
  // Places a text's texture in its box at its own pixel size. An outlined text has a border around
  // the glyphs, so at a left or right edge it moves outwards by `grow` to line up with the plain
  // text over it. Centred text needs no shift, as the border is the same on both sides.
  auto place = [&](const Texture* tex, float grow) {
    float w = static_cast<float>(tex->w) / s, h = static_cast<float>(tex->h) / s;
    float x = t.align == TextAlign::Left ? t.box.x - grow : t.align == TextAlign::Right ? t.box.x + t.box.w - w + grow : t.box.x + (t.box.w - w) * 0.5f;
    float y = t.box.y + (t.box.h - h) * 0.5f;
    return SDL_FRect{x * s + offset_.x, y * s + offset_.y, static_cast<float>(tex->w), static_cast<float>(tex->h)};
  };
  // The outline is recorded first, so that it lies beneath the text.
  if (t.outline > 0) {
    int opx = std::max(1, static_cast<int>(std::lround(t.outline * s)));
    if (Texture* o = GetText(t, px, opx, wrapPx)) Copy(o, {0, 0, o->w, o->h}, place(o, static_cast<float>(opx) / s), ToSdl(t.outlineColor), 0, 0);
  }
  if (Texture* tex = GetText(t, px, 0, wrapPx)) Copy(tex, {0, 0, tex->w, tex->h}, place(tex, 0), ToSdl(t.color), 0, 0);
}

// ---- drawing

bool SdlRenderer::Covers(const Command& over, const Command& under) {
  // Tells whether `over`, drawn later, hides all that `under` shows. The caller has made sure that
  // `over` is exact and fully opaque in its tint. An answer of false costs only a needless draw,
  // while a wrong true would lose a picture, so the doubtful cases return false.
  const IRect& u = under.bounds;
  IRect o{static_cast<int>(over.dst.x), static_cast<int>(over.dst.y), static_cast<int>(over.dst.w), static_cast<int>(over.dst.h)};
  auto inside = [](const IRect& a, const IRect& b) { return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h; };
  if (!inside(u, o)) return false;
  if (over.clipped && !inside(u, {over.clip.x, over.clip.y, over.clip.w, over.clip.h})) return false;
  if (!over.texture) return true;  // an opaque plain rectangle
  const Texture& t = *over.texture;
  // Only the drawn part of `over` counts (a gauge's fill shows part of its picture).
  IRect drawn{o.x - over.src.x, o.y - over.src.y, 0, 0};
  // drawn is where the texture's own corner would lie on the output: a fill with src.y 60 drawn at
  // y 160 has it at y 100. The core moves there and is then cut to what is really drawn.
  IRect core{drawn.x + t.core.x, drawn.y + t.core.y, t.core.w, t.core.h};
  IRect shown = o;
  auto clipTo = [](IRect a, const IRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return IRect{x0, y0, std::max(0, std::min(a.x + a.w, b.x + b.w) - x0), std::max(0, std::min(a.y + a.h, b.y + b.h) - y0)};
  };
  core = clipTo(core, shown);
  if (!core.Empty() && inside(u, core)) return true;
  // The same outline drawn over another (a cell over the locked cell beneath it): hidden when
  // the upper picture is at least as opaque at every pixel.
  if (!under.texture || !under.exact || t.alpha.empty() || under.texture->alpha.empty()) return false;
  const Texture& b = *under.texture;
  // Whole pictures only, both of them, so that the answer can be kept for the pair and offset.
  if (under.src.x != 0 || under.src.y != 0 || under.src.w != b.w || under.src.h != b.h) return false;
  if (over.src.x != 0 || over.src.y != 0 || over.src.w != t.w || over.src.h != t.h) return false;
  // Bounds smaller than the texture mean that `under` is clipped or partly off the output; the
  // pixel comparison is for whole pictures.
  if (u.w != b.w || u.h != b.h) return false;
  // Keyed by both ids and their offset, so the answer still holds when the two move together.
  PairKey key{b.id, t.id, static_cast<int>(under.dst.x) - drawn.x, static_cast<int>(under.dst.y) - drawn.y};
  if (auto it = covers_.find(key); it != covers_.end()) return it->second;
  bool all = true;
  for (int y = 0; y < b.h && all; ++y) {
    for (int x = 0; x < b.w; ++x) {
      uint8_t a = b.alpha[static_cast<size_t>(y) * b.w + x];
      if (a == 0) continue;
      int ox = x + key.dx, oy = y + key.dy;
      if (ox < 0 || oy < 0 || ox >= t.w || oy >= t.h || t.alpha[static_cast<size_t>(oy) * t.w + ox] < a) {
        all = false;
        break;
      }
    }
  }
  // Pairs of dropped textures would pile up, as ids do not return. Clearing costs only new
  // comparisons.
  if (covers_.size() > 8192) covers_.clear();
  covers_[key] = all;
  return all;
}

void SdlRenderer::HideCovered() {
  // Opaque covers: whole-pixel copies drawn fully opaque that have something solid to hide with.
  std::vector<size_t> covers;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (!c.exact || c.mod.a != 255) continue;
    // Pictures without kept alpha need a core of at least 256 pixels, such as 16 × 16; a smaller
    // one hides too little to be worth testing.
    if (!c.texture || c.texture->core.w * c.texture->core.h >= 256 || !c.texture->alpha.empty()) covers.push_back(i);
  }
  for (size_t i = 0; i < commands_.size(); ++i) {
    Command& under = commands_[i];
    // Covers are in drawing order, so the search starts at the first one after this command. A
    // cover may itself be hidden: whatever hides it lies over the same pixels.
    for (auto j = std::upper_bound(covers.begin(), covers.end(), i); j != covers.end(); ++j) {
      if (Covers(commands_[*j], under)) {
        under.hidden = true;
        ++stats_.hidden;
        break;
      }
    }
  }
}

// Returns the rectangles where this frame may differ from the last one, or the whole output when
// the old pixels cannot be built on: they are not kept, there is no valid last frame, or the
// background colour changed. It relies on HideCovered having run.
std::vector<SdlRenderer::IRect> SdlRenderer::Changed() {
  std::vector<IRect> areas;
  IRect whole{0, 0, outW_, outH_};
  if (!retained_ || !valid_ || !(clear_ == lastClear_)) return {whole};
  // Match this frame's commands to the last frame's in order; what has no partner changed.
  std::vector<std::pair<uint64_t, size_t>> before;
  before.reserve(previous_.size());
  for (size_t i = 0; i < previous_.size(); ++i) {
    // Hidden commands left no pixels behind. One that comes out of hiding thus finds no partner,
    // and its bounds are redrawn.
    if (!previous_[i].hidden) before.push_back({previous_[i].hash, i});
  }
  std::sort(before.begin(), before.end());
  std::vector<bool> matched(previous_.size(), false);
  auto add = [&areas](const IRect& r) {
    if (!r.Empty()) areas.push_back(r);
  };
  size_t last = 0;
  bool any = false;
  for (const Command& c : commands_) {
    if (c.hidden) continue;
    auto range = std::equal_range(before.begin(), before.end(), std::pair<uint64_t, size_t>{c.hash, 0},
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    bool found = false;
    for (auto it = range.first; it != range.second; ++it) {
      size_t i = it->second;
      // Partners must keep their order, since overlapping pictures look different when swapped. If
      // the last frame drew A, B and this one B, A, then B matches and A, now behind the last
      // match, counts as changed.
      if (matched[i] || (any && i <= last) || !previous_[i].SameAs(c)) continue;
      matched[i] = true;
      last = i;
      any = true;
      found = true;
      break;
    }
    if (!found) add(c.bounds);
  }
  // What has gone leaves its old place to repaint; something that moved adds both its old and its
  // new place.
  for (size_t i = 0; i < previous_.size(); ++i) {
    if (!previous_[i].hidden && !matched[i]) add(previous_[i].bounds);
  }
  auto unite = [](const IRect& a, const IRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return IRect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
  };
  auto near = [](const IRect& a, const IRect& b) {
    return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h && b.y - kMergeGap < a.y + a.h;
  };
  auto intersects = [](const IRect& a, const IRect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
  auto inside = [](const IRect& a, const IRect& b) { return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h; };
  auto merge = [&] {
    // A united rectangle may come near others already compared, so the search starts over. Each
    // union removes an area, so it ends.
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < areas.size() && !again; ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
          if (near(areas[i], areas[j])) {
            areas[i] = unite(areas[i], areas[j]);
            areas.erase(areas.begin() + static_cast<long>(j));
            again = true;
            break;
          }
        }
      }
    }
    if (areas.size() > kMaxAreas) {
      IRect all = areas[0];
      for (const auto& r : areas) all = unite(all, r);
      areas = {all};
    }
  };
  merge();
  // A scaled or turned copy is drawn whole or not at all: clipping it to part of itself could
  // sample its picture a little differently from the frame before.
  for (int pass = 0; pass < 3; ++pass) {
    bool grew = false;
    // An area that grew may now cut into another scaled copy, hence the repeated passes; they stop
    // early once nothing grows.
    for (const Command& c : commands_) {
      if (c.hidden || c.exact) continue;
      for (auto& r : areas) {
        if (intersects(c.bounds, r) && !inside(c.bounds, r)) {
          r = unite(r, c.bounds);
          grew = true;
        }
      }
    }
    if (!grew) break;
    merge();
  }
  long long area = 0;
  for (auto& r : areas) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    r = {x0, y0, std::min(r.x + r.w, outW_) - x0, std::min(r.y + r.h, outH_) - y0};
    area += static_cast<long long>(std::max(r.w, 0)) * std::max(r.h, 0);
  }
  std::erase_if(areas, [](const IRect& r) { return r.Empty(); });
  // Most of the screen changed: one full redraw is cheaper than many pieces.
  if (area * 10 > static_cast<long long>(outW_) * outH_ * 6) return {whole};
  return areas;
}

void SdlRenderer::DrawCommand(const Command& c, const IRect* area) {
  SDL_Rect clip;
  const SDL_Rect* use = nullptr;
  if (c.clipped || area) {
    // The drawing is limited to the area being redrawn and to the command's own clip, whichever of
    // them there are.
    IRect r = area ? *area : IRect{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    if (c.clipped && area) {
      int x0 = std::max(r.x, c.clip.x), y0 = std::max(r.y, c.clip.y);
      r = {x0, y0, std::min(r.x + r.w, c.clip.x + c.clip.w) - x0, std::min(r.y + r.h, c.clip.y + c.clip.h) - y0};
    }
    if (r.Empty()) return;
    clip = {r.x, r.y, r.w, r.h};
    use = &clip;
  }
  SDL_RenderSetClipRect(renderer_, use);
  ++stats_.drawn;
  if (!c.texture) {
    SDL_SetRenderDrawColor(renderer_, c.mod.r, c.mod.g, c.mod.b, c.mod.a);
    SDL_Rect r{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  SDL_Texture* tex = c.texture->texture;
  // Tints are kept in the texture, which several commands may share, so both are set before each
  // copy.
  SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
  SDL_SetTextureAlphaMod(tex, c.mod.a);
  if (c.rotation == 0 && c.flip == 0) {
    SDL_RenderCopyF(renderer_, tex, &c.src, &c.dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex, &c.src, &c.dst, c.rotation, nullptr, static_cast<SDL_RendererFlip>(c.flip));
  }
}

void SdlRenderer::End() {
  // Has to come first: Changed skips hidden commands on both sides of its comparison.
  HideCovered();
  std::vector<IRect> areas = Changed();
  SDL_Color clear = ToSdl(clear_);
  bool full = areas.size() == 1 && areas[0] == IRect{0, 0, outW_, outH_};
  if (full) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    for (const Command& c : commands_) {
      if (!c.hidden) DrawCommand(c, nullptr);
    }
    stats_.full = true;
    stats_.area = static_cast<long long>(outW_) * outH_;
  } else {
    // Each area is wiped to the background, then everything touching it is drawn again in order.
    // Drawing over the old pixels instead would blend translucent pictures twice.
    for (const IRect& r : areas) {
      SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_RenderSetClipRect(renderer_, &rect);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
      SDL_RenderFillRect(renderer_, &rect);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      for (const Command& c : commands_) {
        if (c.hidden) continue;
        const IRect& b = c.bounds;
        if (b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h) DrawCommand(c, &r);
      }
      stats_.area += static_cast<long long>(r.w) * r.h;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A window shows the frame; one that keeps its pixels needs no new frame when nothing changed.
  if (!surface_ && (!retained_ || full || !areas.empty())) SDL_RenderPresent(renderer_);
  // This frame becomes the one to compare with, and Begin empties the older list.
  previous_.swap(commands_);
  valid_ = true;
  lastClear_ = clear_;
  // Runs after the swap: the textures of the frame just drawn carry its number, so none that
  // previous_ points to is dropped.
  if (frame_ % 60 == 0) Trim();
}

// Paints the recorded last frame again in full, without presenting it or touching the records.
// With `withHidden`, covered commands are drawn too, beneath what covers them.
void SdlRenderer::RedrawLastFrame(bool withHidden) {
  SDL_Color clear = ToSdl(lastClear_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  for (const Command& c : previous_) {
    if (withHidden || !c.hidden) DrawCommand(c, nullptr);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::Trim() {
  // Drop what has not been drawn for a while once the caches grow.
  long long bytes = 0;
  size_t count = 0;
  auto tally = [&](const Texture& t) {
    bytes += 4ll * t.w * t.h + static_cast<long long>(t.alpha.size());
    ++count;
  };
  for (auto& [k, a] : assets_) {
    for (auto& r : a.rasters) tally(*r);
  }
  for (auto& [k, t] : texts_) tally(*t);
  for (auto& [k, t] : plates_) tally(*t);
  if (count <= kTextureLimit && bytes <= kBytesLimit) return;
  // In frame 600, a texture last used in frame 479 goes and one of frame 480 stays.
  auto old = [this](const Texture& t) { return frame_ - t.lastUsed > kUnusedFrames; };
  for (auto& [k, a] : assets_) {
    // The asset itself remains with its SVG source, so a dropped size can be made again without
    // reading the file.
    std::erase_if(a.rasters, [&](const std::unique_ptr<Texture>& t) {
      if (!old(*t)) return false;
      SDL_DestroyTexture(t->texture);
      return true;
    });
  }
  auto trim = [&](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (old(*it->second)) {
        SDL_DestroyTexture(it->second->texture);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  trim(texts_);
  trim(plates_);
}

// Rows are packed without padding, w × 4 bytes each, at the output size of the last layout. The
// vector is resized and zeroed even when reading then fails.
bool SdlRenderer::ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) const {
  w = outW_;
  h = outH_;
  argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) {
  // Off screen, the surface already holds the pixels; otherwise they are read back from the
  // renderer into a temporary one.
  if (surface_) return IMG_SavePNG(surface_, file.c_str()) == 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, file.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
