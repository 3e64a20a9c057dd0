#pragma once
// The frame every panel shares: a dimmed screen that catches the touches behind it, the panel
// art with its title ribbon, and the scale tween that opens and closes it; and the close cross.
#include "engine/scene/Widgets.h"
#include "ui/UIPanelBack.h"
#include "scene/NodeHelpers.h"
#include "ui/VxLabel.h"

#include <string>

namespace scenes {

// The inks of text on the panels.
inline constexpr engine::Color kInk = engine::Color::Rgb(0x3b2a1a);  // dark text on the cream panel
inline constexpr engine::Color kGoldInk = engine::Color::Rgb(0xffe27a);
inline constexpr engine::Color kGemInk = engine::Color::Rgb(0xffb8e6);

struct PanelFrame {
  engine::Image* box;
  VxLabel* title;  // null without a title
};

// The title is a text as it is (empty: no ribbon), or a string-table key the title follows.
PanelFrame MakeFrame(UIPanelBack* panel, engine::Vec2 size, engine::Vec2 centre, const std::string& title);
PanelFrame MakeFrame(UIPanelBack* panel, engine::Vec2 size, engine::Vec2 centre, const TextKey& title);
engine::Button* CloseCross(UIPanelBack* panel, engine::Image* box);

}  // namespace scenes
