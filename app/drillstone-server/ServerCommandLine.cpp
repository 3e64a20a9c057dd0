/*
 * Turns an argument list into a settings record, then runs a server from that record. Parse
 * touches neither disk nor network. Run opens the report store, fills the server's options, starts
 * it, prints the port, and blocks in the caller's waitForStop until it is time to stop. The store
 * and the clock are locals handed to the server, so they are declared before it and destroyed
 * after it.
 */
#include "app/drillstone-server/ServerCommandLine.h"

#include "server/PostgresReportStore.h"
#include "server/MovableClock.h"
#include "server/ReportStore.h"
#include "server/TimeServer.h"
#include "server/WebRoot.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdlib>

namespace {

// Accepts the text only if all of it is a number in range: "80x", " 80" and "" fail. A value too
// large for T is an error from from_chars, one merely above max fails the comparison. For an
// unsigned T a minus sign is not accepted, so "-1" does not wrap round. On failure out is
// untouched and keeps its default.
template <class T>
bool Number(const std::string& text, T min, T max, T& out) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// A variable that is set but empty counts as unset. With HOME=/home/a and no XDG_DATA_HOME the
// result is /home/a/.local/share/drillstone-server. An empty path means neither variable helps,
// and Run tests for that.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "drillstone-server";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share/drillstone-server";
  }
  return {};
}

}  // namespace

// The defaults and ranges in this text are written by hand: change them together with the Settings
// initialisers and the checks in Parse.
const char* ServerCommandLine::Usage() {
  return "usage: drillstone-server [OPTIONS]\n"
         "  --address ADDR        address to listen on (default 127.0.0.1; 0.0.0.0 or :: for all)\n"
         "  --port N              port (default 8080); 0 picks a free one. The port is always\n"
         "                        the first line of standard output\n"
         "  --data-dir DIR        data folder (default $XDG_DATA_HOME/drillstone-server)\n"
         "  --db FILE|URI         report store: a SQLite file (default reports.sqlite in the\n"
         "                        data folder) or postgresql://user@host:port/db for a fleet\n"
         "  --max-connections N   connections served at once (default 512); more get 503\n"
         "  --max-connections-per-address N\n"
         "                        connections from one client address (default 64; 0: no\n"
         "                        limit, as behind a balancer); more get 429\n"
         "  --reports-per-minute N\n"
         "                        reports from one client address a minute (default 30; 0:\n"
         "                        no limit); more get 429 with Retry-After\n"
         "  --max-reports-per-day N\n"
         "                        reports stored a day, UTC (default 100000; 0: no limit); the\n"
         "                        stored ones are kept, newer ones get 503 until the next day\n"
         "  --web-root DIR        also serve the files under DIR (the browser build) on the\n"
         "                        same origin; / is DIR/index.html\n"
         "  --clock-offset SECONDS\n"
         "                        for tests: time stamps run this far ahead of the system\n"
         "                        clock (negative: behind); default 0\n"
         "  --log-level LEVEL     trace, debug, info (default), warn, error or off\n"
         "Stops cleanly on SIGTERM and SIGINT.\n";
}

