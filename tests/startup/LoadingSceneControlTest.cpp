// The loading scene's bar against the game scene's load progress.
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Widgets.h"
#include "startup/LoadingSceneControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A back end whose every asset takes a few milliseconds to load, so that loading spans frames.
struct SlowLoader : engine::Renderer {
  // The loader keeps a reference to the clock the app runs on, so the time a load takes is time
  // the app sees pass.
  explicit SlowLoader(engine::VirtualClock& c) : clock(c) {}
  engine::VirtualClock& clock;
  void Begin(engine::Color) override {}
  void SetClip(const engine::Rect*) override {}
  void DrawImage(const engine::ImageDraw&) override {}
  void DrawText(const engine::TextDraw&) override {}
  engine::Vec2 MeasureText(std::string_view, std::string_view, float) override { return {}; }
  void End() override {}
  bool Preload(std::string_view, engine::Vec2) override {
    // At 3 ms each, the 120 assets below cost 0.36 s of virtual time, against frame steps of about
    // 0.017 s.
    clock.Advance(0.003);
    return true;
  }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }
  float OutputScale() const override { return 1; }
};

TEST(LoadingScene, BarNeverPassesTheProgressAndReachesExactlyOneBeforeTheSwitch) {
  engine::VirtualClock clock;
  SlowLoader loader(clock);
  engine::App app(clock, &loader, nullptr);
  engine::Image* bar = nullptr;
  LoadingSceneControl* control = nullptr;
  float lastFill = 0;
  bool sawFull = false;
  app.AddScene({"Loading", {}, [&] {
                  auto root = std::make_unique<engine::Node>("loading");
                  bar = root->Add<engine::Image>("bar");
                  bar->fillAmount = 0;
                  // The 1 matches the place of "Game" in the order of the AddScene calls, as the 0
                  // given to LoadScene matches "Loading".
                  control = root->Add<LoadingSceneControl>(1);
                  control->progressBar = bar;
                  return root;
                }});
  std::vector<engine::AssetRequest> assets(120, {"art/cell.svg", {10, 10}});
  app.AddScene({"Game", [&] { return assets; }, [] { return std::make_unique<engine::Node>("game"); }});
  app.LoadScene(0);
  // A load that never ends stops after 600 frames and then fails the scene name check, rather than
  // hanging the test.
  for (int i = 0; i < 600 && app.sceneName() != "Game"; ++i) {
    clock.Advance(1.0 / 60);
    app.Frame();
    // bar and control are raw pointers into the loading scene's tree, so they are read only while
    // that scene is the current one.
    if (app.sceneName() == "Loading" && bar) {
      EXPECT_GE(bar->fillAmount, lastFill);
      // Until everything is loaded the bar shows no more than has loaded.
      if (control->loadProgress() < 0.9f) EXPECT_LE(bar->fillAmount, control->loadProgress());
      lastFill = bar->fillAmount;
      // The comparison is exact: a bar that stops at 0.999 does not count. It must stand full at
      // the end of a frame in which "Loading" is still current.
      sawFull |= bar->fillAmount == 1.0f;
    }
  }
  EXPECT_EQ(app.sceneName(), "Game");
  EXPECT_GT(lastFill, 0.5f) << "the bar moved with the load";
  EXPECT_TRUE(sawFull);
}

}  // namespace
