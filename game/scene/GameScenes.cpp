#include "scene/GameScenes.h"

#include "engine/scene/Widgets.h"
#include "scene/Layout.h"
#include "startup/GameControl.h"
#include "startup/GameTimer.h"
#include "startup/Loading.h"
#include "startup/LoadingSceneControl.h"
#include "startup/VxGameControl.h"
#include "startup/VxMainControl.h"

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

std::unique_ptr<Node> BuildGame() {
  auto root = std::make_unique<Node>("game");
  // Components that others reach, made before any of them starts.
  root->Add<VxMainControl>();
  auto* dev = root->Add<VxGameControl>();
  auto* gameControl = root->Add<GameControl>();
  root->Add<GameTimer>();

  // The main screen's regions, top to bottom.
  Region(root.get(), "field", layout::kField, "art/earth_1.svg", Color::White());
  Region(root.get(), "board", layout::kBoard, "", Color::Rgb(0x3b2a20));
  Region(root.get(), "topbar", layout::kTopBar, "art/topbar.svg", Color::White());
  Region(root.get(), "bottombar", layout::kBottomBar, "art/bottombar.svg", Color::White());

  auto* devLabel = root->Add<Text>("devMode", "DEV", 22);
  devLabel->size = {80, 30};
  devLabel->localPosition = {680, 125};
  devLabel->color = Color::Rgb(0xff5050);
  dev->devObjects.push_back(devLabel);
  gameControl->DevObjects.push_back(devLabel);

  root->Add<Loading>();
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
  app.AddScene({"Game", GameAssets, BuildGame});
  app.LoadScene(kLoading);
}

}  // namespace scenes
