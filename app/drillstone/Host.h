#pragma once
// Runs the game on a back end: a window, or headless on a virtual clock with off-screen
// drawing. A host can stop the game and start it again in the same process (a restart).
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Audio.h"
#include "engine/sdl/SdlRenderer.h"

#include <memory>

class HeadlessHost {
 public:
  HeadlessHost();
  ~HeadlessHost();

  // Starts the game from its loading scene.
  void Start();
  // Sends the quit signal and ends the game.
  void Stop();
  bool running() const { return app_ != nullptr; }
  engine::App& app() { return *app_; }
  engine::VirtualClock& clock() { return clock_; }
  engine::VirtualDeviceClock& deviceClock() { return *device_; }
  engine::SdlRenderer* renderer() { return renderer_.get(); }

 private:
  engine::VirtualClock clock_;
  std::unique_ptr<engine::VirtualDeviceClock> device_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  std::unique_ptr<engine::NullAudio> audio_;
  std::unique_ptr<engine::App> app_;
};
