/*
 * Turns draw calls in canvas units into commands in output pixels, and draws them only when the
 * frame ends. Begin fixes the mapping and empties the list; DrawImage and DrawText fetch textures
 * from the caches and go through Fill or Copy to Push, which clips, hashes and stores. End marks
 * covered commands, compares the list with the previous frame's and replays what is needed.
 * Commands hold bare Texture pointers, so a texture has to outlive the replay of each command that
 * names it; Trim therefore runs last.
 */
#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/sdl/DirtyRegions.h"
#include "engine/sdl/Screenshot.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Textures not drawn for this many frames may go once the caches are over their limits.
constexpr uint64_t kUnusedFrames = 120;
constexpr size_t kTextureLimit = 640;
// 16 MiB. Passing either this or the texture count is enough for Trim to act.
constexpr long long kBytesLimit = 16ll << 20;
// Pictures rasterised ahead while a scene loads, in the order asked: the main screen's come
// first; the effects, panels and tutorial art behind them wait for their first draw once this
// much is in, so that art the player may never see in a run holds no memory from the start.
constexpr long long kPreloadBytes = 4ll << 20;

// Components are clamped and rounded to the nearest step, so 0.5 gives 127.5 and then 128.
SDL_Color ToSdl(Color c) {
  auto u = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

// Whole output pixels of a length, as SDL's software renderer takes them (truncated), with a
// little room for the float noise of a product such as 124 × 1.0.
int Pixels(float v) { return static_cast<int>(v + 1e-3f); }
// For positions, which may be negative: -0.5 gives -1 here, where the truncation in Pixels would
// give 0 and shift the picture by a pixel.
int Floor(float v) { return static_cast<int>(std::floor(v + 1e-3f)); }

}  // namespace

// Both pointers stay null for a borrowed renderer, which is then left alone. The renderer goes
// first because it draws into the surface.
SdlRenderer::Owned::~Owned() {
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Vec2 canvas) : renderer_(renderer), canvas_(canvas), maker_(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0) log::Error("SDL_ttf: {}", TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // A software renderer draws into memory that keeps its pixels; a GPU's back buffer does not.
  SDL_RendererInfo info{};
  // If the query fails the output counts as not retained, which costs full redraws but never
  // relies on old pixels.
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
  // The constructor runs its Layout before the surface is handed over, so the flags and the layout
  // are set again below, this time with the size read from the surface itself.
  auto out = std::make_unique<SdlRenderer>(r, canvas);
  out->owned_.renderer = r;
  out->owned_.surface = surface;
  out->eagerPreload_ = false;
  out->retained_ = true;
  out->Layout();
  return out;
}

SdlRenderer::~SdlRenderer() = default;

// Recomputes the output size, scale and offset. With a 720×1280 canvas on a 1080×1280 output, the
// scale is min(1.5, 1) = 1 and the offset is (180, 0), leaving a bar of 180 pixels on each side.
// An unusable size from SDL falls back to the canvas size.
void SdlRenderer::Layout() {
  int w = 0, h = 0;
  if (owned_.surface) {
    w = owned_.surface->w;
    h = owned_.surface->h;
  } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = static_cast<int>(canvas_.x);
    h = static_cast<int>(canvas_.y);
  }
  // After a resize the previous commands describe another layout, so the next End must draw
  // everything.
  if (w != outW_ || h != outH_) valid_ = false;
  outW_ = w;
  outH_ = h;
  // Fitted and centred, as SDL's logical size would: bars fill the rest.
  scale_ = std::min(static_cast<float>(w) / canvas_.x, static_cast<float>(h) / canvas_.y);
  // Floored so that the canvas origin falls on a whole output pixel.
  offset_ = {std::floor((static_cast<float>(w) - canvas_.x * scale_) * 0.5f), std::floor((static_cast<float>(h) - canvas_.y * scale_) * 0.5f)};
}

float SdlRenderer::OutputScale() const { return scale_; }

