// The window back end on SDL's dummy video driver: which renderer it picks, where a click in
// the window lands on the canvas, and where and how large the window opens.
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Input.h"
#include "engine/scene/Widgets.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WindowPlacement.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <memory>
#include <vector>

namespace {

using namespace engine;

// Catches every press over the canvas and ends the run after a few frames.
class Catcher : public Behaviour {
 public:
  Catcher() : Behaviour("catcher") {
    size = {720, 1280};
    localPosition = {360, 640};
    raycastTarget = true;
  }
  std::vector<Vec2> presses;
  int frames = 0;
  bool OnPointerDown(PointerEvent& e) override {
    presses.push_back(e.position);
    return true;
  }
  void Update() override {
    if (++frames == 4) App::current->Quit();
  }
};

void Press(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

TEST(Window, AClickLandsWhereItIsOnTheScaledCanvas) {
  WindowOptions o;
  o.scale = 0.5f;  // a 360 × 640 window showing the 720 × 1280 canvas
  // Software OpenGL asked for: the software renderer, without loading OpenGL at all.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  auto window = SdlWindow::Open(o);
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->renderer().retained()) << "a software renderer keeps its pixels";
  EXPECT_FLOAT_EQ(window->renderer().OutputScale(), 0.5f);
  SteadyClock clock;
  App app(clock, &window->renderer(), nullptr);
  Catcher* catcher = nullptr;
  app.AddScene({"test", {}, [&] {
                  auto root = std::make_unique<Node>("root");
                  catcher = root->Add<Catcher>();
                  return root;
                }});
  app.LoadScene(0);
  app.Frame();
  Press(125, 600);
  Press(10, 20);
  window->Run(app);
  ASSERT_NE(catcher, nullptr);
  ASSERT_EQ(catcher->presses.size(), 2u);
  EXPECT_FLOAT_EQ(catcher->presses[0].x, 250);
  EXPECT_FLOAT_EQ(catcher->presses[0].y, 1200);
  EXPECT_FLOAT_EQ(catcher->presses[1].x, 20);
  EXPECT_FLOAT_EQ(catcher->presses[1].y, 40);
}


// The dummy driver's one display (1024 × 768) is all usable.
WindowRect Display() {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Rect r{};
  SDL_GetDisplayUsableBounds(0, &r);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return {r.x, r.y, r.w, r.h};
}

TEST(Window, OpensAsLargeAsTheDisplayAllowsOrWhereItWasLeft) {
  const WindowRect display = Display();
  ASSERT_GT(display.h, 0);
  const WindowRect fit = FitWindow(display, {720, 1280});
  struct Case {
    const char* what;
    std::optional<WindowRect> remembered;
    WindowRect opened;
  };
  const Case cases[] = {
      {"a first start", std::nullopt, fit},
      {"left smaller, further left", WindowRect{20, 50, 270, 480}, {20, 50, 270, 480}},
      {"left on a display that is gone", WindowRect{3000, 50, 270, 480}, fit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowOptions o;
    o.renderer = "software";
    o.remembered = c.remembered;
    auto window = SdlWindow::Open(o);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->placement(), c.opened);
    EXPECT_FLOAT_EQ(window->pixelDensity(), 1.f);
    // Drawn to fit the window: the canvas's height in the window's.
    EXPECT_FLOAT_EQ(window->renderer().OutputScale(), std::min(c.opened.w / 720.f, c.opened.h / 1280.f));
  }
}

TEST(Window, ResizedOrMovedItIsKeptAsItIsNowAndDrawnToFit) {
  WindowOptions o;
  o.renderer = "software";
  auto window = SdlWindow::Open(o);
  ASSERT_NE(window, nullptr);
  SteadyClock clock;
  App app(clock, &window->renderer(), nullptr);
  app.AddScene({"test", {}, [] {
                  auto root = std::make_unique<Node>("root");
                  root->Add<Catcher>();
                  return root;
                }});
  app.LoadScene(0);
  // The player drags the window's corner to a wider shape, then moves it.
  SDL_SetWindowSize(window->sdl(), 500, 600);
  SDL_SetWindowPosition(window->sdl(), 40, 30);
  window->Run(app);
  EXPECT_EQ(window->placement(), (WindowRect{40, 30, 500, 600}));
  EXPECT_FLOAT_EQ(window->renderer().OutputScale(), 600 / 1280.f) << "the canvas's height fills the window; bars at the sides";
  EXPECT_NEAR(window->renderer().OutputToCanvas({250, 300}).x, 360, 1) << "centred";
}

}  // namespace
