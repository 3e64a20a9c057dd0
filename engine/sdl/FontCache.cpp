/*
 * Opens fonts and rasterises texts on first use, and answers later requests from maps keyed by
 * strings. On a miss, Text gets the handle from Font, renders a surface and has the TextureMaker
 * turn it into a texture. A hit stamps the texture with the current frame, so that DropUnused
 * spares it; font handles stay open until destruction.
 */
#include "engine/sdl/FontCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine::sdl {

// Must run while the SDL renderer and SDL_ttf are still up, as the textures and fonts belong to
// them.
FontCache::~FontCache() {
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t->texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void FontCache::Tally(long long& bytes, size_t& count) const {
  for (auto& [k, t] : texts_) {
    bytes += 4ll * t->w * t->h + static_cast<long long>(t->alpha.size());
    ++count;
  }
}

void FontCache::DropUnused(uint64_t frames) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (maker_.Unused(*it->second, frames)) {
      SDL_DestroyTexture(it->second->texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

TTF_Font* FontCache::Font(std::string_view font, int px, int outlinePx) {
  std::string key = std::string(font) + "#" + std::to_string(px) + "#" + std::to_string(outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  auto path = assets::Path(font);
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    // Goes by file name alone, so another size of the same font does not warn again, though
    // opening it is still tried.
    if (!missingFonts_.count(std::string(font))) log::Warning("cannot open font {}: {}", path.string(), TTF_GetError());
    missingFonts_[std::string(font)] = true;
    return nullptr;
  }
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = f;
  return f;
}

Texture* FontCache::Text(const TextDraw& t, int px, int outlinePx, int wrapPx) {
  std::string key = std::string(t.font) + "#" + std::to_string(px) + "#" + std::to_string(outlinePx) + "#" + std::to_string(wrapPx) + "#" +
                    std::to_string(static_cast<int>(t.align)) + "#" + std::string(t.text);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second->lastUsed = maker_.frame();
    return it->second.get();
  }
  TTF_Font* f = Font(t.font, px, outlinePx);
  if (!f) return nullptr;
  std::string text(t.text);
  SDL_Surface* surface = nullptr;
  if (wrapPx > 0) {
    // The alignment is state of the shared font handle, so it is set before each wrapped render.
    TTF_SetFontWrappedAlign(f, t.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                : t.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPx));
  } else {
    surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (!surface) return nullptr;
  auto out = maker_.Adopt(surface, false);
  SDL_FreeSurface(surface);
  if (!out) return nullptr;
  // The map holds unique_ptrs, so the returned pointer survives rehashing and stays valid until
  // DropUnused erases the text.
  return (texts_[key] = std::move(out)).get();
}

}  // namespace engine::sdl