// Stops at the first bad option. A repeated option takes its last value, and --help does not end
// the loop, so a bad option after it still fails.
std::optional<ServerCommandLine::Settings> ServerCommandLine::Parse(const std::vector<std::string>& args,
                                                                    std::string* why) {
  Settings s;
  // Returns nullopt, which converts to Parse's return type, so each check can report and leave in
  // one statement. why may be null.
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      s.help = true;
      continue;
    }
    // Keep this list in step with the branches below. A name missing here is refused as unknown,
    // and a name without a branch would fall through to the last one and be read as a log level.
    static const char* kWithValue[] = {"--address", "--port", "--data-dir", "--db", "--log-level", "--max-connections",
                                       "--max-connections-per-address", "--reports-per-minute",
                                       "--max-reports-per-day", "--web-root", "--clock-offset"};
    bool known = false;
    for (const char* name : kWithValue) known = known || a == name;
    if (!known) return fail("unknown option " + a);
    if (i + 1 == args.size()) return fail(a + " needs a value");
    // The value is taken even if it starts with a dash, which "--clock-offset -60" depends on. It
    // also means that "--port --db" fails as a bad port number.
    const std::string& v = args[++i];
    if (a == "--address") {
      if (v.empty()) return fail("--address needs a value");
      s.address = v;
    } else if (a == "--port") {
      if (!Number(v, 0, 65535, s.port)) return fail("--port takes a number from 0 to 65535");
    } else if (a == "--data-dir") {
      if (v.empty()) return fail("--data-dir needs a value");
      s.dataDir = v;
    } else if (a == "--db") {
      if (v.empty()) return fail("--db needs a value");
      s.db = v;
    } else if (a == "--max-connections") {
      // The type is spelled out because the literal bounds are int and the field is size_t, so T
      // could not be deduced.
      if (!Number<size_t>(v, 1, 100000, s.maxConnections)) return fail("--max-connections takes a number from 1 to 100000");
    } else if (a == "--max-connections-per-address") {
      if (!Number<size_t>(v, 0, 100000, s.maxConnectionsPerAddress)) {
        return fail("--max-connections-per-address takes a number from 0 to 100000");
      }
    } else if (a == "--reports-per-minute") {
      if (!Number<size_t>(v, 0, 1000000, s.reportsPerMinute)) return fail("--reports-per-minute takes a number from 0 to 1000000");
    } else if (a == "--max-reports-per-day") {
      // 1 << 40 is 1099511627776, the number in the message. The shift is done in int64_t, as it
      // would overflow a 32-bit int.
      if (!Number<int64_t>(v, 0, int64_t{1} << 40, s.maxReportsPerDay)) {
        return fail("--max-reports-per-day takes a number from 0 to 1099511627776");
      }
    } else if (a == "--web-root") {
      if (v.empty()) return fail("--web-root needs a value");
      s.webRoot = v;
    } else if (a == "--clock-offset") {
      // Up to a hundred years either way.
      if (!Number<int64_t>(v, -3155760000, 3155760000, s.clockOffsetSeconds)) {
        // A hundred years of 365.25 days: 100 * 31557600 = 3155760000 seconds, more than a 32-bit
        // int can hold.
        return fail("--clock-offset takes whole seconds from -3155760000 to 3155760000");
      }
    } else {
      static const char* kLevels[] = {"trace", "debug", "info", "warn", "error", "off"};
      bool level = false;
      for (const char* name : kLevels) level = level || v == name;
      // Checked here because spdlog's from_str answers "off" to a name it does not know, so a
      // misspelt level would silence the log without a word.
      if (!level) return fail("--log-level takes trace, debug, info, warn, error or off");
      s.logLevel = v;
    }
  }
  return s;
}

int ServerCommandLine::Run(const Settings& settings, std::ostream& out, std::ostream& err,
                           const std::function<void()>& waitForStop) {
  // Set first, so that the warnings further down already follow the chosen level.
  spdlog::set_level(spdlog::level::from_str(settings.logLevel));
  std::filesystem::path dataDir = settings.dataDir.empty() ? DefaultDataDir() : settings.dataDir;
  const bool postgres = settings.db.rfind("postgresql://", 0) == 0 || settings.db.rfind("postgres://", 0) == 0;
  // Only the default store needs the data folder; with --db given, an empty one is no reason to
  // stop.
  if (dataDir.empty() && settings.db.empty()) {
    err << "drillstone-server: no data folder: set --data-dir, XDG_DATA_HOME or HOME\n";
    return 1;
  }
  if (postgres && PostgresReportStore::HoldsPassword(settings.db)) {
    spdlog::warn("the --db address holds a password, which every user of this machine can read in the process "
                 "list; keep it in ~/.pgpass or PGPASSWORD instead");
  }
  std::unique_ptr<ReportStore> store;
  try {
    // Created only when the default report file will go there. No folder is made for a file named
    // by --db.
    if (!postgres && settings.db.empty()) std::filesystem::create_directories(dataDir);
    store = ReportStore::Open(settings.db, dataDir);
  } catch (const std::exception& e) {
    err << "drillstone-server: cannot open the report store: " << e.what() << "\n";
    return 1;
  }
  TimeServer::Options options;
  if (!settings.webRoot.empty()) {
    // Has its own handler so that the message names the option, and runs before Start, so a bad
    // folder is reported before the server is up.
    try {
      options.webRoot = std::make_shared<WebRoot>(settings.webRoot);
    } catch (const std::exception& e) {
      err << "drillstone-server: --web-root: " << e.what() << "\n";
      return 1;
    }
  }
  options.address = settings.address;
  options.port = settings.port;
  options.maxConnections = settings.maxConnections;
  options.maxConnectionsPerAddress = settings.maxConnectionsPerAddress;
  options.reportLimits.perAddressPerMinute = settings.reportsPerMinute;
  options.reportLimits.perDay = settings.maxReportsPerDay;
  MovableClock clock;
  if (settings.clockOffsetSeconds != 0) {
    // Moved before the server gets the clock, so no time stamp is given without the offset. A
    // negative count sets it back.
    clock.Advance(std::chrono::seconds(settings.clockOffsetSeconds));
    spdlog::warn("time stamps run {0} s off the system clock (--clock-offset), as for a test", settings.clockOffsetSeconds);
  }
  TimeServer server(*store, clock, options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    err << "drillstone-server: " << e.what() << "\n";
    return 1;
  }
  // Asks the server, not the settings: for --port 0 the real port is known only after Start.
  // std::endl flushes, since a process reading this through a pipe would otherwise wait while the
  // next line blocks.
  out << server.port() << std::endl;
  waitForStop();
  spdlog::info("stopping");
  server.Stop();
  return 0;
}
