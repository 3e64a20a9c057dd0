#pragma once
// Plays the game headless from commands, one per line (a script file or standard input):
//   advance SECONDS [FPS]   run frames for that much time (default 60 frames a second);
//                            while paused or closed only the clocks move
//   frames N                run N frames of 1/60 s
//   tap NODE|X,Y            press and release on a node's centre or a canvas point
//   drag FROM TO [MOVES]    press on FROM, move to TO over MOVES frames (12), release
//   key back                the back key
//   pause | resume          the application goes to the background / comes back
//   quit                    the application quits (the game can be started again with restart)
//   kill                    the application dies at once, as the system kills it: no quit
//                            signal, nothing saved (restart starts it from the files as they are)
//   restart                 quits if running, then starts the game again from its loading scene
//   draw                    draws the current frame off-screen (as a window would show it)
//   screenshot FILE.png     draws the current frame into a PNG file
//   clipboard set [TEXT]    puts the rest of the line (may be empty) on the clipboard, as a
//                            player copies a save code from elsewhere
//   clipboard print         prints the clipboard as one JSON line {"clipboard": TEXT}
//   state                   prints the game state as one JSON line
//   server up|down|stall|garbage   the stand-in game server answers, refuses connections,
//                            holds requests unanswered, or answers the time stamp with garbage
//   server slow SECONDS     its answers wait that long (wall time)
//   server shift SECONDS    moves its clock (which otherwise runs with the virtual clock)
//   server freeze UNIXTIME|off   stops its clock at that time stamp, or lets it run again
//   server                  prints its state as one JSON line
// Blank lines and lines starting with '#' are skipped. An unknown command, a bad argument or a
// missing node stops the run with a message on standard error and a non-zero exit (with
// keepGoing, for people at the keyboard, it prints the message and goes on; the exit is still
// non-zero at the end). A tap or drag must land where a player could touch: on the canvas, on a
// node that is shown (not hidden, not in a closed panel, not scrolled out of its list).
//
// One command ends within seconds of wall time, even in the sanitizer build on a busy machine:
// it steps at most ten minutes' frames at 60 a second, and plays at most ten minutes of game
// time, as the game saves every ten seconds of it and each save waits for the disk. Paused or
// closed, an advance only moves the clocks and may cover up to a game year.
#include "DriverHost.h"
#ifndef __EMSCRIPTEN__
#include "Host.h"  // the headless host, for the callers that make one (a page has its own)
#endif

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

class HeadlessDriver {
 public:
  static constexpr double kMaxSeconds = 365.0 * 24 * 3600;  // paused or closed
  static constexpr double kMaxPlayedSeconds = 600;          // running, at any frame rate
  static constexpr long kMaxFrames = 600L * 60;
  static constexpr double kMaxFps = 1000;

  explicit HeadlessDriver(DriverHost& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}
  // Runs every command; returns the process exit code.
  int Run(std::istream& in);
  // The same for a script file; a folder or a file that cannot be read is an error (exit 1).
  int RunFile(const std::filesystem::path& script);
  // Runs one command line; false on an error (already reported).
  bool Execute(const std::string& line);
  bool keepGoing = false;

 private:
  bool Fail(const std::string& message);
  void Frames(long n, double dt);
  bool Point(const std::string& arg, engine::Vec2& out);
  static std::string Unseen(const engine::Node& node);
  bool ServerCommand(const std::vector<std::string>& words);
  DriverHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  int lineNo_ = 0;
};
