/*
 * Creates the small widgets that the scene builders are made of, each added to its parent, placed
 * at a local position and returned for further settings. The helpers build on one another: a plate
 * is a picture with a colour and rounded corners, and a caption button is a tap button with a
 * label inside it. A change to a basic helper therefore reaches every one built on it.
 */
#include "scene/NodeHelpers.h"

#include "ads/AdCooldownLabel.h"

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace scenes {

engine::Image* Picture(Node* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos) {
  auto* img = parent->Add<engine::Image>(name, sprite, size);
  img->localPosition = pos;
  // Without this, a coin or icon laid on a button would take the tap meant for the button.
  img->raycastTarget = false;
  return img;
}

engine::Image* Plate(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Color colour, float radius) {
  auto* img = Picture(parent, name, "", size, pos);
  img->color = colour;
  img->cornerRadius = radius;
  return img;
}

VxLabel* Label(Node* parent, const std::string& name, float fontSize, Vec2 size, Vec2 pos, const TextStyle& style) {
  auto* l = parent->Add<VxLabel>(name, fontSize);
  l->size = size;
  l->localPosition = pos;
  l->align = style.align;
  l->fontStyle = style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  l->color = style.colour;
  l->fit = style.fit;
  // With the outline off, the label's own outline settings are left as they were, not cleared.
  if (style.outline) {
    l->outline = 2;
    l->outlineColor = Color(0, 0, 0, 0.6f);
  }
  return l;
}

engine::Slider* Gauge(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Color fill) {
  auto* s = parent->Add<engine::Slider>(name, size);
  s->localPosition = pos;
  s->backSprite = "art/gauge_back.svg";
  s->fillSprite = "art/gauge_fill.svg";
  s->backColor = Color::White();
  s->fillColor = fill;
  return s;
}

engine::Button* TapButton(Node* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos, std::function<void()> action) {
  auto* b = parent->Add<engine::Button>(name, sprite, size);
  b->localPosition = pos;
  b->onClick.Add(std::move(action));
  return b;
}

engine::Button* CaptionButton(Node* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos, const std::string& caption,
                              std::function<void()> action) {
  auto* b = TapButton(parent, name, sprite, size, pos, std::move(action));
  // The label is as large as the button and sits 2 higher, since y grows downwards.
  Label(b, "label", 32, size, {0, -2})->SetText(caption);
  return b;
}

// Chosen only when the caller writes TextKey{...}; a bare string literal goes to the overload
// above and is shown as it is.
engine::Button* CaptionButton(Node* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos, const TextKey& caption,
                              std::function<void()> action) {
  auto* b = TapButton(parent, name, sprite, size, pos, std::move(action));
  Label(b, "label", 32, size, {0, -2}, caption);
  return b;
}

// Applies the style through the plain overload first, then binds the key, so both kinds of label
// look the same.
VxLabel* Label(Node* parent, const std::string& name, float fontSize, Vec2 size, Vec2 pos, const TextKey& text, const TextStyle& style) {
  VxLabel* l = Label(parent, name, fontSize, size, pos, style);
  l->Bind(StringFileName::defaults, text.key);
  return l;
}

AdCooldownLabel* AdCountdown(Node* button, Vec2 pos, float fontSize) {
  auto* cooldown = button->Add<AdCooldownLabel>();
  cooldown->localPosition = pos;
  cooldown->label = Label(cooldown, "time", fontSize, {140, fontSize + 10}, {0, 0}, {.colour = engine::Color::Rgb(0xffe27a)});
  // Only the inner label is hidden; the cooldown node itself stays active, and reaches the label
  // through its field.
  cooldown->label->SetActive(false);
  return cooldown;
}

}  // namespace scenes
