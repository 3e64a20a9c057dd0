#pragma once
// The widgets: image (also used as a sprite), text, button and slider. Scroll views and the
// recycling list live in ScrollView.h.
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Renderer.h"

#include <string>

namespace engine {

// Draws an asset (SVG or PNG) over its size, tinted; without an asset, a plain rectangle.
class Image : public Node {
 public:
  explicit Image(std::string name = {}, std::string sprite = {}, Vec2 size = {});
  std::string sprite;
  Color color = Color::White();
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 0;
  void Draw(Renderer& r, const DrawContext& ctx) override;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Node {
 public:
  explicit Text(std::string name = {}, std::string text = {}, float fontSize = 32);
  std::string text;
  std::string font = "fonts/DejaVuSans.ttf";
  FontStyle fontStyle = FontStyle::Normal;
  float fontSize = 32;
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  bool wrap = false;
  float outline = 0;
  Color outlineColor = Color::Rgb(0x202020);
  // Shrinks the font (never grows it) until the line fits the box's width, for texts whose
  // length the game does not know ahead (amounts). A wrapped text keeps its size.
  bool fit = false;
  static constexpr float kSmallestFit = 6;
  // The font size of the last draw: fontSize, or what fit shrank it to (fontSize before any).
  float shownFontSize() const { return shown_ > 0 ? shown_ : fontSize; }
  void Draw(Renderer& r, const DrawContext& ctx) override;

 private:
  float Fitted(Renderer& r, float size, float width);
  // The last fit, worked out again only when the text, font, size or box changes.
  std::string fitText_, fitFont_;
  float fitFrom_ = 0, fitWidth_ = 0, fitSize_ = 0;
  float shown_ = 0;
};

// An image that answers taps: it squashes while pressed and raises onClick on a click.
class Button : public Image {
 public:
  explicit Button(std::string name = {}, std::string sprite = {}, Vec2 size = {});
  Event<> onClick;
  bool interactable = true;
  float pressScale = 0.92f;
  // Drawn while not interactable.
  Color disabledColor = Color(0.6f, 0.6f, 0.6f, 1);
  bool OnPointerDown(PointerEvent& e) override;
  bool OnPointerUp(PointerEvent& e) override;
  bool OnPointerClick(PointerEvent& e) override;
  void Draw(Renderer& r, const DrawContext& ctx) override;

 private:
  Vec2 restScale_{1, 1};
  bool pressed_ = false;
  Tween press_;
};

// A horizontal bar from minValue to maxValue; value is kept inside the range. With
// `interactable`, dragging along it sets the value.
class Slider : public Node {
 public:
  explicit Slider(std::string name = {}, Vec2 size = {});
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  void SetValue(float v);
  float normalizedValue() const;
  std::string backSprite, fillSprite;
  Color backColor = Color::Rgb(0x2a2a3a);
  Color fillColor = Color::Rgb(0x6bd36b);
  float cornerRadius = 0;
  bool interactable = false;
  Event<float> onValueChanged;
  void Draw(Renderer& r, const DrawContext& ctx) override;
  bool OnPointerDown(PointerEvent& e) override;
  bool OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;

 private:
  void SetFromPointer(Vec2 p);
  float value_ = 0;
};

}  // namespace engine
