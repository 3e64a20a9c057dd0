#pragma once
// A two-state tab button of the shop panel: element 0 of each pair is the off look, 1 the on
// look. SetOn switches the look and the tab's content; `isOn` is the tab's configured state.
#include "engine/scene/Widgets.h"

#include <array>
#include <string>

class StoreToggleBtn : public engine::Button {
 public:
  StoreToggleBtn(std::string name, engine::Vec2 size);

  bool isOn = false;
  engine::Text* BtnText = nullptr;
  engine::Image* BtnImage = this;
  // The text's shadow is its outline.
  engine::Text* TextShadow = nullptr;
  std::array<std::string, 2> BtnSprite;
  std::array<engine::Color, 2> TextColor{engine::Color::Rgb(0xd8dcef), engine::Color::White()};
  std::array<engine::Color, 2> ShadowColor{engine::Color(0, 0, 0, 0.35f), engine::Color(0, 0, 0, 0.7f)};
  engine::Node* ToggledObject = nullptr;
  // The node whose order puts the tab that is on over its neighbours.
  engine::Node* canvas = this;

  void SetOn(bool On);
};
