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
#include "engine/scene/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SdlRenderer final : public Renderer {
 public:
  // Takes an existing renderer (not owned). Its pictures are rasterised while a scene loads.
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

  // What the last frame did, for tests and benchmarks.
  struct FrameStats {
    int commands = 0;    // pictures, texts and fills recorded
    int hidden = 0;      // of them, covered entirely by a later one
    int drawn = 0;       // draw calls made (a command drawn into two dirty rectangles counts twice)
    int rasterised = 0;  // pictures and plates rasterised in this frame
    long long rasterisedPixels = 0;
    int scaled = 0;      // copies that are not 1:1 (scaled, turned or mirrored)
    bool full = false;   // the whole output was drawn
    long long area = 0;  // output pixels drawn again
  };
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
  struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const IRect&) const = default;
  };
  // A texture the renderer made: a raster of a picture, a text or a plate. Its pixels never
  // change, so its id stands for its content in frame comparisons.
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t id = 0;
    uint64_t lastUsed = 0;
    uint64_t made = 0;           // the frame that drew it first (0: made ahead of drawing)
    IRect part;                  // a raster of only this part of a picture (empty: all of it)
    int wholeW = 0, wholeH = 0;  // the size of that picture
    IRect core;                  // the largest rectangle it covers entirely
    std::vector<uint8_t> alpha;  // each pixel's coverage (small pictures only)
  };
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
  struct Command {
    const Texture* texture = nullptr;  // null: a plain rectangle in `mod`
    uint64_t textureId = 0;
    SDL_Rect src{};
    SDL_FRect dst{};
    bool exact = false;  // an unscaled copy onto whole pixels
    SDL_Color mod{};
    double rotation = 0;
    int flip = 0;
    bool clipped = false;
    SDL_Rect clip{};
    IRect bounds;  // every output pixel it can touch
    bool hidden = false;
    uint64_t hash = 0;
    bool SameAs(const Command& o) const;
  };
  struct PairKey {
    uint64_t under, over;
    int dx, dy;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const;
  };

  Texture* Raster(std::string_view asset, int w, int h, bool now);
  Texture* Rasterise(Asset& a, std::string_view asset, int w, int h, bool drawing, IRect part);
  Texture* Part(std::string_view asset, int w, int h, IRect part);
  Texture* Plate(int w, int h, float radius);
  Texture* GetText(const TextDraw& t, int px, int outlinePx, int wrapPx);
  TTF_Font* GetFont(std::string_view font, int px, int outlinePx);
  std::unique_ptr<Texture> Adopt(SDL_Surface* surface, bool keepAlpha);
  void Fill(const SDL_FRect& r, float radius, SDL_Color c);
  void Copy(const Texture* t, SDL_Rect src, SDL_FRect dst, SDL_Color mod, double rotation, int flip);
  void Push(Command c);
  void HideCovered();
  bool Covers(const Command& over, const Command& under);
  std::vector<IRect> Changed();
  void DrawCommand(const Command& c, const IRect* area);
  void Trim();
  void Layout();

  SDL_Renderer* renderer_;
  SDL_Surface* surface_ = nullptr;  // off-screen only
  bool ownsRenderer_ = false;
  bool eagerPreload_ = true;
  bool retained_ = false;
  bool valid_ = false;
  Vec2 canvas_;
  // Canvas to output: output = canvas × scale_ + offset.
  float scale_ = 1;
  Vec2 offset_;
  int outW_ = 0, outH_ = 0;
  Color clear_;
  Color lastClear_;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  bool clipped_ = false;
  SDL_Rect clip_{};
  std::vector<Command> commands_, previous_;
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Asset, StringHash, std::equal_to<>> assets_;
  std::unordered_map<std::string, std::unique_ptr<Texture>> texts_;
  std::unordered_map<uint64_t, std::unique_ptr<Texture>> plates_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, bool> missingFonts_;
  std::unordered_map<PairKey, bool, PairHash> covers_;
  FrameStats stats_;
};

}  // namespace engine
