/*
 * Gives a panel its common frame: a dimming sheet over the canvas, a box, an optional title ribbon
 * and the tween that scales the box open. The panel keeps the sheet and the tween, while the
 * caller gets the box to fill and the title, which is null when the title text is empty.
 */
#include "scene/PanelFrame.h"

#include "scene/NodeHelpers.h"
#include "ui/Layout.h"
#include "text/TextUnit.h"
#include "ui/UIAnimTween.h"

#include <memory>

using engine::Color;
using engine::Vec2;

namespace scenes {

PanelFrame MakeFrame(UIPanelBack* panel, Vec2 size, Vec2 centre, const std::string& title) {
  panel->sortingLayer = layout::kLayerPanel;
  // Added before the box so that it lies behind it.
  auto* dim = panel->Add<engine::Image>("dim", "", layout::kCanvas);
  dim->localPosition = layout::kCanvas * 0.5f;
  dim->color = Color(0.02f, 0.02f, 0.06f, 0.62f);
  dim->SetActive(false);
  panel->BackgroundObject = dim;

  auto* box = panel->Add<engine::Image>("box", "art/panel.svg", size);
  box->localPosition = centre;
  VxLabel* t = nullptr;
  if (!title.empty()) {
    // For a 600 by 800 box the ribbon is 520 wide and centred at y -338, its top edge 23 below the
    // box's.
    auto* ribbon = Plate(box, "ribbon", {size.x - 80, 78}, {0, -size.y * 0.5f + 62}, Color::Rgb(0x2f6fd6), 22);
    t = Label(ribbon, "title", 40, {size.x - 110, 70}, {0, -2});
    t->SetText(title);
  }

  panel->tween = std::make_unique<UIAnimTween>();
  panel->tween->UIObjectTransform = box;
  panel->tween->_type = UIAnimTween::AnimType::scale;
  panel->tween->StartValue = {0, 0};
  panel->tween->EndValue = {1, 1};
  panel->tween->duration = 0.25f;
  // OutBack overshoots, so the box swells slightly past full size before settling.
  panel->tween->_ease = engine::Ease::OutBack;
  panel->tween->Snap(false);
  return {box, t};
}

PanelFrame MakeFrame(UIPanelBack* panel, Vec2 size, Vec2 centre, const TextKey& title) {
  // A ribbon made for the key's text, then bound so that it follows the language.
  PanelFrame f = MakeFrame(panel, size, centre, TextUnit::GetText(StringFileName::defaults, title.key));
  // A key whose text is empty at build time gets no ribbon, hence nothing to bind.
  if (f.title) f.title->Bind(StringFileName::defaults, title.key);
  return f;
}

engine::Button* CloseCross(UIPanelBack* panel, engine::Image* box) {
  // For a 600 by 800 box this is (266, -366); the 76-wide button then juts 4 units past both
  // edges.
  Vec2 corner{box->size.x * 0.5f - 34, -box->size.y * 0.5f + 34};
  return TapButton(box, "close", "art/close.svg", {76, 76}, corner, [panel] { panel->HideUI(); });
}

}  // namespace scenes
