#pragma once
// What the command driver plays on: the headless host (a virtual clock, off-screen drawing, a
// stand-in game server) or the page's host in a browser (real frames between commands, the
// page's own server). The driver runs the same commands on either.
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/sdl/SdlRenderer.h"

class LocalGameServer;

class DriverHost {
 public:
  virtual ~DriverHost() = default;
  // Starts the game from its loading scene.
  virtual void Start() = 0;
  // Sends the quit signal and ends the game.
  virtual void Stop() = 0;
  // Ends the game with no signal at all (nothing more is saved).
  virtual void Kill() = 0;
  virtual bool running() const = 0;
  // One frame of `dt` seconds of game time.
  virtual void Step(double dt) = 0;
  // The stand-in game server, when there is one.
  virtual LocalGameServer* server() { return nullptr; }
  virtual engine::App& app() = 0;
  // The clock the game runs on; the driver moves it while the game is paused or closed.
  virtual engine::VirtualClock& clock() = 0;
  // What `draw` and `screenshot` draw with.
  virtual engine::SdlRenderer* renderer() = 0;
  // The logical canvas the game lays out and draws on.
  virtual engine::Vec2 canvas() const = 0;
};
