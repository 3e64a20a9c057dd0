#pragma once
// Draws the scene through an SDL renderer: a window's (hardware or software) or an off-screen
// software renderer for headless runs and screenshots.
//
// A frame is recorded first and drawn at End, which lets the renderer draw only what shows:
// - Pictures are rasterised at the exact pixel size they are drawn and cached per size, so
//   that a copy is 1:1. While a picture's size keeps changing (a scale tween) it is drawn
//   scaled from the nearest raster instead, and rasterised once its size has held.
// - Rounded plates are cached as textures; a plain rectangle is one fill.
// - A picture that a later opaque one covers entirely is not drawn.
// - Where the output keeps its pixels from one frame to the next (the off-screen surface, a
//   software window), only the rectangles in which the recorded frame differs from the last
//   one are drawn again; on a GPU the whole frame is drawn, as it is cheap there.
// Canvas coordinates (720×1280 logical pixels) are mapped to the output by this class, fitted
// and centred, so that every copy lands on whole output pixels.
// This class maps, records and replays the frame; its parts have rooms of their own:
// RasterCache (pictures and plates), FontCache (fonts and texts), Occlusion (what is covered),
// DirtyRegions (what changed), Screenshot (reading the output back); SdlTexture and
// DrawCommand are what they pass around.
#include "engine/scene/Renderer.h"
#include "engine/sdl/DrawCommand.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/Occlusion.h"
#include "engine/sdl/RasterCache.h"
#include "engine/sdl/SdlTexture.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

class SdlRenderer final : public Renderer {
 public:
  // Takes an existing renderer (not owned). The first few megabytes of its pictures are rasterised
  // while a scene loads; the rest when first drawn.
  SdlRenderer(SDL_Renderer* renderer, Vec2 canvas);
  // An off-screen software renderer of the canvas size (owns its surface). Nothing is
  // rasterised before it is first drawn: a headless run that never draws never pays for it.
  static std::unique_ptr<SdlRenderer> Offscreen(Vec2 canvas);
  ~SdlRenderer() override;

  void Begin(Color clear) override;
  void SetClip(const Rect* clip) override;
  void DrawImage(const ImageDraw& image) override;
  void DrawText(const TextDraw& text) override;
  Vec2 MeasureText(std::string_view text, std::string_view font, float fontSize) override;
  void End() override;
  bool Preload(std::string_view asset, Vec2 size) override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  float OutputScale() const override;

  // The canvas point under an output pixel (a window's mouse position in pixels).
  Vec2 OutputToCanvas(Vec2 outputPixel) const;
  // The output lost its pixels (the window was uncovered or recreated): draw all of the next frame.
  void Invalidate() { valid_ = false; }
  // Whether frames redraw only what changed (the output keeps its pixels).
  bool retained() const { return retained_; }
  // An output known to keep its pixels between frames though it is a GPU's (a browser canvas
  // made to keep its drawing buffer).
  void KeepsPixels() {
    retained_ = true;
    valid_ = false;
  }

  // What the last frame did, for tests and benchmarks.
  using FrameStats = sdl::FrameStats;
  const FrameStats& lastFrame() const { return stats_; }

  // Draws the last frame again in full, over what the frame drew: a test's way to check that
  // drawing only the changed rectangles gives the same picture, and (with the hidden commands
  // drawn too) that what was left out was indeed covered.
  void RedrawLastFrame(bool withHidden = false);
  // The output's pixels (0xAARRGGBB, row by row).
  bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) const;

  SDL_Renderer* sdl() const { return renderer_; }
  size_t cachedTextures() const;

 private:
  using IRect = sdl::IRect;
  using Texture = sdl::Texture;
  using Command = sdl::DrawCommand;
  // What an off-screen renderer made for itself; declared first, so freed after the textures.
  struct Owned {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned();
  };

  void Fill(const SDL_FRect& r, float radius, SDL_Color c);
  void Copy(const Texture* t, SDL_Rect src, SDL_FRect dst, SDL_Color mod, double rotation, int flip);
  void Push(Command c);
  void Replay(const Command& c, const IRect* area);
  void Trim();
  void Layout();

  Owned owned_;
  SDL_Renderer* renderer_;
  bool eagerPreload_ = true;
  long long preloaded_ = 0;  // bytes rasterised ahead
  bool retained_ = false;
  bool valid_ = false;
  Vec2 canvas_;
  // Canvas to output: output = canvas × scale_ + offset.
  float scale_ = 1;
  Vec2 offset_;
  int outW_ = 0, outH_ = 0;
  Color clear_;
  Color lastClear_;
  bool clipped_ = false;
  SDL_Rect clip_{};
  FrameStats stats_;
  sdl::TextureMaker maker_;
  sdl::RasterCache rasters_{maker_, stats_};
  sdl::FontCache fonts_{maker_};
  sdl::Occlusion occlusion_;
  std::vector<Command> commands_, previous_;
};

}  // namespace engine
