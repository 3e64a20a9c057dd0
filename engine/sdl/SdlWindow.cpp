#include "engine/sdl/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/App.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Unset, empty, "0" and "false" count as off; the comparison is exact, so "no" or "FALSE" counts
// as on.
bool Truthy(const char* v) { return v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0; }

// The user asked Mesa for software rendering.
bool SoftwareGlAsked() {
  if (Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  return gallium && (std::strcmp(gallium, "llvmpipe") == 0 || std::strcmp(gallium, "softpipe") == 0 || std::strcmp(gallium, "swr") == 0);
}

// On Linux every GPU driver has a device node: DRM's (/dev/dri/card*, renderD*) or NVIDIA's. A
// desktop without one can only have a software OpenGL.
bool NoGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* video = SDL_GetCurrentVideoDriver();
  // Other video drivers draw without a desktop, so the missing nodes prove nothing there and the
  // GPU is still tried.
  if (!video || (std::strcmp(video, "x11") != 0 && std::strcmp(video, "wayland") != 0)) return false;
  std::error_code ec;
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception, and the
  // NVIDIA node decides.
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
  }
  return !std::filesystem::exists("/dev/nvidia0", ec);
#else
  return false;
#endif
}

// The OpenGL renderer SDL made draws on the processor.
bool SoftwareGl(SDL_Renderer* r, std::string& name) {
  SDL_RendererInfo info{};
  // Six characters are compared so that "opengles2" matches as well as "opengl".
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time, so nothing links to OpenGL. The call needs a current context, which is
  // why this runs right after the renderer is made.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!text) return false;
  name = reinterpret_cast<const char*>(text);
  // Substrings, because drivers add details to the name, as in "llvmpipe (LLVM ...)".
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast", "Microsoft Basic Render"}) {
    if (name.find(soft) != std::string::npos) return true;
  }
  return false;
}

// The usable area of every display, the primary first.
std::vector<WindowRect> UsableAreas() {
  std::vector<WindowRect> out;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o) {
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
  // Windows would otherwise draw the window small and stretch it, blurred, on a scaled display.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::Error("cannot start the video system: {}", SDL_GetError());
    return nullptr;
  }
  const std::vector<WindowRect> displays = UsableAreas();
  // A size asked for in the settings wins, centred; else the remembered window or the fit.
#ifdef __EMSCRIPTEN__
  // A page's window is its browser window: the canvas fills it (SDL follows its size since the
  // window is resizable) and the renderer fits the game's shape inside.
  const WindowRect place{0, 0, EM_ASM_INT({ return window.innerWidth; }), EM_ASM_INT({ return window.innerHeight; })};
#else
  const WindowRect place = o.scale > 0 ? WindowRect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                                    static_cast<int>(o.canvas.x * o.scale), static_cast<int>(o.canvas.y * o.scale)}
                                       : PlaceWindow(o.remembered, displays, o.canvas);
