#pragma once
// The game in a browser page. The browser calls Frame once per display frame
// (emscripten_set_main_loop): the game's clock moves by the real time since the last one, then
// input, one game frame and drawing into the page's canvas (WebGL). The driver's commands
// (ds_driver) run on top: `advance` and `frames` step frames at once inside the call, each moving
// the clock by its step, so that game time jumps ahead as headless; the real frames go on
// afterwards from there. The device's calendar follows the same clock from the page's start
// date, so time that `advance` adds is calendar time too. A hidden tab pauses the game at once
// (which saves) and a shown one resumes it after the clock has caught up with the time away:
// the offline reward and the catch-ups see the absence as on a phone.
#include "DriverHost.h"

#include "engine/scene/Audio.h"
#include "engine/sdl/SdlWindow.h"

#include <memory>

class WebHost final : public DriverHost {
 public:
  // Opens the canvas's window and the sound; false when the page cannot draw.
  bool Open();
  void Start() override;
  void Stop() override;
  void Kill() override;
  bool running() const override { return app_ != nullptr; }
  void Step(double dt) override;
  engine::App& app() override { return *app_; }
  engine::VirtualClock& clock() override { return clock_; }
  // The off-screen software renderer: screenshots as the headless driver draws them.
  engine::SdlRenderer* renderer() override;
  engine::Vec2 canvas() const override { return canvas_; }
  engine::SdlRenderer& windowRenderer() { return window_->renderer(); }

  // One browser frame; true once a frame has been drawn.
  bool Frame();
  void Hidden();
  void Shown();

 private:
  void CatchUp();
  void FollowPageSize();
  engine::VirtualClock clock_;
  std::unique_ptr<engine::VirtualDeviceClock> device_;
  engine::Vec2 canvas_{720, 1280};
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::SdlRenderer> offscreen_;
  std::unique_ptr<engine::AudioDevice> audio_;
  std::unique_ptr<engine::App> app_;
  double lastReal_ = -1;
  int pageW_ = 0, pageH_ = 0;
  double pageRatio_ = 0;
  bool drawn_ = false;
};
