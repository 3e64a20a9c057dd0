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

#include <algorithm>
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

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  bool help = false;
  if (!ParseSimOptions(argc, argv, options, std::cout, std::cerr, help)) return help ? 0 : 2;
  if (options.assets.empty()) options.assets = engine::assets::Locate(argv[0]);
  // Without a positive sample option the step is a thousandth of the run, but at least 5 s: 3600 s
  // gives 5 s, 86400 s gives 86.4 s.
  const double sample = options.sample > 0 ? options.sample : std::max(5.0, options.seconds / 1000);
  const std::string title = fmt::format("drillstone-sim: {0}, {1} of game time, {2} fps, seed {3}", PolicyName(options.policy),
                                        SimRecord::Duration(options.seconds), options.fps, options.seed);
  // Declared outside the try block because the files below are written from it after the game is
  // gone.
  SimRecord record(sample);
  auto t0 = std::chrono::steady_clock::now();
  try {
    auto game = StartSimGame(options);
    // The raw pointer is enough here, since the game itself holds the callback.
    game->observer = [&record, g = game.get()] { record.Observe(g->Now()); };
    SimPlayer player(*game, record);
    player.PlayUntil(options.seconds);
    record.PrintTable(std::cout, title, game->Now());
  } catch (const std::exception& e) {
    std::cerr << "drillstone-sim: " << e.what() << "\n";
    return 1;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (options.progress) std::cerr << fmt::format("drillstone-sim: {0:.2f} s of wall time\n", wall);
  bool ok = true;
  const auto csv = options.csv.empty() ? std::filesystem::path("drillstone-sim.csv") : options.csv;
  const auto plot = options.plot.empty() ? std::filesystem::path("drillstone-sim.svg") : options.plot;
  // The &= does not short-circuit, so the plot is still attempted when the CSV fails, and either
  // failure gives exit code 1.
  ok &= WriteFile(csv, [&](std::ostream& out) { record.WriteCsv(out); });
  ok &= WriteFile(plot, [&](std::ostream& out) { SvgPlot::Write(out, record.samples(), title); });
  if (ok && options.progress) std::cerr << fmt::format("drillstone-sim: wrote {0} and {1}\n", csv.string(), plot.string());
  return ok ? 0 : 1;
}
