#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

SDL_Color ToSdl(Color c) {
  auto u = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Raster sizes are rounded up to steps, so that an image growing in a scale tween is not
// rasterised again every frame.
int Bucket(float px) {
  int v = std::max(1, static_cast<int>(std::ceil(px)));
  int step = v <= 64 ? 16 : v <= 256 ? 32 : 64;
  return (v + step - 1) / step * step;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Vec2 canvas) : renderer_(renderer), canvas_(canvas) {
  if (!TTF_WasInit() && TTF_Init() != 0) log::Error("SDL_ttf: {}", TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  return out;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

float SdlRenderer::OutputScale() const {
  if (surface_) return 1.f;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0) return 1.f;
  return std::min(static_cast<float>(w) / canvas_.x, static_cast<float>(h) / canvas_.y);
}

void SdlRenderer::Begin(Color clear) {
  ++frame_;
  SDL_Color c = ToSdl(clear);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)), static_cast<int>(std::ceil(clip->w)),
             static_cast<int>(std::ceil(clip->h))};
  if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::End() {
  if (!surface_) SDL_RenderPresent(renderer_);
  Trim();
}

void SdlRenderer::Trim() {
  // Drop what has not been drawn for a while once the caches grow.
  auto trim = [this](std::unordered_map<std::string, Texture>& cache, size_t limit) {
    if (cache.size() <= limit) return;
    for (auto it = cache.begin(); it != cache.end();) {
      if (frame_ - it->second.lastUsed > 120) {
        SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  trim(texts_, 512);
  trim(textures_, 768);
}

SdlRenderer::Texture* SdlRenderer::GetTexture(std::string_view asset, int w, int h) {
  bool svg = EndsWith(asset, ".svg");
  std::string key(asset);
  if (svg) key += "@" + std::to_string(w) + "x" + std::to_string(h);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (missing_.count(std::string(asset))) return nullptr;
  SDL_Surface* surface = nullptr;
  auto path = assets::Path(asset);
  if (svg) {
    auto bytes = ReadFile(path);
    if (bytes) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
      surface = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(path.c_str());
  }
  if (!surface) {
    log::Warning("cannot load image {}: {}", path.string(), IMG_GetError());
    missing_[std::string(asset)] = true;
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  Texture t{tex, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return &(textures_[key] = t);
}

bool SdlRenderer::Preload(std::string_view asset, Vec2 size) {
  float s = OutputScale();
  if (EndsWith(asset, ".ttf")) return GetFont(asset, static_cast<int>(std::max(8.f, size.y)), 0) != nullptr;
  return GetTexture(asset, Bucket(size.x * s), Bucket(size.y * s)) != nullptr;
}

void SdlRenderer::FillRounded(const SDL_FRect& r, float radius, SDL_Color c) {
  radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
  if (radius < 1.f) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  constexpr int kSeg = 8;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  SDL_FPoint centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  v.push_back({centre, c, {0, 0}});
  const SDL_FPoint corners[4] = {{r.x + r.w - radius, r.y + radius}, {r.x + r.w - radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + r.h - radius}, {r.x + radius, r.y + radius}};
  for (int k = 0; k < 4; ++k) {
    float a0 = -90.f + 90.f * static_cast<float>(k);
    for (int s = 0; s <= kSeg; ++s) {
      float a = (a0 + 90.f * static_cast<float>(s) / kSeg) * 3.14159265f / 180.f;
      v.push_back({{corners[k].x + std::cos(a) * radius, corners[k].y + std::sin(a) * radius}, c, {0, 0}});
    }
  }
  int n = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i == n ? 1 : i + 1);
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::DrawImage(const ImageDraw& d) {
  float w = std::abs(d.size.x), h = std::abs(d.size.y);
  if (w <= 0 || h <= 0) return;
  float f = Clamp01(d.fillAmount);
  SDL_FRect dst{d.center.x - w * 0.5f, d.center.y - h * 0.5f, w, h};
  SDL_Color tint = ToSdl(d.tint);
  if (d.asset.empty()) {
    if (d.fill == FillMethod::Horizontal) {
      dst.w *= f;
    } else {
      dst.y += dst.h * (1 - f);
      dst.h *= f;
    }
    FillRounded(dst, d.cornerRadius, tint);
    return;
  }
  float s = OutputScale();
  Texture* t = GetTexture(d.asset, Bucket(w * s), Bucket(h * s));
  if (!t) {
    // A missing picture still shows where it should be.
    FillRounded(dst, 8, SDL_Color{200, 60, 200, static_cast<Uint8>(tint.a / 2)});
    return;
  }
  SDL_Rect src{0, 0, t->w, t->h};
  if (f < 1) {
    if (d.fill == FillMethod::Horizontal) {
      src.w = std::max(1, static_cast<int>(std::lround(t->w * f)));
      dst.w *= f;
    } else {
      int sh = std::max(1, static_cast<int>(std::lround(t->h * f)));
      src.y = t->h - sh;
      src.h = sh;
      dst.y += dst.h * (1 - f);
      dst.h *= f;
    }
  }
  SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t->texture, tint.a);
  int flip = (d.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (d.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
  if (d.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, t->texture, &src, &dst, d.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

TTF_Font* SdlRenderer::GetFont(std::string_view font, int px, int outlinePx) {
  std::string key = std::string(font) + "#" + std::to_string(px) + "#" + std::to_string(outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  auto path = assets::Path(font);
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    if (!missing_.count(std::string(font))) log::Warning("cannot open font {}: {}", path.string(), TTF_GetError());
    missing_[std::string(font)] = true;
    return nullptr;
  }
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = f;
  return f;
}

SdlRenderer::Texture* SdlRenderer::GetText(const TextDraw& t, int px, int outlinePx, int wrapPx) {
  std::string key = std::string(t.font) + "#" + std::to_string(px) + "#" + std::to_string(outlinePx) + "#" + std::to_string(wrapPx) + "#" +
                    std::to_string(static_cast<int>(t.align)) + "#" + std::string(t.text);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = GetFont(t.font, px, outlinePx);
  if (!f) return nullptr;
  std::string text(t.text);
  SDL_Surface* surface = nullptr;
  if (wrapPx > 0) {
    TTF_SetFontWrappedAlign(f, t.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                : t.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPx));
  } else {
    surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (!surface) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  Texture out{tex, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = out);
}

void SdlRenderer::DrawText(const TextDraw& t) {
  float s = OutputScale();
  int px = std::max(4, static_cast<int>(std::lround(t.fontSize * s)));
  int wrapPx = t.wrap ? std::max(1, static_cast<int>(t.box.w * s)) : 0;
  auto place = [&](Texture* tex, float grow) {
    float w = tex->w / s, h = tex->h / s;
    float x = t.align == TextAlign::Left ? t.box.x - grow : t.align == TextAlign::Right ? t.box.x + t.box.w - w + grow : t.box.x + (t.box.w - w) * 0.5f;
    float y = t.box.y + (t.box.h - h) * 0.5f;
    return SDL_FRect{x, y, w, h};
  };
  if (t.outline > 0) {
    int opx = std::max(1, static_cast<int>(std::lround(t.outline * s)));
    if (Texture* o = GetText(t, px, opx, wrapPx)) {
      SDL_Color c = ToSdl(t.outlineColor);
      SDL_SetTextureColorMod(o->texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(o->texture, c.a);
      SDL_FRect dst = place(o, static_cast<float>(opx) / s);
      SDL_RenderCopyF(renderer_, o->texture, nullptr, &dst);
    }
  }
  Texture* tex = GetText(t, px, 0, wrapPx);
  if (!tex) return;
  SDL_Color c = ToSdl(t.color);
  SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex->texture, c.a);
  SDL_FRect dst = place(tex, 0);
  SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) {
  if (surface_) return IMG_SavePNG(surface_, file.c_str()) == 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  SDL_Rect vp;
  SDL_RenderGetViewport(renderer_, &vp);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, file.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
