// The picture stays the same: known screens, reached through the driver, against reference
// pictures (tests/app/screens/*.png). They were drawn by the renderer that drew every frame in
// full, and drawn again (by today's renderer, which DrawingTest checks against full frames) when
// the art and the field's layout changed on purpose.
//
// DS_WRITE_SCREENS=DIR writes this build's screens to DIR instead (to make new references).
#include "HeadlessDriver.h"
#include "Host.h"
#include "support/TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_image.h>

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

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
};

bool Load(const fs::path& file, Pixels& out) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.argb.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    std::copy(row, row + s->w, out.argb.begin() + static_cast<long>(y) * s->w);
  }
  SDL_FreeSurface(s);
  return true;
}

// How far two pictures are apart: the mean difference of a colour channel (0 … 255) over the
// whole picture, and over the worst 32 × 32 tile.
struct Difference {
  double mean = 0;
  double worstTile = 0;
};

Difference Compare(const Pixels& a, const Pixels& b) {
  constexpr int kTile = 32;
  Difference d;
  long long total = 0;
  for (int ty = 0; ty < a.h; ty += kTile) {
    for (int tx = 0; tx < a.w; tx += kTile) {
      long long sum = 0, n = 0;
      for (int y = ty; y < std::min(ty + kTile, a.h); ++y) {
        for (int x = tx; x < std::min(tx + kTile, a.w); ++x, ++n) {
          uint32_t p = a.argb[static_cast<size_t>(y) * a.w + x], q = b.argb[static_cast<size_t>(y) * b.w + x];
          for (int shift = 0; shift < 24; shift += 8) sum += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255));
        }
      }
      total += sum;
      d.worstTile = std::max(d.worstTile, static_cast<double>(sum) / (3.0 * static_cast<double>(n)));
    }
  }
  d.mean = static_cast<double>(total) / (3.0 * static_cast<double>(a.argb.size()));
  return d;
}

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
    ASSERT_TRUE(Load(shot, now));
    ASSERT_TRUE(Load(fs::path(DS_SOURCE_DIR) / "tests/app/screens" / (name + ".png"), before)) << name;
    ASSERT_EQ(now.w, before.w);
    ASSERT_EQ(now.h, before.h);
    Difference d = Compare(now, before);
    // Pictures rasterised at their drawn size rather than scaled from a larger raster differ
    // along their edges (tiles up to about 15 apart); a picture left out, moved or coloured
    // differently puts some tile much further apart.
    EXPECT_LE(d.mean, 2.0) << name << " (kept as " << shot << ")";
    EXPECT_LE(d.worstTile, 24.0) << name << " (kept as " << shot << ")";
  }
};

TEST(Screenshot, KnownScreensLookAsTheyDid) {
  Screens s;
  s.Do("frames 2");
  s.Check("loading");
  s.Do("advance 3");
  s.Check("start");
  // Three drills bought; one sent to work, two merged: the new highest drill is celebrated.
  s.Do("tap bottombar/buy\ntap bottombar/buy\ntap bottombar/buy\nadvance 5\ndrag board/cell0 field\ndrag board/cell2 board/cell1\nadvance 1.5");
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
