#include "scene/GameScenes.h"

#include "engine/scene/Widgets.h"
#include "scene/Layout.h"
#include "scene/MainScreen.h"
#include "startup/LoadingSceneControl.h"

#include <memory>

using engine::Color;
using engine::Image;
using engine::Node;
using engine::Text;
using engine::Vec2;

namespace scenes {
namespace {

Image* Region(Node* parent, const char* name, engine::Rect r, const char* sprite, Color tint) {
  auto* img = parent->Add<Image>(name, sprite, Vec2{r.w, r.h});
  img->localPosition = r.Center();
  img->color = tint;
  img->raycastTarget = false;
  return img;
}

std::unique_ptr<Node> BuildLoading() {
  auto root = std::make_unique<Node>("loading");
  auto* back = Region(root.get(), "background", {0, 0, layout::kCanvas.x, layout::kCanvas.y}, "art/sky.svg", Color::White());
  back->raycastTarget = true;
  auto* logo = root->Add<Image>("logo", "art/logo.svg", Vec2{560, 220});
  logo->localPosition = {360, 470};
  auto* barBack = root->Add<Image>("barBack", "art/gauge_back.svg", Vec2{520, 44});
  barBack->localPosition = {360, 900};
  auto* bar = root->Add<Image>("progressBar", "art/gauge_fill.svg", Vec2{500, 30});
  bar->localPosition = {360, 900};
  bar->fillAmount = 0;
  auto* caption = root->Add<Text>("caption", "Loading…", 30);
  caption->size = {520, 50};
  caption->localPosition = {360, 960};
  caption->outline = 2;
  auto* control = root->Add<LoadingSceneControl>(kGame);
  control->progressBar = bar;
  return root;
}

}  // namespace

std::vector<engine::AssetRequest> GameAssets() {
  return {
      {"fonts/DejaVuSans.ttf", {0, 32}},     {"fonts/DejaVuSans-Bold.ttf", {0, 32}}, {"art/earth_1.svg", {720, 500}},
      {"art/topbar.svg", {720, 110}},        {"art/bottombar.svg", {720, 190}},     {"art/circle_highlight.svg", {120, 120}},
  };
}

void Register(engine::App& app) {
  app.AddScene({"Loading", {}, BuildLoading});
  app.AddScene({"Game", GameAssets, BuildGameScene});
  app.LoadScene(kLoading);
}

}  // namespace scenes
