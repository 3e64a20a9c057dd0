#include "engine/sdl/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/App.h"

#include <algorithm>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::Error("cannot start the video system: {}", SDL_GetError());
    return nullptr;
  }
  float scale = o.scale;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = std::clamp(0.9f * static_cast<float>(usable.h) / o.canvas.y, 0.25f, 1.0f);
  }
  auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(o.canvas.x * scale),
                                static_cast<int>(o.canvas.y * scale), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    log::Error("cannot open a window: {}", SDL_GetError());
    return nullptr;
  }
  w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->sdlRenderer_) {
    log::Error("cannot make a renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RenderSetLogicalSize(w->sdlRenderer_, static_cast<int>(o.canvas.x), static_cast<int>(o.canvas.y));
  w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_, o.canvas);
  return w;
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Handle(App& app, const SDL_Event& e) {
  auto logical = [this](float wx, float wy) {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(sdlRenderer_, static_cast<int>(wx), static_cast<int>(wy), &lx, &ly);
    return Vec2{lx, ly};
  };
  auto finger = [this, &logical](const SDL_TouchFingerEvent& f) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return logical(f.x * static_cast<float>(ww), f.y * static_cast<float>(wh));
  };
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      app.Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      app.Pause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      app.Resume();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app.Pause();
      if (e.window.event == SDL_WINDOWEVENT_RESTORED && app.paused()) app.Resume();
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) app.input.QueueKeyDown(Key::Back);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        app.input.QueuePointerDown(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        app.input.QueuePointerMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        app.input.QueuePointerUp(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_FINGERDOWN:
      app.input.QueuePointerDown(1 + static_cast<int>(e.tfinger.fingerId & 0xffff), finger(e.tfinger));
      break;
    case SDL_FINGERMOTION:
      app.input.QueuePointerMove(1 + static_cast<int>(e.tfinger.fingerId & 0xffff), finger(e.tfinger));
      break;
    case SDL_FINGERUP:
      app.input.QueuePointerUp(1 + static_cast<int>(e.tfinger.fingerId & 0xffff), finger(e.tfinger));
      break;
    default:
      break;
  }
}

void SdlWindow::Run(App& app) {
  while (!app.quitRequested()) {
    SDL_Event e;
    if (app.paused()) {
      // In the background nothing runs; wait for the window to come back.
      if (SDL_WaitEventTimeout(&e, 200)) Handle(app, e);
      continue;
    }
    Uint64 start = SDL_GetPerformanceCounter();
    while (SDL_PollEvent(&e)) Handle(app, e);
    if (app.quitRequested() || app.paused()) continue;
    if (app.vsync != vsyncApplied_) {
      SDL_RenderSetVSync(sdlRenderer_, app.vsync ? 1 : 0);
      vsyncApplied_ = app.vsync;
    }
    app.Frame();
    app.Draw();
    // Pace the frames: the target rate when one is set, else at most 120 without vertical sync.
    int target = app.targetFrameRate > 0 ? app.targetFrameRate : (app.vsync ? 0 : 120);
    if (target > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
      double wait = 1.0 / target - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
}

}  // namespace engine
