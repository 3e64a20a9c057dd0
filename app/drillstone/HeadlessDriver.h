#pragma once
// Plays the game headless from commands, one per line (a script file or standard input):
//   advance SECONDS [FPS]   run frames for that much time (default 60 frames a second);
//                            while paused or closed only the clocks move
//   frames N                run N frames of 1/60 s
//   tap NODE|X,Y            press and release on a node's centre or a canvas point
//   drag FROM TO            press on FROM, move to TO over a few frames, release
//   key back                the back key
//   pause | resume          the application goes to the background / comes back
//   quit                    the application quits (the game can be started again with restart)
//   restart                 quits if running, then starts the game again from its loading scene
//   screenshot FILE.png     draws the current frame into a PNG file
//   state                   prints the game state as one JSON line
//   server up|down|stall|garbage   the stand-in game server answers, refuses connections,
//                            holds requests unanswered, or answers the time stamp with garbage
//   server slow SECONDS     its answers wait that long (wall time)
//   server shift SECONDS    moves its clock (which otherwise runs with the virtual clock)
//   server freeze UNIXTIME|off   stops its clock at that time stamp, or lets it run again
//   server                  prints its state as one JSON line
// Blank lines and lines starting with '#' are skipped. An unknown command, a bad argument or a
// missing node stops the run with a message on standard error and a non-zero exit.
#include "Host.h"

#include <iosfwd>
#include <string>
#include <vector>

class HeadlessDriver {
 public:
  explicit HeadlessDriver(HeadlessHost& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}
  // Runs every command; returns the process exit code.
  int Run(std::istream& in);
  // Runs one command line; false on an error (already reported).
  bool Execute(const std::string& line);

 private:
  bool Fail(const std::string& message);
  void Frames(int n, double dt);
  bool Point(const std::string& arg, engine::Vec2& out);
  bool ServerCommand(const std::vector<std::string>& words);
  HeadlessHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  int lineNo_ = 0;
};
