#pragma once
// The node helpers every scene builder shares: pictures, plates, labels, gauges and buttons,
// each placed at a local position under its parent.
#include "engine/scene/Widgets.h"
#include "ui/VxLabel.h"

class AdCooldownLabel;

#include <functional>
#include <string>

namespace scenes {

// A picture that lets touches through to what lies under it.
engine::Image* Picture(engine::Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size, engine::Vec2 pos);
// A rounded plate of one colour.
engine::Image* Plate(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos, engine::Color colour, float radius);

struct TextStyle {
  engine::Color colour = engine::Color::White();
  engine::TextAlign align = engine::TextAlign::Center;
  bool outline = true;  // a dark outline keeps light text legible over art
  bool bold = true;
  // An amount: the font shrinks until the text fits the label's width (engine::Text::fit).
  bool fit = false;
};
VxLabel* Label(engine::Node* parent, const std::string& name, float fontSize, engine::Vec2 size, engine::Vec2 pos, const TextStyle& style = {});

// A text of the `defaults` string table by its key. A label bound to a key shows it again
// whenever the language changes; a label given a text keeps that text.
struct TextKey {
  std::string key;
};
VxLabel* Label(engine::Node* parent, const std::string& name, float fontSize, engine::Vec2 size, engine::Vec2 pos, const TextKey& text,
               const TextStyle& style = {});

engine::Slider* Gauge(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos, engine::Color fill);

// A button with its action; every button squashes and sounds by itself.
engine::Button* TapButton(engine::Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size, engine::Vec2 pos,
                          std::function<void()> action);
// A pill button with a bold caption.
engine::Button* CaptionButton(engine::Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size, engine::Vec2 pos,
                              const std::string& caption, std::function<void()> action);
engine::Button* CaptionButton(engine::Node* parent, const std::string& name, const std::string& sprite, engine::Vec2 size, engine::Vec2 pos,
                              const TextKey& caption, std::function<void()> action);

// The wait before the next advert reward ("2:41"), shown at `pos` under an advert button
// while the gate makes the player wait.
AdCooldownLabel* AdCountdown(engine::Node* button, engine::Vec2 pos, float fontSize = 24);

}  // namespace scenes
