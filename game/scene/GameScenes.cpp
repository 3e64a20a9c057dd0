/*
 * Puts the game's two scenes into the application and starts the first. Register gives each scene
 * a name, an asset list and a builder. The loading scene is built here: a sky, a logo and a gauge,
 * with a LoadingSceneControl that holds the gauge and the index of the scene to come. The game
 * scene is built elsewhere, but GameAssets lists here the pictures, fonts and sounds it wants
 * ready, each picture at a size in which it is drawn.
 */
#include "scene/GameScenes.h"

#include "engine/scene/Widgets.h"
#include "ui/Layout.h"
#include "scene/GameState.h"
#include "scene/MainScreen.h"
#include "scene/NodeHelpers.h"
#include "startup/LoadingSceneControl.h"

#include <memory>
#include <string>

using engine::Color;
using engine::Image;
using engine::Node;
using engine::Text;
using engine::Vec2;

namespace scenes {
namespace {

// The caller gets the whole tree through the unique_ptr. The control's pointer to the bar stays
// good because both nodes belong to the same root.
std::unique_ptr<Node> BuildLoading() {
  auto root = std::make_unique<Node>("loading");
  // A sky of the canvas's shape: the window keeps the canvas's shape, so the sun stays round.
  auto* back = Picture(root.get(), "background", "art/sky_tall.svg", layout::kCanvas, layout::kCanvas * 0.5f);
  // The sky fills the canvas, so a touch during loading lands on it.
  back->raycastTarget = true;
  auto* logo = root->Add<Image>("logo", "art/logo.svg", Vec2{560, 220});
  logo->localPosition = {360, 470};
  auto* barBack = root->Add<Image>("barBack", "art/gauge_back.svg", Vec2{520, 44});
  barBack->localPosition = {360, 900};
  auto* bar = root->Add<Image>("progressBar", "art/gauge_fill.svg", Vec2{500, 30});
  bar->localPosition = {360, 900};
  // The gauge starts empty. Its 500 by 30 fill shares a centre with the 520 by 44 back, which
  // leaves a rim of 10 at each end and 7 above and below; moving one means moving the other.
  bar->fillAmount = 0;
  auto* caption = root->Add<Text>("caption", "Loading…", 30);
  caption->size = {520, 50};
  caption->localPosition = {360, 960};
  caption->outline = 2;
  auto* control = root->Add<LoadingSceneControl>(kGame);
  control->progressBar = bar;
  AddLoadingState(root.get());
  return root;
}

}  // namespace

// An entry is a file together with a size, so a picture drawn at two sizes needs two entries, as
// box_white has at 116 and at 50. Sizes must follow the screens' builders: the speed button asks
// for icon_speed at 96 by 96, and the entry here says the same.
std::vector<engine::AssetRequest> GameAssets() {
  // What the main screen shows at once, at the sizes it is drawn, and every sound; drills of
  // higher levels load when they first appear.
  std::vector<engine::AssetRequest> assets = {
      {"fonts/DejaVuSans.ttf", {0, 32}},     {"fonts/DejaVuSans-Bold.ttf", {0, 32}}, {"art/topbar.svg", {720, 120}},
      {"art/bottombar.svg", {720, 190}},     {"art/sky.svg", {720, 400}},            {"art/ground_top.svg", {720, 400}},
      {"art/earth_1.svg", {720, 400}},       {"art/drill_slot.svg", {130, 52}},      {"art/cell.svg", {124, 124}},
      {"art/cell_locked.svg", {124, 124}},   {"art/cell_edge.svg", {136, 136}},      {"art/box_white.svg", {116, 116}},
      {"art/box_gold.svg", {116, 116}},      {"art/box_white.svg", {50, 50}},      {"art/trash.svg", {96, 96}},            {"art/sort.svg", {84, 84}},
      {"art/coin.svg", {54, 54}},            {"art/gem.svg", {54, 54}},              {"art/level_badge.svg", {86, 86}},
      {"art/level_badge.svg", {44, 44}},     {"art/gauge_back.svg", {190, 30}},      {"art/gauge_fill.svg", {190, 30}},
      {"art/burst.svg", {190, 190}},         {"art/exp_orb.svg", {44, 44}},          {"art/work_mark.svg", {40, 40}},
      {"art/icon_shop.svg", {96, 96}},       {"art/panel.svg", {600, 420}},          {"art/button_green.svg", {230, 86}},
      {"art/button_grey.svg", {230, 86}},    {"art/circle_highlight.svg", {120, 120}},
      {"art/icon_upgrade.svg", {96, 96}},    {"art/icon_achievement.svg", {96, 96}}, {"art/badge.svg", {32, 32}},
      {"art/icon_speed.svg", {96, 96}},      {"art/mark_x2.svg", {46, 46}},          {"art/ufo.svg", {144, 96}},
      {"art/ufo_trail.svg", {150, 60}},     {"art/gold_rush_top.svg", {720, 90}},  {"art/gold_rush_bottom.svg", {720, 90}},
      {"art/gold_rush_left.svg", {90, 320}}, {"art/gold_rush_right.svg", {90, 320}},
      {"art/drill_slot_front.svg", {130, 52}}, {"art/sky_tall.svg", {720, 1280}},
  };
  // The earning and merge effects and the scrolling ground.
  for (const char* layer : {"art/earth_2.svg", "art/earth_3.svg", "art/earth_4.svg"}) assets.push_back({layer, {720, 400}});
  for (engine::AssetRequest fx : {engine::AssetRequest{"art/coin.svg", {40, 40}}, engine::AssetRequest{"art/coin.svg", {34, 34}},
                                  engine::AssetRequest{"art/gem.svg", {64, 64}}, engine::AssetRequest{"art/gem_glow.svg", {520, 520}},
                                  engine::AssetRequest{"art/box_open.svg", {150, 150}}}) {
    assets.push_back(fx);
  }
  // The first-play tutorial's finger, circle and mask.
  for (const char* finger : {"finger_release", "finger_click", "finger_tap", "finger_down_release", "finger_down_click", "finger_down_tap"}) assets.push_back({std::string("art/") + finger + ".svg", {128, 128}});
  assets.push_back({"art/circle_highlight.svg", {240, 240}});
  assets.push_back({"art/tutorial_mask.svg", {720, 1280}});
  // Levels 1 to 3 at two sizes each give six entries, from drill_1.svg at 112 by 112 to
  // drill_3.svg at 96 by 120.
  for (int lv = 1; lv <= 3; ++lv) {
    assets.push_back({"art/drill_" + std::to_string(lv) + ".svg", {112, 112}});
    assets.push_back({"art/drill_" + std::to_string(lv) + ".svg", {96, 120}});
  }
  for (const char* sound : {"popup", "drillDrop", "coinUp", "startDrill", "merge", "maxDrillLv1", "claim", "deny", "trash", "ufo",
                            "speedUp", "fiveTimes", "drillGift", "goldReward", "field"}) {
    // A sound has no drawn size, so its size stays empty; "popup" becomes sounds/popup.wav.
    assets.push_back({std::string("sounds/") + sound + ".wav", {}});
  }
  return assets;
}

// Scenes carry no index of their own, so the order of these calls must match kLoading = 0 and
// kGame = 1. LoadScene comes last because the scene has to be known before it can start.
void Register(engine::App& app) {
  app.AddScene({"Loading", {}, BuildLoading});
  app.AddScene({"Game", GameAssets, BuildGameScene});
  app.LoadScene(kLoading);
}

}  // namespace scenes
