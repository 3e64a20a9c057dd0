#pragma once
// Draws the scene through an SDL renderer: a window's (hardware or software) or an off-screen
// software renderer for headless runs and screenshots. SVG art is rasterised at the size it is
// drawn (times the output scale) and cached; texts are rendered with SDL_ttf and cached.
#include "engine/scene/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class SdlRenderer final : public Renderer {
 public:
  // Takes an existing renderer (not owned) that has the canvas as its logical size.
  SdlRenderer(SDL_Renderer* renderer, Vec2 canvas);
  // An off-screen software renderer of the canvas size (owns its surface).
  static std::unique_ptr<SdlRenderer> Offscreen(Vec2 canvas);
  ~SdlRenderer() override;

  void Begin(Color clear) override;
  void SetClip(const Rect* clip) override;
  void DrawImage(const ImageDraw& image) override;
  void DrawText(const TextDraw& text) override;
  void End() override;
  bool Preload(std::string_view asset, Vec2 size) override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  float OutputScale() const override;

  SDL_Renderer* sdl() const { return renderer_; }
  size_t cachedTextures() const { return textures_.size(); }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  Texture* GetTexture(std::string_view asset, int w, int h);
  Texture* GetText(const TextDraw& t, int px, int outlinePx, int wrapPx);
  TTF_Font* GetFont(std::string_view font, int px, int outlinePx);
  void FillRounded(const SDL_FRect& r, float radius, SDL_Color c);
  void Trim();

  SDL_Renderer* renderer_;
  SDL_Surface* surface_ = nullptr;  // off-screen only
  bool ownsRenderer_ = false;
  Vec2 canvas_;
  uint64_t frame_ = 0;
  std::unordered_map<std::string, Texture> textures_;
  std::unordered_map<std::string, Texture> texts_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, bool> missing_;
};

}  // namespace engine
