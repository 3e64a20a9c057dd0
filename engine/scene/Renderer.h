#pragma once
// What the scene needs from a drawing back end. Coordinates are canvas coordinates (logical
// pixels of the 720×1280 canvas); the back end scales them to its output.
#include "engine/core/Math.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class FillMethod { Horizontal, Vertical };

struct ImageDraw {
  std::string_view asset;  // "art/drill_7.svg"; empty draws a plain rectangle in the tint
  Vec2 center;
  Vec2 size;               // on the canvas, scale applied
  float rotation = 0;      // degrees, clockwise
  Color tint;
  float fillAmount = 1;    // the part drawn: from the left (horizontal) or the bottom (vertical)
  FillMethod fill = FillMethod::Horizontal;
  float cornerRadius = 0;  // plain rectangles only
};

enum class TextAlign { Left, Center, Right };

struct TextDraw {
  std::string_view text;  // UTF-8
  std::string_view font;  // "fonts/DejaVuSans.ttf"
  float fontSize = 32;     // canvas pixels
  Color color;
  Rect box;                // the text is placed in this box
  TextAlign align = TextAlign::Center;
  bool wrap = false;
  float outline = 0;       // canvas pixels, drawn in outlineColor behind the text
  Color outlineColor = Color::Black();
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Begin(Color clear) = 0;
  virtual void SetClip(const Rect* clip) = 0;  // null: no clipping
  virtual void DrawImage(const ImageDraw& image) = 0;
  virtual void DrawText(const TextDraw& text) = 0;
  // The size (canvas pixels) of one line of text as DrawText draws it at this font size, without
  // outline; zero when the font cannot be opened.
  virtual Vec2 MeasureText(std::string_view text, std::string_view font, float fontSize) = 0;
  virtual void End() = 0;
  // Loads an asset into the cache ahead of its first use; false when it cannot be loaded.
  virtual bool Preload(std::string_view asset, Vec2 size) = 0;
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  // Output pixels per canvas pixel.
  virtual float OutputScale() const = 0;
};

}  // namespace engine
