#pragma once
// The desktop back end: a resizable window showing the portrait canvas scaled to fit (bars
// fill the rest when its shape is not the canvas's), as large as the display allows or where
// the player left it (WindowPlacement.h), drawn in the display's own pixels on a high-density
// screen; the mouse (or a touch screen) as touch, Escape and the Android back key as the back
// key, minimise and the mobile background events as pause and resume, closing the window as quit.
//
// The renderer: the GPU's, unless the only OpenGL there is draws on the processor (Mesa's
// llvmpipe and its kin, as on a machine or virtual display without a GPU). Then SDL's software
// renderer draws straight into the window: it needs none of the tens of megabytes a software
// OpenGL driver maps, and it keeps its pixels, so that a frame redraws only what changed. Such
// a machine is recognised without loading OpenGL where that is possible (no GPU device node
// under /dev, or LIBGL_ALWAYS_SOFTWARE / GALLIUM_DRIVER asking for software), else by the
// renderer string of the GPU renderer just made.
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/WindowPlacement.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace engine {

class App;

struct WindowOptions {
  Vec2 canvas{720, 1280};
  // Window size as a share of the canvas; 0 fits the window to the screen.
  float scale = 0;
  // Where the window was when the game was last left (ignored when it is off every display).
  std::optional<WindowRect> remembered;
  std::string title = "Drillstone";
  // "auto" (see above), "software" or "gpu".
  std::string renderer = "auto";
};

class SdlWindow {
 public:
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
  ~SdlWindow();
  SdlRenderer& renderer() { return *renderer_; }
  SDL_Window* sdl() const { return window_; }
  // Runs frames until the application has quit.
  void Run(App& app);
  // One frame with no pacing: for a page, whose browser calls it at the display's rate.
  void Step(App& app);
  // The window's place and size in screen coordinates, as last seen neither maximised,
  // minimised nor full screen: what the next start opens.
  const WindowRect& placement() const { return placement_; }
  // Drawing pixels per screen point: above 1 on a high-density display.
  float pixelDensity() const;

 private:
  SdlWindow() = default;
  void Handle(App& app, const SDL_Event& e);
  void NotePlacement();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool vsyncApplied_ = true;
  bool rendererVsync_ = false;  // the renderer waits for the display itself
  int refreshRate_ = 60;
  bool mouseDown_ = false;
  WindowRect placement_;
};

}  // namespace engine
