#pragma once
// Runs the game on a back end: a window, or headless on a virtual clock with off-screen
// drawing. A host can stop the game and start it again in the same process (a restart).
//
// Headless, the host also runs a stand-in game server on loopback (setting
// Headless.localServer, on by default) whose clock follows the virtual clock, and points the
// game at it. Between frames, a request the stand-in server answers at once is waited for
// until its answer is in, so that it lands in the next frame whatever the machine's load; a
// request to another server, or one the stand-in holds or delays, gets up to
// Headless.networkWait seconds of wall time, once per request.
#include "DriverHost.h"
#include "LocalGameServer.h"

#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Audio.h"
#include "engine/sdl/SdlRenderer.h"

#include <memory>

class WebAccess;

class HeadlessHost final : public DriverHost {
 public:
  HeadlessHost();
  ~HeadlessHost() override;

  // Starts the game from its loading scene.
  void Start() override;
  // Sends the quit signal and ends the game.
  void Stop() override;
  // Ends the game with no signal at all, as a process killed by the system ends: nothing more
  // is saved, and the next Start finds the files as the last save left them.
  void Kill() override;
  bool running() const override { return app_ != nullptr; }
  // One frame of `dt` seconds: the network wait, the clocks, the frame.
  void Step(double dt) override;
  // The stand-in server; null when Headless.localServer is off.
  LocalGameServer* server() override { return server_.get(); }
  engine::App& app() override { return *app_; }
  engine::VirtualClock& clock() override { return clock_; }
  engine::VirtualDeviceClock& deviceClock() { return *device_; }
  engine::SdlRenderer* renderer() override { return renderer_.get(); }
  // The logical canvas the game lays out and draws on (720×1280 unless Engine.width/height say otherwise).
  engine::Vec2 canvas() const override { return canvas_; }

 private:
  engine::VirtualClock clock_;
  engine::Vec2 canvas_;
  std::unique_ptr<engine::VirtualDeviceClock> device_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  std::unique_ptr<engine::NullAudio> audio_;
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<LocalGameServer> server_;
  int64_t startUnix_ = 0;
  double networkWait_ = 1;
  uint64_t waitedRequest_ = 0;
  double waitLeft_ = 0;
  void PublishServerClock();
  bool AnswerDue(const WebAccess& web) const;
  static constexpr double kStuckServer = 60;
};
