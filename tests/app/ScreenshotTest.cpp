// The picture stays the same: known screens, reached through the driver, against reference
// pictures (tests/app/screens/*.png). They were drawn by the renderer that drew every frame in
// full, and drawn again (by today's renderer, which DrawingTest checks against full frames) when
// the art and the field's layout changed on purpose.
//
// DS_WRITE_SCREENS=DIR writes this build's screens to DIR instead (to make new references).
#include "HeadlessDriver.h"
#include "Host.h"
#include "support/ScreenDifference.h"
#include "support/TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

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

using testing_support::Compare;
using testing_support::Difference;
using testing_support::Pixels;

// The game as the benchmarks play it: seeded, with a fixed start on the calendar.
struct Screens {
  testing_support::TempFolder folder{"screens"};
  fs::path dir = folder.path();
  std::ostringstream out, err;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<HeadlessDriver> driver;

  // firstPlay: a new player's game, which starts the tutorial; otherwise free play.
  explicit Screens(bool firstPlay = false) {
    engine::assets::SetDir(DS_ASSET_DIR);
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    engine::Settings::Get().Override("Headless.startUnixTime=1700000000");
    engine::Settings::Get().Override(firstPlay ? "GameControl.FinishTutorial=false" : "GameControl.FinishTutorial=true");
    engine::Random::Seed(1);
    engine::Platform::Get().SetDocumentFolder(dir);
    host = std::make_unique<HeadlessHost>();
    host->Start();
    driver = std::make_unique<HeadlessDriver>(*host, out, err);
  }
  void Do(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) ASSERT_TRUE(driver->Execute(line)) << line << ": " << err.str();
  }
  // Draws the screen and checks it against its reference.
  void Check(const std::string& name) {
    fs::path shot = dir / (name + ".png");
    ASSERT_TRUE(driver->Execute("screenshot " + shot.string())) << err.str();
    if (const char* write = std::getenv("DS_WRITE_SCREENS")) {
      fs::copy_file(shot, fs::path(write) / (name + ".png"), fs::copy_options::overwrite_existing);
      return;
    }
    Pixels now, before;
    ASSERT_TRUE(testing_support::LoadPixels(shot, now));
    ASSERT_TRUE(testing_support::LoadPixels(fs::path(DS_SOURCE_DIR) / "tests/app/screens" / (name + ".png"), before)) << name;
    ASSERT_EQ(now.w, before.w);
    ASSERT_EQ(now.h, before.h);
    Difference d = Compare(now, before);
    EXPECT_LE(d.mean, Difference::kMeanTolerance) << name << " (kept as " << shot << ")";
    EXPECT_LE(d.worstTile, Difference::kTileTolerance) << name << " (kept as " << shot << ")";
  }
};

TEST(Screenshot, KnownScreensLookAsTheyDid) {
  Screens s;
  s.Do("frames 2");
  s.Check("loading");
  s.Do("advance 3");
  s.Check("start");
  // Three drills bought; one sent to work, two merged: the new highest drill is celebrated
  // once the merge effect has played (0.8 s), its spiral closed 1.25 s later.
  s.Do("tap bottombar/buy\ntap bottombar/buy\ntap bottombar/buy\nadvance 5\ndrag board/cell0 field\ndrag board/cell2 board/cell1\nadvance 2.3");
  s.Check("merged");
  s.Do("key back\nadvance 1\ntap bottombar/shop\nadvance 1");
  s.Check("shop");
}

TEST(Screenshot, ANewPlayerSeesTheFingerOnTheBuyButton) {
  Screens s(true);
  s.Do("advance 3");
  s.Check("first-play");
}

}  // namespace
