// drillstone-server: the game's time-stamp and report server.
#include "app/drillstone-server/ServerCommandLine.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
  std::string why;
  auto settings = ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), &why);
  if (!settings) {
    std::cerr << "drillstone-server: " << why << "\n" << ServerCommandLine::Usage();
    return 2;
  }
  if (settings->help) {
    std::cout << ServerCommandLine::Usage();
    return 0;
  }
  // Standard output carries the port; the log goes to standard error.
  spdlog::set_default_logger(spdlog::stderr_color_mt("drillstone-server"));
  // Block the stop signals in every thread, and take them here with sigwait.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return ServerCommandLine::Run(*settings, std::cout, std::cerr, [&] {
    int signal = 0;
    sigwait(&stop, &signal);
    spdlog::info("{0} received", signal == SIGTERM ? "SIGTERM" : "SIGINT");
  });
}
