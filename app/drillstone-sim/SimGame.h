#pragma once
// One simulated game: the real game scene on the headless host (virtual clock, stand-in game
// server, no drawing, no sound) in a temporary document folder. The player acts through the
// driver's commands (taps, drags, the back key) as a person at the screen would.
#include "HeadlessDriver.h"
#include "Host.h"
#include "SimOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

class SimGame {
 public:
  explicit SimGame(const SimOptions& options);
  ~SimGame();
  SimGame(const SimGame&) = delete;
  SimGame& operator=(const SimGame&) = delete;

  // Game time since the first launch, absences included.
  double Now() { return host_->clock().Seconds(); }
  bool running() const { return host_->running(); }
  // One frame of dt seconds of game time.
  void Frame(double dt);
  // Frames at the run's frame rate for this long (no input).
  void Play(double seconds);
  // A driver command ("tap board/cell3"); false when it could not be done (a hidden node).
  bool Do(const std::string& command);
  // Closes the game (it saves), lets this much time pass, and launches it again from its files.
  void CloseFor(double seconds);
  // Runs until the board is built and the drills work again after a launch.
  void UntilStarted();
  // Called after every frame and command (the recorder).
  std::function<void()> observer;
  const SimOptions& options() const { return options_; }
  HeadlessHost& host() { return *host_; }

 private:
  SimOptions options_;
  std::filesystem::path root_;
  std::unique_ptr<HeadlessHost> host_;
  std::ostringstream out_, err_;
  std::unique_ptr<HeadlessDriver> driver_;
};

// The start of every simulated game: the folder, the tables, the seed, the launch, the first
// frames until the game has started. Kept in one place so that a simulated game can begin
// from a prepared save (a first-play tutorial already finished, say).
std::unique_ptr<SimGame> StartSimGame(const SimOptions& options);
