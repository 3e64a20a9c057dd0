#pragma once
// The desktop back end: a resizable window showing the portrait canvas scaled to fit, the mouse
// (or a touch screen) as touch, Escape and the Android back key as the back key, minimise and
// the mobile background events as pause and resume, closing the window as quit.
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

class App;

struct WindowOptions {
  Vec2 canvas{720, 1280};
  // Window size as a share of the canvas; 0 fits the window to the screen.
  float scale = 0;
  std::string title = "Drillstone";
};

class SdlWindow {
 public:
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
  ~SdlWindow();
  SdlRenderer& renderer() { return *renderer_; }
  // Runs frames until the application has quit.
  void Run(App& app);

 private:
  SdlWindow() = default;
  void Handle(App& app, const SDL_Event& e);
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool vsyncApplied_ = true;
  bool mouseDown_ = false;
};

}  // namespace engine