#endif
  auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
  auto open = [&] {
    return SDL_CreateWindow(o.title.c_str(), place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  };
  w->window_ = open();
  if (!w->window_) {
    log::Error("cannot open a window: {}", SDL_GetError());
    return nullptr;
  }
  std::string why;
  bool software = o.renderer == "software";
  if (software) {
    why = "asked for";
  } else if (o.renderer != "gpu" && SoftwareGlAsked()) {
    software = true;
    why = "software OpenGL asked for";
  } else if (o.renderer != "gpu" && NoGpuDevice()) {
    software = true;
    why = "no GPU device";
  }
  if (!software) {
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    std::string gl;
    if (w->sdlRenderer_ && o.renderer != "gpu" && SoftwareGl(w->sdlRenderer_, gl)) {
      // Start again without OpenGL, so that its driver is unloaded with the old window.
      SDL_DestroyRenderer(w->sdlRenderer_);
      w->sdlRenderer_ = nullptr;
      SDL_DestroyWindow(w->window_);
      w->window_ = open();
      if (!w->window_) {
        log::Error("cannot open a window: {}", SDL_GetError());
        return nullptr;
      }
      software = true;
      why = "OpenGL is " + gl;
    }
  }
  if (!w->sdlRenderer_) {
    // Straight into the window's own pixels, not through a texture of another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (why.empty()) why = "no GPU renderer";
  }
  if (!w->sdlRenderer_) {
    log::Error("cannot make a renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->sdlRenderer_, &info);
  // SDL's software renderer may report vertical sync but presents at once: pace it ourselves.
  w->rendererVsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(w->window_, &mode) == 0 && mode.refresh_rate > 0) w->refreshRate_ = mode.refresh_rate;
  log::Info("renderer: {}{}{}", info.name, why.empty() ? "" : " (" + why + ")", w->rendererVsync_ ? ", waits for the display" : "");
  SDL_SetWindowMinimumSize(w->window_, static_cast<int>(std::ceil(o.canvas.x * kSmallestWindowShare)),
                           static_cast<int>(std::ceil(o.canvas.y * kSmallestWindowShare)));
  if (!o.remembered && o.scale <= 0 && !displays.empty()) {
    // The title bar is known once the window is shown: fit again if it is taller than allowed for.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) == 0) {
      WindowFrame frame;
      if (top > frame.top || bottom > frame.bottom || left > frame.left || right > frame.right) {
        frame = {std::max(top, frame.top), std::max(bottom, frame.bottom), std::max(left, frame.left), std::max(right, frame.right)};
        const WindowRect fit = FitWindow(displays.front(), o.canvas, frame);
        SDL_SetWindowSize(w->window_, fit.w, fit.h);
        SDL_SetWindowPosition(w->window_, fit.x, fit.y);
      }
    }
  }
  w->NotePlacement();
  w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_, o.canvas);
  // Drawn in the display's pixels: on a high-density screen there are more of them than points,
  // and the renderer rasterises pictures and text at that size.
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(w->sdlRenderer_, &pw, &ph);
  log::Info("window: {}x{} at {},{}, drawn at {}x{} pixels (scale {:.3f})", w->placement_.w, w->placement_.h, w->placement_.x,
            w->placement_.y, pw, ph, w->renderer_->OutputScale());
  return w;
}

float SdlWindow::pixelDensity() const {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0 || ww <= 0) return 1.f;
  return static_cast<float>(pw) / static_cast<float>(ww);
}

void SdlWindow::NotePlacement() {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
  WindowRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  if (r.w > 0 && r.h > 0) placement_ = r;
}

SdlWindow::~SdlWindow() {
  // SdlRenderer doesn't own the SDL renderer but holds textures made by it, so it goes first; the
  // window outlives both.
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Handle(App& app, const SDL_Event& e) {
  auto logical = [this](float wx, float wy) {
    // Window points to output pixels (more of them on a high-density screen), then to the canvas.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    float kx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f, ky = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.f;
    return renderer_->OutputToCanvas({wx * kx, wy * ky});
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
      // The window's pixels may be gone: the next frame draws all of them.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        renderer_->Invalidate();
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NotePlacement();
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app.Pause();
      if (e.window.event == SDL_WINDOWEVENT_RESTORED && app.paused()) app.Resume();
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) app.input.QueueKeyDown(Key::Back);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        app.input.QueuePointerDown(0, logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        app.input.QueuePointerMove(0, logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        app.input.QueuePointerUp(0, logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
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

void SdlWindow::Step(App& app) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(app, e);
  if (app.quitRequested() || app.paused()) return;
  app.Frame();
  app.Draw();
}

void SdlWindow::Run(App& app) {
  while (!app.quitRequested()) {
    SDL_Event e;
    if (app.paused()) {
      // In the background nothing runs; wait for the window to come back.
      if (SDL_WaitEventTimeout(&e, 200)) Handle(app, e);
      continue;
    }
    // Taken before the events, so that handling them counts towards the frame's time.
    Uint64 start = SDL_GetPerformanceCounter();
    while (SDL_PollEvent(&e)) Handle(app, e);
    // An event just handled may have quit or paused the app; no frame may run then.
    if (app.quitRequested() || app.paused()) continue;
    if (app.vsync != vsyncApplied_) {
      SDL_RenderSetVSync(sdlRenderer_, app.vsync ? 1 : 0);
      vsyncApplied_ = app.vsync;
    }
    app.Frame();
    app.Draw();
    // Pace the frames: the target rate when one is set, else the display's when vertical sync is
    // wished but the renderer cannot wait for it (the software one), else at most 120.
    int target = app.targetFrameRate > 0 ? app.targetFrameRate : (app.vsync ? (rendererVsync_ ? 0 : refreshRate_) : 120);
    // A target of 0 means presenting already waits for the display.
    if (target > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
      // At 60 frames per second with 5 ms spent, 11.67 ms remain and the delay is 11 ms. A late
      // frame gives a negative wait and no sleep.
      double wait = 1.0 / target - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
}

}  // namespace engine
