#include "scene/EffectsScreen.h"

#include "engine/core/Settings.h"
#include "engine/scene/Widgets.h"
#include "hud/CoinEffectControl.h"
#include "hud/CoinEffectObject.h"
#include "hud/CoinUIEffectObject.h"
#include "hud/GemEffectControl.h"
#include "hud/GemEffectObject.h"
#include "scene/NodeHelpers.h"
#include "ui/Layout.h"

#include <cmath>

using engine::Color;
using engine::Vec2;

namespace scenes {

void BuildEffects(engine::Node* root) {
  const auto& settings = engine::Settings::Get();
  // Ten drills at double speed tick twenty times a second and a coin flies half a second.
  const int coins = settings.GetInt("Effects.coins", 20);
  const int gems = settings.GetInt("Effects.gems", 10);
  const int smallCoins = settings.GetInt("Effects.smallCoins", 20);

  auto* coinFx = root->Add<CoinEffectControl>();
  coinFx->CoinTransform = root->Find("topbar/coin");
  for (int i = 0; i < coins; ++i) coinFx->effectObjects.push_back(coinFx->Add<CoinEffectObject>(i));

  auto* gemFx = root->Add<GemEffectControl>();
  gemFx->localPosition = layout::kCanvas * 0.5f;
  gemFx->sortingLayer = layout::kLayerPopup;
  gemFx->sortingOrder = 50;
  auto* backdrop = gemFx->Add<engine::Image>("backdrop", "", layout::kCanvas);
  backdrop->color = Color{0, 0, 0, 0.55f};
  backdrop->raycastTarget = false;  // it dims; it never holds the player up
  gemFx->BackgroundObject = backdrop;
  gemFx->BackEffectObject = Picture(gemFx, "glow", "art/gem_glow.svg", {520, 520}, {});
  gemFx->GemPos = root->Find("topbar/gem");
  gemFx->Center = gemFx;
  // The gems' places: a loose ring around the centre, alternating near and far.
  for (int i = 0; i < gems; ++i) {
    auto* gem = gemFx->Add<GemEffectObject>(i);
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(gems, 1)) + 0.4f;
    float r = i % 2 ? 150.f : 230.f;
    gem->localPosition = {r * std::cos(a), r * std::sin(a)};
    gemFx->effectObjects.push_back(gem);
  }
  for (int i = 0; i < smallCoins; ++i) gemFx->CircleImages.push_back(gemFx->Add<CoinUIEffectObject>(i));
  // The small coins swing out to the left and up to the gold icon.
  auto* path0 = gemFx->Add<engine::Node>("coinPath0");
  path0->localPosition = {-250, -330};
  auto* path1 = gemFx->Add<engine::Node>("coinPath1");
  if (engine::Node* icon = root->Find("topbar/coin")) {
    path1->SetWorldPosition(icon->WorldPosition());
  }
  gemFx->CoinPath = {path0, path1};
}

}  // namespace scenes
