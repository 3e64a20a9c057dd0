// The balance simulator: plays the real game headless with a scripted player and prints when
// each milestone was reached; writes the samples as CSV and an SVG plot (by default
// drillstone-sim.csv and drillstone-sim.svg in the current folder).
#include "SimGame.h"
#include "SimOptions.h"
#include "SimPlayer.h"
#include "SimRecord.h"
#include "SvgPlot.h"

#include "engine/core/Assets.h"

#include <fmt/format.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <chrono>
#include <functional>
#include <fstream>
#include <iostream>

namespace {

// The open stream is handed to write, so one routine serves both the CSV and the plot. A failed
// open skips the callback and leaves the stream in its failed state, so it ends in the same
// message as a failed write.
bool WriteFile(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) write(out);
  // Buffered text may reach the disk only here, so the stream is tested after the flush; a full
  // disk could otherwise go unnoticed.
  out.flush();
  if (!out) {
    std::cerr << "drillstone-sim: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

// One seed played to the end: its table on `table`, its figures on `figures`, its files written
// when `files`. 0 on success.
int PlayOne(const SimOptions& options, std::ostream& table, SimFigures* figures, bool files) {
  const double sample = options.sample > 0 ? options.sample : std::max(5.0, options.seconds / 1000);
  const std::string title = fmt::format("drillstone-sim: {0}, {1} of game time, {2} fps, seed {3}", PolicyName(options.policy),
                                        SimRecord::Duration(options.seconds), options.fps, options.seed);
  SimRecord record(sample);
  auto t0 = std::chrono::steady_clock::now();
  try {
    auto game = StartSimGame(options);
    game->observer = [&record, g = game.get()] { record.Observe(g->Now()); };
    SimPlayer player(*game, record);
    player.PlayUntil(options.seconds);
    record.PrintTable(table, title, game->Now());
    if (figures) *figures = record.Figures(game->Now());
  } catch (const std::exception& e) {
    std::cerr << "drillstone-sim: seed " << options.seed << ": " << e.what() << "\n";
    return 1;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (options.progress) std::cerr << fmt::format("drillstone-sim: {0:.2f} s of wall time\n", wall);
  if (!files) return 0;
  bool ok = true;
  const auto csv = options.csv.empty() ? std::filesystem::path("drillstone-sim.csv") : options.csv;
  const auto plot = options.plot.empty() ? std::filesystem::path("drillstone-sim.svg") : options.plot;
  ok &= WriteFile(csv, [&](std::ostream& out) { record.WriteCsv(out); });
  ok &= WriteFile(plot, [&](std::ostream& out) { SvgPlot::Write(out, record.samples(), title); });
  if (ok && options.progress) std::cerr << fmt::format("drillstone-sim: wrote {0} and {1}\n", csv.string(), plot.string());
  return ok ? 0 : 1;
}

// Several seeds, each in a process of its own: the game keeps process-wide state (the tables,
// the settings, the random source, the platform), so runs never share one. Each child hands
// its table and figures back through files; the parent prints them in seed order and their
// spread.
int PlayMany(const SimOptions& options) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / fmt::format("drillstone-sim-runs-{0}", ::getpid());
  std::filesystem::create_directories(dir);
  auto tablePath = [&](int i) { return dir / fmt::format("run{0}.txt", i); };
  auto figuresPath = [&](int i) { return dir / fmt::format("run{0}.fig", i); };
  std::map<pid_t, int> running;
  int next = 0, done = 0, failed = 0;
  std::cout.flush();
  std::cerr.flush();
  while (done < options.runs) {
    while (next < options.runs && static_cast<int>(running.size()) < options.jobs) {
      pid_t pid = ::fork();
      if (pid < 0) {
        std::cerr << "drillstone-sim: cannot start a run: " << std::strerror(errno) << "\n";
        return 1;
      }
      if (pid == 0) {
        SimOptions o = options;
        o.seed = options.seed + static_cast<uint64_t>(next);
        o.progress = false;
        std::ostringstream table;
        SimFigures figures;
        int rc = PlayOne(o, table, &figures, next == 0);
        {
          std::ofstream t(tablePath(next)), f(figuresPath(next));
          t << table.str();
          figures.Write(f);
        }
        std::cerr.flush();
        ::_exit(rc);
      }
      running[pid] = next++;
    }
    int status = 0;
    pid_t pid = ::wait(&status);
    if (pid < 0) break;
    if (!running.count(pid)) continue;
    ++done;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    running.erase(pid);
    if (options.progress) std::cerr << fmt::format("\rdrillstone-sim: {0} of {1} runs finished   ", done, options.runs) << (done == options.runs ? "\n" : "");
  }
  std::vector<SimFigures> all;
  for (int i = 0; i < options.runs; ++i) {
    std::ifstream t(tablePath(i)), f(figuresPath(i));
    std::cout << t.rdbuf() << "\n";
    all.push_back(SimFigures::Read(f));
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  PrintSpread(std::cout,
              fmt::format("drillstone-sim: {0}, {1} of game time, seeds {2} to {3}", PolicyName(options.policy), SimRecord::Duration(options.seconds),
                          options.seed, options.seed + options.runs - 1),
              all);
  if (failed > 0) std::cerr << "drillstone-sim: " << failed << " of " << options.runs << " runs failed\n";
  return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  bool help = false;
  if (!ParseSimOptions(argc, argv, options, std::cout, std::cerr, help)) return help ? 0 : 2;
  if (options.assets.empty()) options.assets = engine::assets::Locate(argv[0]);
  if (options.runs > 1) return PlayMany(options);
  return PlayOne(options, std::cout, nullptr, true);
}
