#pragma once
// The SDL renderer's fonts (one per file, pixel size and outline) and its texts rasterised in
// white as textures, which a copy tints. A font that cannot be opened is reported once.
#include "engine/scene/Renderer.h"
#include "engine/sdl/SdlTexture.h"

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::sdl {

class FontCache {
 public:
  explicit FontCache(TextureMaker& maker) : maker_(maker) {}
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Null when the font cannot be opened.
  TTF_Font* Font(std::string_view font, int px, int outlinePx);
  // The text at px pixels (its outline alone when outlinePx > 0), wrapped at wrapPx (0: one line).
  Texture* Text(const TextDraw& t, int px, int outlinePx, int wrapPx);

  size_t size() const { return texts_.size(); }
  // Adds the text textures' bytes and number.
  void Tally(long long& bytes, size_t& count) const;
  // Drops the texts unused for more than `frames` frames.
  void DropUnused(uint64_t frames);

 private:
  TextureMaker& maker_;
  std::unordered_map<std::string, std::unique_ptr<Texture>> texts_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, bool> missingFonts_;
};

}  // namespace engine::sdl