// Inverse of the mapping in Layout. A point in the bars gives a coordinate outside the canvas;
// nothing is clamped.
Vec2 SdlRenderer::OutputToCanvas(Vec2 p) const { return {(p.x - offset_.x) / scale_, (p.y - offset_.y) / scale_}; }

size_t SdlRenderer::cachedTextures() const {
  return rasters_.size() + fonts_.size();
}

// The frame number moves on first, so that textures used from here on are dated to this frame.
// Layout must precede recording, since commands are stored in output pixels. The last frame's
// commands stay in previous_ for End to compare with.
void SdlRenderer::Begin(Color clear) {
  maker_.NextFrame();
  Layout();
  clear_ = clear;
  commands_.clear();
  clipped_ = false;
  stats_ = {};
}

void SdlRenderer::SetClip(const Rect* clip) {
  if (!clip) {
    clipped_ = false;
    return;
  }
  clipped_ = true;
  clip_ = {static_cast<int>(std::floor(clip->x * scale_ + offset_.x)), static_cast<int>(std::floor(clip->y * scale_ + offset_.y)),
           static_cast<int>(std::ceil(clip->w * scale_)), static_cast<int>(std::ceil(clip->h * scale_))};
  // An empty clip is kept as a clip of no area, so Push drops everything until the clip changes;
  // it does not mean unclipped.
  if (clip_.w <= 0 || clip_.h <= 0) clip_ = {0, 0, 0, 0};
}

// ---- recording

bool SdlRenderer::Preload(std::string_view asset, Vec2 size) {
  // Loading can come before the first Begin or after a resize, so the scale is refreshed to
  // rasterise at the size that will be drawn.
  Layout();
  if (asset.ends_with(".ttf")) {
    if (!eagerPreload_) return std::filesystem::exists(assets::Path(asset));
    return fonts_.Font(asset, static_cast<int>(std::max(8.f, size.y)), 0) != nullptr;
  }
  if (!eagerPreload_) {
    // Drawn later, if ever: only whether it is there.
    bool there = std::filesystem::exists(assets::Path(asset));
    if (!there) log::Warning("cannot load image {}: no such file", assets::Path(asset).string());
    return there;
  }
  const int w = std::max(1, Pixels(size.x * scale_)), h = std::max(1, Pixels(size.y * scale_));
  const long long bytes = 4ll * w * h;
  // The budget is tested per picture: one of 720×1280 pixels takes 3,686,400 of the 4,194,304
  // bytes, so a second is only checked for existence, while a small one after it can still fit.
  if (preloaded_ + bytes > kPreloadBytes) {
    bool there = std::filesystem::exists(assets::Path(asset));
    if (!there) log::Warning("cannot load image {}: no such file", assets::Path(asset).string());
    return there;
  }
  preloaded_ += bytes;
  return rasters_.Raster(asset, w, h, true) != nullptr;
}

// Every command passes here. Bounds are cut to the output and the clip, and a command that can't
// show (empty bounds or zero alpha) is dropped before it is counted. The hash is taken once the
// clip and bounds have their final values.
void SdlRenderer::Push(Command c) {
  IRect out{0, 0, outW_, outH_};
  auto intersect = [](IRect a, IRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return IRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  };
  // Stored by value, because replay happens in End, when clip_ may hold a later clip.
  c.clipped = clipped_;
  c.clip = clip_;
  c.bounds = intersect(c.bounds, out);
  if (c.clipped) c.bounds = intersect(c.bounds, {clip_.x, clip_.y, clip_.w, clip_.h});
  if (c.bounds.Empty() || c.mod.a == 0) return;
  c.hash = c.ContentHash();
  ++stats_.commands;
  if (c.texture && !c.exact) ++stats_.scaled;
  commands_.push_back(c);
}

