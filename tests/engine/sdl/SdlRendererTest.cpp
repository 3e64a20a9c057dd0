// The off-screen renderer on small scenes of its own: what it leaves out as covered, and how
// little of a mostly clipped picture it rasterises. (How it draws the whole game is in
// tests/app/DrawingTest.cpp.)
#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

TEST(SdlRenderer, APictureIsLeftOutOnlyWhereAnOpaqueOneCoversIt) {
  VirtualClock clock;
  auto renderer = SdlRenderer::Offscreen({720, 1280});
  ASSERT_NE(renderer, nullptr);
  engine::assets::SetDir(DS_ASSET_DIR);
  App app(clock, renderer.get(), nullptr);
  app.AddScene({"test", {}, [] {
                  auto root = std::make_unique<Node>("root");
                  auto square = [&](const char* name, Vec2 at, float side) {
                    auto* s = root->Add<Image>(name, "", Vec2{side, side});
                    s->localPosition = at;
                    s->color = Color::Rgb(0xff0000);
                  };
                  square("middle", {360, 640}, 20);  // under the coin's solid middle
                  square("corner", {318, 598}, 24);  // inside the coin's box, outside its round
                  auto* small = root->Add<Image>("small", "art/coin.svg", Vec2{24, 24});  // the same, as a picture
                  small->localPosition = {402, 682};
                  auto* coin = root->Add<Image>("coin", "art/coin.svg", Vec2{120, 120});
                  coin->localPosition = {360, 640};
                  return root;
                }});
  app.LoadScene(0);
  app.Frame();
  app.Draw();
  EXPECT_EQ(renderer->lastFrame().hidden, 1) << "only the square under the middle is covered";
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  EXPECT_EQ(px[static_cast<size_t>(590) * w + 310], 0xffff0000u) << "the corner square shows";
  EXPECT_NE(px[static_cast<size_t>(682) * w + 402], px[5]) << "the small coin shows";
}

TEST(SdlRenderer, APictureMostlyClippedAwayIsRasterisedWhereItShows) {
  VirtualClock clock;
  auto renderer = SdlRenderer::Offscreen({720, 1280});
  ASSERT_NE(renderer, nullptr);
  engine::assets::SetDir(DS_ASSET_DIR);
  App app(clock, renderer.get(), nullptr);
  app.AddScene({"test", {}, [] {
                  auto root = std::make_unique<Node>("root");
                  auto* view = root->Add<Node>("view");  // a band 100 pixels high
                  view->size = {720, 100};
                  view->localPosition = {360, 300};
                  view->clipChildren = true;
                  auto* sky = view->Add<Image>("sky", "art/sky.svg", Vec2{720, 400});
                  sky->localPosition = {0, 120};  // its top 100 rows of 400 show
                  return root;
                }});
  app.LoadScene(0);
  app.Frame();
  app.Draw();
  EXPECT_EQ(renderer->lastFrame().rasterised, 1);
  EXPECT_EQ(renderer->lastFrame().rasterisedPixels, 720 * 100);
  EXPECT_EQ(renderer->lastFrame().scaled, 0);
}

}  // namespace
