// Where the window opens: the largest window of the canvas's shape on the display, or where
// the player left it when that is still on a display.
#include "engine/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FitWindow;
using engine::PlaceWindow;
using engine::WindowFrame;
using engine::WindowRect;

// The shape is 9:16, so a window keeps it exactly in whole pixels only when its size is a multiple
// of 9 by 16.
constexpr engine::Vec2 kCanvas{720, 1280};

// Gives the size before the position, the reverse of the x, y, w, h order in the tables'
// initialisers.
std::string Show(const WindowRect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," + std::to_string(r.y);
}

// The default frame allows 40 pixels of title bar and 8 of border on the other sides.
TEST(WindowPlacement, TheWindowIsTheLargestOfTheCanvasShapeThatFitsTheUsableArea) {
  struct Case {
    const char* display;
    WindowRect usable;
    WindowRect window;
  };
  // For 1366x768, the frame leaves 768 - 40 - 8 = 720 rows, or 45 units of 16, hence 405x720; x is
  // (1366 - 405) / 2, rounded down to 480. For 1920x1080, 1032 rows hold 64 whole units, and the 8
  // rows left over are split, putting y at 44.
  const Case cases[] = {
      {"1024x1400 portrait", {0, 0, 1024, 1400}, {134, 44, 756, 1344}},
      {"1920x1080 less a 40-pixel panel", {0, 0, 1920, 1040}, {681, 40, 558, 992}},
      {"1920x1080", {0, 0, 1920, 1080}, {672, 44, 576, 1024}},
      {"1366x768", {0, 0, 1366, 768}, {480, 40, 405, 720}},
      {"800x600", {0, 0, 800, 600}, {247, 44, 306, 544}},
      {"3840x2160", {0, 0, 3840, 2160}, {1326, 40, 1188, 2112}},
      {"a narrow, tall one: the width decides", {0, 0, 600, 2000}, {12, 504, 576, 1024}},
      {"a second display right of the first", {1920, 0, 1366, 768}, {2400, 40, 405, 720}},
      {"320x240", {0, 0, 320, 240}, {106, 40, 108, 192}},
      // Smaller than an eighth of the canvas cannot fit: the smallest window, title bar on the screen.
      {"160x120", {0, 0, 160, 120}, {35, 40, 90, 160}},
      {"no usable area reported", {0, 0, 0, 0}, {8, 40, 360, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const WindowRect got = FitWindow(c.usable, kCanvas);
    EXPECT_EQ(got, c.window) << Show(got);
    // Cross-multiplied, so integer division cannot hide a pixel of error.
    EXPECT_EQ(got.w * 16, got.h * 9) << "the canvas's shape, to the pixel";
  }
}

TEST(WindowPlacement, ATallerTitleBarLeavesLessHeight) {
  // 1080 - 64 - 8 leaves 1008 rows, exactly 63 units of 16, so y sits right under the title bar.
  EXPECT_EQ(FitWindow({0, 0, 1920, 1080}, kCanvas, WindowFrame{64, 8, 8, 8}), (WindowRect{676, 64, 567, 1008}));
}

TEST(WindowPlacement, ACanvasWithoutASmallCommonUnitIsFittedByScale) {
  // 701 and 1283 have no common unit: the scale decides, rounded down.
  const WindowRect got = FitWindow({0, 0, 1920, 1080}, {701, 1283});
  EXPECT_EQ(got.h, 1032);
  // 701 × 1032 / 1283 is about 563.9, and the fraction is dropped.
  EXPECT_EQ(got.w, 563);
}

TEST(WindowPlacement, TheRememberedWindowOpensWhereItWasWhileItIsOnADisplay) {
  const std::vector<WindowRect> two = {{0, 0, 1920, 1040}, {1920, 0, 1024, 1400}};
  // The fallback is fitted to the first display in the list, even where the second is taller.
  const WindowRect fit = FitWindow(two[0], kCanvas);
  struct Case {
    const char* what;
    std::optional<WindowRect> remembered;
    WindowRect window;
  };
  // At x = -400 only 50 of 450 columns show, a ninth of the window. The one across both has 220
  // columns on the first display and 230 on the second, so it moves to 1920 + 8. Shrinking cuts
  // the height to 1040 - 48 = 992 and leaves the width at 450.
  const Case cases[] = {
      {"nothing remembered", std::nullopt, fit},
      {"on the first display", WindowRect{100, 60, 450, 800}, {100, 60, 450, 800}},
      {"on the second display", WindowRect{2000, 100, 700, 1200}, {2000, 100, 700, 1200}},
      {"resized to another shape", WindowRect{300, 200, 900, 700}, {300, 200, 900, 700}},
      {"off every display (a monitor unplugged)", WindowRect{5000, 100, 450, 800}, fit},
      {"above every display", WindowRect{100, -3000, 450, 800}, fit},
      {"mostly off: less than a quarter on a display", WindowRect{-400, 100, 450, 800}, fit},
      {"partly above the top: moved down below the title bar", WindowRect{100, -20, 450, 800}, {100, 40, 450, 800}},
      {"across both: kept on the one holding most of it", WindowRect{1700, 100, 450, 800}, {1928, 100, 450, 800}},
      {"taller than its display: shrunk to fit", WindowRect{100, 0, 450, 1300}, {100, 40, 450, 992}},
      {"no size", WindowRect{100, 100, 0, 0}, fit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowRect got = PlaceWindow(c.remembered, two, kCanvas);
    EXPECT_EQ(got, c.window) << Show(got);
  }
  // An empty list gives the same window as a usable area of zero size, whatever was remembered.
  EXPECT_EQ(PlaceWindow(WindowRect{100, 60, 450, 800}, {}, kCanvas), (WindowRect{8, 40, 360, 640})) << "no display known";
}

}  // namespace
