// The window back end on SDL's dummy video driver: which renderer it picks, and where a click
// in the window lands on the canvas.
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Input.h"
#include "engine/scene/Widgets.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
