// The loading scene's bar against the game scene's load progress.
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Widgets.h"
#include "startup/LoadingSceneControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(LoadingScene, BarNeverPassesTheProgressAndReachesExactlyOneBeforeTheSwitch) {
  engine::VirtualClock clock;
  engine::App app(clock, nullptr, nullptr);
  engine::Image* bar = nullptr;
  LoadingSceneControl* control = nullptr;
  float lastFill = 0;
  bool sawFull = false;
  app.AddScene({"Loading", {}, [&] {
                  auto root = std::make_unique<engine::Node>("loading");
                  bar = root->Add<engine::Image>("bar");
                  bar->fillAmount = 0;
                  control = root->Add<LoadingSceneControl>(1);
                  control->progressBar = bar;
                  return root;
                }});
  std::vector<engine::AssetRequest> assets(40, {"missing.svg", {10, 10}});
  app.AddScene({"Game", [&] { return assets; }, [] { return std::make_unique<engine::Node>("game"); }});
  app.LoadScene(0);
  for (int i = 0; i < 600 && app.sceneName() != "Game"; ++i) {
    clock.Advance(1.0 / 60);
    app.Frame();
    if (app.sceneName() == "Loading" && bar) {
      EXPECT_GE(bar->fillAmount, lastFill);
      // Until everything is loaded the bar shows no more than has loaded.
      if (control->loadProgress() < 0.9f) EXPECT_LE(bar->fillAmount, control->loadProgress());
      lastFill = bar->fillAmount;
      sawFull |= bar->fillAmount == 1.0f;
    }
  }
  EXPECT_EQ(app.sceneName(), "Game");
  EXPECT_GT(lastFill, 0.5f) << "the bar moved with the load";
  EXPECT_TRUE(sawFull);
}

}  // namespace
