// How the off-screen renderer draws the game: only what changed, 1:1, nothing hidden, and
// nothing at all before the first draw.
#include "HeadlessDriver.h"
#include "Host.h"
#include "support/TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include "engine/scene/App.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Game {
  testing_support::TempFolder folder;
  std::ostringstream out, err;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<HeadlessDriver> driver;

  explicit Game(const std::string& name) : folder("drawing-" + name) {
    const fs::path& dir = folder.path();
    engine::assets::SetDir(DS_ASSET_DIR);
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    engine::Settings::Get().Override("Headless.startUnixTime=1700000000");
    engine::Random::Seed(3);
    engine::Platform::Get().SetDocumentFolder(dir);
    host = std::make_unique<HeadlessHost>();
    host->Start();
    driver = std::make_unique<HeadlessDriver>(*host, out, err);
  }
  void Do(const std::string& line) { ASSERT_TRUE(driver->Execute(line)) << line << ": " << err.str(); }
  engine::SdlRenderer& renderer() { return *host->renderer(); }
  const engine::SdlRenderer::FrameStats& Draw() {
    host->app().Draw();
    return renderer().lastFrame();
  }
};

TEST(Drawing, AHeadlessRunRasterisesNothingUntilItDraws) {
  Game g("lazy");
  g.Do("advance 3");
  EXPECT_EQ(g.renderer().cachedTextures(), 0u) << "loading the main screen rasterised pictures nobody saw";
  EXPECT_GT(g.Draw().rasterised, 0);
  EXPECT_GT(g.renderer().cachedTextures(), 0u);
}

TEST(Drawing, DrawingOnlyWhatChangedGivesTheWholePicture) {
  Game g("dirty");
  g.Do("advance 3");
  // A stretch of play drawn every frame: buying, boxes falling and opening, a drag onto the
  // field, a merge and its panel, the shop. Each frame's partial drawing must equal drawing
  // the frame in full.
  const std::vector<std::string> steps = {"tap bottombar/buy", "tap bottombar/buy", "tap bottombar/buy", "frames 20", "frames 200",
                                          "drag board/cell0 field", "frames 30", "drag board/cell2 board/cell1", "frames 40", "key back",
                                          "frames 30", "tap bottombar/shop", "frames 30", "key back", "frames 30"};
  int partial = 0, nothing = 0;
  std::vector<uint32_t> drawn, whole;
  int w = 0, h = 0;
  for (const auto& step : steps) {
    g.Do(step);
    for (int i = 0; i < 3; ++i) {
      g.Do("frames 1");
      const auto& stats = g.Draw();
      partial += !stats.full && stats.area > 0;
      nothing += stats.area == 0;
      ASSERT_TRUE(g.renderer().ReadPixels(drawn, w, h));
      g.renderer().RedrawLastFrame();
      ASSERT_TRUE(g.renderer().ReadPixels(whole, w, h));
      size_t differing = 0;
      for (size_t p = 0; p < drawn.size(); ++p) differing += drawn[p] != whole[p];
      ASSERT_EQ(differing, 0u) << "after '" << step << "', frame " << i;
    }
  }
  EXPECT_GT(partial, 10) << "frames should mostly redraw part of the screen";
  // Drawing the same frame twice draws nothing the second time.
  g.Draw();
  EXPECT_EQ(g.Draw().area, 0);
  EXPECT_GE(nothing, 0);
}

TEST(Drawing, ASettledScreenIsDrawnOneToOneAndHidesWhatIsCovered) {
  Game g("settled");
  g.Do("advance 3");
  g.Draw();
  g.Do("frames 10");
  const auto& stats = g.Draw();
  EXPECT_EQ(stats.scaled, 0) << "every picture at rest is copied at its own size";
  // The four open cells lie over locked-cell pictures; those, at least, are not drawn.
  EXPECT_GE(stats.hidden, 4);
  EXPECT_LT(stats.area, 720ll * 1280 / 4) << "a quiet main screen redraws little";
}

TEST(Drawing, WhatIsLeftOutWasCovered) {
  Game g("covered");
  // Screens with much drawn over much: the board under open cells, the main screen under the
  // celebration panel, the board under the shop.
  const std::vector<std::string> screens = {"advance 3", "tap bottombar/buy\ntap bottombar/buy\ntap bottombar/buy\nadvance 5\ndrag board/cell2 board/cell1\nadvance 1.5",
                                            "key back\nadvance 1\ntap bottombar/shop\nadvance 1"};
  std::vector<uint32_t> shown, all;
  int w = 0, h = 0;
  for (const auto& lines : screens) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) g.Do(line);
    g.Draw();
    const auto& stats = g.Draw();
    ASSERT_TRUE(g.renderer().ReadPixels(shown, w, h));
    g.renderer().RedrawLastFrame(true);
    ASSERT_TRUE(g.renderer().ReadPixels(all, w, h));
    size_t differing = 0;
    int worst = 0;
    for (size_t p = 0; p < shown.size(); ++p) {
      if (shown[p] == all[p]) continue;
      ++differing;
      for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(static_cast<int>((shown[p] >> s) & 255) - static_cast<int>((all[p] >> s) & 255)));
    }
    EXPECT_GT(stats.hidden, 0) << lines;
    // Left out or drawn, the picture is the same but for rounding where the same outline lies
    // over another (a cell's rim over the locked cell's).
    EXPECT_LE(worst, 4) << lines << ": " << differing << " pixels differ, " << stats.hidden << " hidden";
  }
}

}  // namespace
