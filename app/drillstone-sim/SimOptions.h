#pragma once
// What a simulated run plays: the player, the span of game time, the frame rate, the seed,
// the player's habits and where the tables and the output come from and go.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

enum class SimPolicy { active, upgrades, casual, adverts, idle };

std::string PolicyName(SimPolicy policy);

struct SimOptions {
  SimPolicy policy = SimPolicy::active;
  double seconds = 2 * 3600.0;  // game time, absences included
  double fps = 10;
  uint64_t seed = 1;
  double think = 1;             // seconds of play between two looks at the board
  double advertSeconds = 0;     // one advert's watch time, in which nothing else is done (none: no video is shown here)
  double idlePlay = 60;         // idle: seconds played per visit
  double idlePeriod = 3600;     // idle: one visit this often
  double sessionPlay = 900;     // casual: seconds played per session
  int sessionsPerDay = 3;       // casual: sessions a day, evenly spaced, the game closed between
  double payback = 7200;        // upgrades, casual: an upgrade step is bought when it pays back within this much play
  int runs = 1;                 // seeds played (seed, seed + 1, ...); more than one prints their spread
  int jobs = 1;                 // runs played at once, each in a process of its own
  double sample = 0;            // seconds between two rows of the CSV; 0 picks one from the span
  std::filesystem::path tables; // a folder of table sources tried instead of the built ones
  std::filesystem::path assets; // the built asset folder; empty: beside the executable
  std::filesystem::path csv;    // empty: drillstone-sim.csv
  std::filesystem::path plot;   // empty: drillstone-sim.svg
  bool progress = true;         // a progress line on standard error
  bool verbose = false;         // the game's own log lines
};

// Reads the command line; false after a message on `err` (or the usage, for --help, on `out`
// with `help` set).
// The policy buys upgrades and spends fairystone where it pays most.
inline bool BuysUpgrades(SimPolicy p) { return p == SimPolicy::upgrades || p == SimPolicy::casual; }
// The policy plays in visits with the game closed between: idle and casual.
inline bool PlaysInVisits(SimPolicy p) { return p == SimPolicy::idle || p == SimPolicy::casual; }

bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::ostream& out, std::ostream& err, bool& help);
