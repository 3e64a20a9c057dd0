#pragma once
// drillstone-server's options and its run, apart from main() so that tests can call them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class ServerCommandLine {
 public:
  struct Settings {
    std::string address = "127.0.0.1";
    int port = 8080;
    std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/drillstone-server
    std::string db;                 // empty: reports.sqlite in the data folder
    std::string logLevel = "info";
    size_t maxConnections = 512;
    // 0 turns each off. Behind a balancer, set the per-address ones there instead.
    size_t maxConnectionsPerAddress = 64;
    size_t reportsPerMinute = 30;  // per client address
    int64_t maxReportsPerDay = 100000;
    std::filesystem::path webRoot;  // empty: no files, only the endpoints
    // For tests: the time handed out runs this far ahead of the system clock (or behind).
    int64_t clockOffsetSeconds = 0;
    bool help = false;
  };

  static const char* Usage();
  // Nullopt with *why set for a bad command line.
  static std::optional<Settings> Parse(const std::vector<std::string>& args, std::string* why);
  // Opens the store, starts the server, prints the port as the first line of out, then
  // blocks in waitForStop and stops. Returns the exit code: 0 after a clean stop, 1 when the
  // store or the address cannot be used.
  static int Run(const Settings& settings, std::ostream& out, std::ostream& err,
                 const std::function<void()>& waitForStop);
};
