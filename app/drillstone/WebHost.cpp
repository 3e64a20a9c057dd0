#include "WebHost.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdl/SdlAudio.h"
#include "scene/GameScenes.h"

#include <emscripten.h>

#include <ctime>

namespace {

double RealSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

bool WebHost::Open() {
  auto& s = engine::Settings::Get();
  canvas_ = {s.GetFloat("Engine.width", 720), s.GetFloat("Engine.height", 1280)};
  engine::WindowOptions wo;
  wo.canvas = canvas_;
  wo.renderer = s.GetString("Engine.renderer", "gpu");
  window_ = engine::SdlWindow::Open(wo);
  if (!window_) return false;
  // SDL says "terminating" on beforeunload, but a page that goes may come back from the
  // browser's back-forward cache: a quit there would leave a dead page. pagehide pauses the
  // game instead (which saves), and a page shown again resumes.
  SDL_EventState(SDL_APP_TERMINATING, SDL_IGNORE);
  // The page makes the canvas keep its pixels between frames (page.js), so a frame draws only
  // where it differs from the last, as the desktop's software output does.
  if (EM_ASM_INT({ return Module.dsKeepsPixels ? 1 : 0; })) window_->renderer().KeepsPixels();
  // The browser lets sound start only after a touch or a key: SDL's audio waits for it.
  audio_ = engine::SdlAudio::Open();
  if (!audio_) audio_ = std::make_unique<engine::NullAudio>();
  device_ = std::make_unique<engine::VirtualDeviceClock>(clock_, static_cast<int64_t>(std::time(nullptr)));
  // The page's time zone, as the desktop reads the system's.
  device_->SetOffsets(EM_ASM_INT({ return -new Date().getTimezoneOffset() * 60; }),
                      EM_ASM_INT({ return -new Date(0).getTimezoneOffset() * 60; }));
  lastReal_ = RealSeconds();
  return true;
}

void WebHost::Start() {
  Stop();
  auto& s = engine::Settings::Get();
  app_ = std::make_unique<engine::App>(clock_, &window_->renderer(), audio_.get());
  app_->deviceClock = device_.get();
  app_->maxDeltaTime = s.GetDouble("Engine.maxDeltaTime", 1.0 / 3.0);
  scenes::Register(*app_);
}

void WebHost::Kill() { app_.reset(); }

void WebHost::Stop() {
  if (!app_) return;
  app_->Quit();
  Kill();
}

void WebHost::Step(double dt) {
  if (!app_) return;
  clock_.Advance(dt);
  app_->Frame();
}

engine::SdlRenderer* WebHost::renderer() {
  if (!offscreen_) offscreen_ = engine::SdlRenderer::Offscreen(canvas_);
  return offscreen_.get();
}

void WebHost::CatchUp() {
  const double now = RealSeconds();
  if (now > lastReal_) clock_.Advance(now - lastReal_);
  lastReal_ = now;
}

void WebHost::FollowPageSize() {
  // The canvas fills the browser window; a new size or pixel ratio (a zoom, another screen)
  // gives the window, and so the drawing, the new number of pixels.
  const int w = EM_ASM_INT({ return window.innerWidth; });
  const int h = EM_ASM_INT({ return window.innerHeight; });
  const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
  if (w == pageW_ && h == pageH_ && ratio == pageRatio_) return;
  pageW_ = w;
  pageH_ = h;
  pageRatio_ = ratio;
  if (w > 0 && h > 0) SDL_SetWindowSize(window_->sdl(), w, h);
  window_->renderer().Invalidate();
}

bool WebHost::Frame() {
  CatchUp();
  FollowPageSize();
  if (app_) {
    window_->Step(*app_);
    if (app_->quitRequested()) Stop();  // a page cannot close itself: the game just ends
    drawn_ = drawn_ || (app_ && !app_->paused());
  }
  return drawn_;
}

void WebHost::Hidden() {
  CatchUp();
  if (app_ && !app_->paused()) app_->Pause();
}

void WebHost::Shown() {
  CatchUp();  // the time away is on the clock before the game hears of it
  if (app_ && app_->paused()) app_->Resume();
}