// Works out the pixels a copy may touch, then records it. Bounds may be too large but not too
// small: End skips a command in any dirty area its bounds don't meet.
void SdlRenderer::Copy(const Texture* t, SDL_Rect src, SDL_FRect dst, SDL_Color mod, double rotation, int flip) {
  Command c;
  c.texture = t;
  c.textureId = t->id;
  c.src = src;
  c.mod = mod;
  c.rotation = rotation;
  c.flip = flip;
  // Exact means one source pixel per output pixel, with no turning or mirroring.
  c.exact = rotation == 0 && flip == 0 && Pixels(dst.w) == src.w && Pixels(dst.h) == src.h;
  if (c.exact) {
    // Onto whole pixels: the copy is a plain blit, and what it covers is known exactly.
    dst = {static_cast<float>(Floor(dst.x)), static_cast<float>(Floor(dst.y)), static_cast<float>(src.w), static_cast<float>(src.h)};
    c.bounds = {static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h};
  } else if (rotation == 0) {
    // Scaled copies get a margin for partly covered edge pixels: x = 10.4 with width 20.2 gives
    // bounds from 9 to 33, around a picture that ends at 30.6.
    c.bounds = {Floor(dst.x) - 1, Floor(dst.y) - 1, static_cast<int>(std::ceil(dst.w)) + 3, static_cast<int>(std::ceil(dst.h)) + 3};
  } else {
    // The box around the turned rectangle.
    double r = rotation * 3.14159265358979 / 180.0;
    // Absolute values make the box right for any angle: 100×50 turned by 90 degrees needs about
    // 50×100.
    double c0 = std::abs(std::cos(r)), s0 = std::abs(std::sin(r));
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
  // A corner can't exceed half the shorter side: 100×20 with radius 30 is drawn with radius 10.
  // Below one pixel a plain rectangle is used, as it is when no plate can be had.
  radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
  if (radius >= 1.f) {
    int w = Pixels(r.w), h = Pixels(r.h);
    if (w >= 1 && h >= 1) {
      if (Texture* plate = rasters_.Plate(w, h, radius)) {
        Copy(plate, {0, 0, w, h}, {r.x, r.y, static_cast<float>(w), static_cast<float>(h)}, c, 0, 0);
        return;
      }
    }
  }
  // The texture stays null, which is how Replay tells a fill from a copy.
  Command cmd;
  cmd.mod = c;
  cmd.exact = true;
  // As SDL's software renderer rounds a filled rectangle.
  cmd.dst = {static_cast<float>(static_cast<int>(r.x)), static_cast<float>(static_cast<int>(r.y)), static_cast<float>(std::max(static_cast<int>(r.w), 1)),
             static_cast<float>(std::max(static_cast<int>(r.h), 1))};
  cmd.bounds = {static_cast<int>(cmd.dst.x), static_cast<int>(cmd.dst.y), static_cast<int>(cmd.dst.w), static_cast<int>(cmd.dst.h)};
  Push(cmd);
}

// The sign of a size means mirroring, so its absolute value gives the extent. Without an asset
// this is a plain or rounded fill; otherwise the picture comes from Part when little of it shows,
// or from Raster.
void SdlRenderer::DrawImage(const ImageDraw& d) {
  float w = std::abs(d.size.x), h = std::abs(d.size.y);
  if (w <= 0 || h <= 0) return;
  float f = Clamp01(d.fillAmount);
  const float s = scale_;
  SDL_FRect dst{(d.center.x - w * 0.5f) * s + offset_.x, (d.center.y - h * 0.5f) * s + offset_.y, w * s, h * s};
  SDL_Color tint = ToSdl(d.tint);
  if (d.asset.empty()) {
    if (d.fill == FillMethod::Horizontal) {
      dst.w *= f;
    } else {
      // Vertical fill grows from the bottom: at 0.25 a box 100 high starts 75 lower and is 25
      // high.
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
    // Under 60% visible: 300 of 720 columns at full height is about 42% and asks for a part, 500
    // columns is about 69% and takes the whole raster. A null from Part falls through to the whole
    // raster too.
    if (shown * 10 < static_cast<long long>(pw) * ph * 6) {
      // The part is relative to the picture: with its left edge at -200 and the output starting at
      // 0, it begins at column 200.
      if (Texture* t = rasters_.Part(d.asset, pw, ph, {x0 - ix, y0 - iy, x1 - x0, y1 - y0})) {
        Copy(t, {0, 0, t->w, t->h}, {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(t->w), static_cast<float>(t->h)}, tint, 0, 0);
        return;
      }
    }
  }
  Texture* t = rasters_.Raster(d.asset, pw, ph, false);
  if (!t) {
    // A missing picture still shows where it should be.
    Fill(dst, 8 * s, SDL_Color{200, 60, 200, static_cast<Uint8>(tint.a / 2)});
    return;
  }
  // Raster may hand back another size while the picture is being scaled. Only at the right size
  // can a partial fill take its source pixel count as the drawn size and stay 1:1: 101 columns at
  // 0.5 give 51 in both.
  bool exact = t->w == pw && t->h == ph;
  SDL_Rect src{0, 0, t->w, t->h};
  if (f < 1) {
    if (d.fill == FillMethod::Horizontal) {
      src.w = std::max(1, static_cast<int>(std::lround(t->w * f)));
      dst.w = exact ? static_cast<float>(src.w) : dst.w * f;
    } else {
      int sh = std::max(1, static_cast<int>(std::lround(t->h * f)));
      // Keeps the bottom rows of the picture, matching a fill that rises from below.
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

Vec2 SdlRenderer::MeasureText(std::string_view text, std::string_view font, float fontSize) {
  // The same whole pixel size as DrawText picks, so that a text measured to fit is drawn so.
  int px = std::max(4, static_cast<int>(std::lround(fontSize * scale_)));
  TTF_Font* f = fonts_.Font(font, px, 0);
  // No font, an empty text or a failed measurement all give a zero size.
  if (!f || text.empty()) return {};
  int w = 0, h = 0;
  // The view need not end in a null character, so SDL_ttf gets a string copy.
  if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w) / scale_, static_cast<float>(h) / scale_};
}

// Texts are rendered at output pixel size and placed 1:1. The outline is a texture of its own,
// recorded first so that the text lies over it.
void SdlRenderer::DrawText(const TextDraw& t) {
  const float s = scale_;
  int px = std::max(4, static_cast<int>(std::lround(t.fontSize * s)));
  int wrapPx = t.wrap ? std::max(1, static_cast<int>(t.box.w * s)) : 0;
  auto place = [&](const Texture* tex, float grow) {
    float w = static_cast<float>(tex->w) / s, h = static_cast<float>(tex->h) / s;
    // Left and right alignment push the outline outwards by its thickness, to keep it level with
    // the text; centring needs no shift. An outline of 2 at scale 1.5 is 3 pixels, so grow is 2
    // canvas units.
    float x = t.align == TextAlign::Left ? t.box.x - grow : t.align == TextAlign::Right ? t.box.x + t.box.w - w + grow : t.box.x + (t.box.w - w) * 0.5f;
    float y = t.box.y + (t.box.h - h) * 0.5f;
    return SDL_FRect{x * s + offset_.x, y * s + offset_.y, static_cast<float>(tex->w), static_cast<float>(tex->h)};
  };
  if (t.outline > 0) {
    int opx = std::max(1, static_cast<int>(std::lround(t.outline * s)));
    if (Texture* o = fonts_.Text(t, px, opx, wrapPx)) Copy(o, {0, 0, o->w, o->h}, place(o, static_cast<float>(opx) / s), ToSdl(t.outlineColor), 0, 0);
  }
  if (Texture* tex = fonts_.Text(t, px, 0, wrapPx)) Copy(tex, {0, 0, tex->w, tex->h}, place(tex, 0), ToSdl(t.color), 0, 0);
}

// ---- drawing

void SdlRenderer::Replay(const Command& c, const IRect* area) {
  SDL_Rect clip;
  const SDL_Rect* use = nullptr;
  if (c.clipped || area) {
    IRect r = area ? *area : IRect{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    if (c.clipped && area) {
      int x0 = std::max(r.x, c.clip.x), y0 = std::max(r.y, c.clip.y);
      r = {x0, y0, std::min(r.x + r.w, c.clip.x + c.clip.w) - x0, std::min(r.y + r.h, c.clip.y + c.clip.h) - y0};
    }
    // The clip and the area may not meet, giving a zero or negative size; then nothing is drawn or
    // counted.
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
  // Colour and alpha modulation stay set on the texture, which several commands may share, so they
  // are set before each copy.
  SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
  SDL_SetTextureAlphaMod(tex, c.mod.a);
  if (c.rotation == 0 && c.flip == 0) {
    SDL_RenderCopyF(renderer_, tex, &c.src, &c.dst);
  } else {
    // A null centre turns the picture about the middle of dst, the same point Copy used for its
    // bounds.
    SDL_RenderCopyExF(renderer_, tex, &c.src, &c.dst, c.rotation, nullptr, static_cast<SDL_RendererFlip>(c.flip));
  }
}

void SdlRenderer::End() {
  // Runs before the comparison and the replay, since both take the commands with their hidden
  // flags set.
  stats_.hidden += occlusion_.HideCovered(commands_);
  // An output that keeps its pixels, still showing the last frame, is drawn again only where
  // this one differs.
  std::vector<IRect> areas;
  // Old pixels can be reused only if the output keeps them, they still show the last frame and the
  // background is the same.
  if (!retained_ || !valid_ || !(clear_ == lastClear_)) {
    areas = {IRect{0, 0, outW_, outH_}};
  } else {
    areas = sdl::DirtyRegions(commands_, previous_, outW_, outH_);
  }
  SDL_Color clear = ToSdl(clear_);
  bool full = areas.size() == 1 && areas[0] == IRect{0, 0, outW_, outH_};
  if (full) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    for (const Command& c : commands_) {
      if (!c.hidden) Replay(c, nullptr);
    }
    stats_.full = true;
    stats_.area = static_cast<long long>(outW_) * outH_;
  } else {
    for (const IRect& r : areas) {
      SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_RenderSetClipRect(renderer_, &rect);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
      SDL_RenderFillRect(renderer_, &rect);
      // The fills and copies replayed next need blending, so it is restored before them.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      for (const Command& c : commands_) {
        if (c.hidden) continue;
        const IRect& b = c.bounds;
        // Rectangles that merely touch don't overlap: bounds covering 10 to 20 are skipped for an
        // area starting at 20.
        if (b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h) Replay(c, &r);
      }
      stats_.area += static_cast<long long>(r.w) * r.h;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A window shows the frame; one that keeps its pixels needs no new frame when nothing changed.
  if (!owned_.surface && (!retained_ || full || !areas.empty())) SDL_RenderPresent(renderer_);
  // This frame becomes the one to compare with; the older list is emptied by the next Begin.
  previous_.swap(commands_);
  valid_ = true;
  lastClear_ = clear_;
  if (maker_.frame() % 60 == 0) Trim();
}

// Replays over the output without presenting. It needs the last frame's textures alive, and its
// draw calls add to that frame's drawn count.
void SdlRenderer::RedrawLastFrame(bool withHidden) {
  SDL_Color clear = ToSdl(lastClear_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  for (const Command& c : previous_) {
    if (withHidden || !c.hidden) Replay(c, nullptr);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::Trim() {
  // Drop what has not been drawn for a while once the caches grow.
  long long bytes = 0;
  size_t count = 0;
  rasters_.Tally(bytes, count);
  fonts_.Tally(bytes, count);
  // The limits are soft: even above them, textures used within the last kUnusedFrames frames are
  // kept, so a busy scene can stay over.
  if (count <= kTextureLimit && bytes <= kBytesLimit) return;
  rasters_.DropUnused(kUnusedFrames);
  fonts_.DropUnused(kUnusedFrames);
}

bool SdlRenderer::ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) const {
  // The size is the one from the latest Layout, which the commands were recorded for.
  w = outW_;
  h = outH_;
  return sdl::ReadOutputPixels(renderer_, w, h, argb);
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) { return sdl::WriteScreenshot(renderer_, owned_.surface, file); }

}  // namespace engine
