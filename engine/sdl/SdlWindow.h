#pragma once
// The desktop back end: a resizable window showing the portrait canvas scaled to fit, the mouse
// (or a touch screen) as touch, Escape and the Android back key as the back key, minimise and
// the mobile background events as pause and resume, closing the window as quit.
//
// The renderer: the GPU's, unless the only OpenGL there is draws on the processor (Mesa's
// llvmpipe and its kin, as on a machine or virtual display without a GPU). Then SDL's software
// renderer draws straight into the window: it needs none of the tens of megabytes a software
// OpenGL driver maps, and it keeps its pixels, so that a frame redraws only what changed. Such
// a machine is recognised without loading OpenGL where that is possible (no GPU device node
// under /dev, or LIBGL_ALWAYS_SOFTWARE / GALLIUM_DRIVER asking for software), else by the
// renderer string of the GPU renderer just made.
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
  // "auto" (see above), "software" or "gpu".
  std::string renderer = "auto";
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
  bool rendererVsync_ = false;  // the renderer waits for the display itself
  int refreshRate_ = 60;
  bool mouseDown_ = false;
};

}  // namespace engine
