// The game server under a bounded loopback load, and its report stores.
//   TimeStamps: 64 keep-alive connections, 200,000 time-stamp requests; requests per second
//     and the p50/p99 latency. Goal: >= 50,000/s with p99 <= 5 ms.
//   ReportsOverHttp/<store>: 16 connections sending 20,000 distinct reports.
//   StoreDirect/<store>: one thread storing reports straight into the store.
// PostgreSQL is a throwaway server started for the run (with fsync on, as a real one would
// be), unless DS_BENCH_POSTGRES names one.
#include "server/PostgresReportStore.h"
#include "server/RequestParser.h"
#include "server/SqliteReportStore.h"
#include "server/TimeServer.h"

#include "LoadGenerator.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Creates the run's directory on first use, named after the process id so that parallel runs keep
// apart, and removes it at exit.
fs::path Scratch() {
  // Never destroyed: the exit handlers below still need it.
  static const fs::path& dir = *new fs::path([] {
    fs::path d = fs::path(DS_BENCH_DISK_DIR) / ("server-bench-" + std::to_string(getpid()));
    fs::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return d;
  }());
  return dir;
}

// A throwaway PostgreSQL for the whole run, stopped at exit.
std::string PostgresUri() {
  // Evaluated once, so the benchmarks share one server. An empty result means that the start
  // script failed or left no address, and the callers then skip their PostgreSQL case.
  static std::string uri = [] {
    if (const char* given = std::getenv("DS_BENCH_POSTGRES")) return std::string(given);
    const std::string script = std::string(DS_SOURCE_DIR) + "/server/scale-out/throwaway-postgres";
    const std::string state = (Scratch() / "postgres").string();
    if (std::system(("bash " + script + " start " + state + " --durable >/dev/null").c_str()) != 0) return std::string();
    // Exit handlers run in reverse order of registration. Scratch() above registered its own
    // first, so the server is stopped before its directory is deleted.
    std::atexit([] {
      const std::string s = std::string(DS_SOURCE_DIR) + "/server/scale-out/throwaway-postgres stop " +
                            (Scratch() / "postgres").string();
      (void)!std::system(("bash " + s).c_str());
    });
    std::ifstream in(state + "/dsn");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  return uri;
}

// A SQLite store gets a new file each time, reports-0.sqlite and then reports-1.sqlite. The
// PostgreSQL stores share one URI, so callers keep report ids apart with a prefix.
std::unique_ptr<ReportStore> FreshStore(bool postgres) {
  static int serial = 0;
  if (!postgres) return std::make_unique<SqliteReportStore>(Scratch() / ("reports-" + std::to_string(serial++) + ".sqlite"));
  auto store = std::make_unique<PostgresReportStore>(PostgresUri());
  return store;
}

// Sends no Connection header, because an HTTP/1.1 connection then stays open by default, as
// LoadPlan requires. Content-Length is taken from the body after form encoding.
std::string HttpPost(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string ReportBody(const std::string& id) {
  return RequestParser::EncodeForm({{"reportId", id}, {"userID", "bench"}, {"version", "1.0.0"},
                                    {"name", "currencygold"}, {"kind", "bigint"}, {"count", "1"}, {"lang", "en"}});
}

// Takes r by non-const reference because the quantiles reorder its samples. A single failed
// request marks the run as an error, but requests cut off by the time limit show only as a lower
// answered count.
void Publish(benchmark::State& state, LoadResult& r) {
  state.counters["requests_per_s"] = r.RequestsPerSecond();
  state.counters["p50_ms"] = r.LatencyQuantile(0.50);
  state.counters["p99_ms"] = r.LatencyQuantile(0.99);
  state.counters["answered"] = static_cast<double>(r.answered);
  state.counters["failed"] = static_cast<double>(r.failed);
  if (r.failed > 0) state.SkipWithError("some requests failed");
}

// The store is declared before the server so that it is destroyed after it.
void TimeStamps(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  auto store = FreshStore(false);
  TimeServer::Options options;
  options.keepAliveRequests = static_cast<size_t>(state.range(1));
  TimeServer server(*store, SystemClock::Instance(), options);
  server.Start();
  const std::string request = HttpPost("/timestamp", "timestamp=timestamp&lang=en");
  for (auto _ : state) {
    LoadPlan plan;
    plan.port = server.port();
    plan.connections = 64;
    plan.requests = 200000;
    plan.threads = static_cast<int>(state.range(0));
    // Capturing by reference is enough, since RunLoad joins its threads before it returns.
    plan.request = [&](uint64_t) { return request; };
    LoadResult r = RunLoad(plan);
    // Manual time takes RunLoad's own duration, which leaves out the quantile work in Publish.
    state.SetIterationTime(r.seconds);
    Publish(state, r);
  }
}
// The server's default of 1000 requests per connection, and cpp-httplib's own default of 5
// for comparison (every fifth request then pays for a new connection).
BENCHMARK(TimeStamps)
    ->Args({4, 1000})
    ->Args({4, 5})
    ->ArgNames({"client_threads", "keep_alive"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void ReportsOverHttp(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  const bool postgres = state.range(0) == 1;
  // Checked before FreshStore, which would otherwise pass on an empty URI.
  if (postgres && PostgresUri().empty()) {
    state.SkipWithError("no PostgreSQL");
    return;
  }
  auto store = FreshStore(postgres);
  TimeServer server(*store);
  server.Start();
  static int run = 0;
  // Process id and run number keep ids distinct across processes and runs: request 17 of the first
  // run in process 1234 gets b1234-0-17.
  const std::string prefix = "b" + std::to_string(getpid()) + "-" + std::to_string(run++) + "-";
  for (auto _ : state) {
    LoadPlan plan;
    plan.port = server.port();
    plan.connections = 16;
    plan.requests = 20000;
    plan.threads = 2;
    plan.request = [&](uint64_t i) { return HttpPost("/banDoubt", ReportBody(prefix + std::to_string(i))); };
    LoadResult r = RunLoad(plan);
    state.SetIterationTime(r.seconds);
    Publish(state, r);
  }
  state.SetLabel(postgres ? "PostgreSQL" : "SQLite");
}
BENCHMARK(ReportsOverHttp)->Arg(0)->Arg(1)->ArgName("postgres")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times Store without HTTP. The library may call this function several times while it settles the
// iteration count, so run gives each call new ids, and the leading d keeps them apart from those
// of ReportsOverHttp.
void StoreDirect(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  if (postgres && PostgresUri().empty()) {
    state.SkipWithError("no PostgreSQL");
    return;
  }
  auto store = FreshStore(postgres);
  static int run = 0;
  const std::string prefix = "d" + std::to_string(getpid()) + "-" + std::to_string(run++) + "-";
  Report report;
  report.userID = "bench";
  report.version = "1.0.0";
  report.name = "currencygold";
  report.kind = "bigint";
  report.count = 1;
  uint64_t i = 0;
  for (auto _ : state) {
    report.reportId = prefix + std::to_string(i++);
    if (store->Store(report) != ReportStore::Outcome::stored) state.SkipWithError("a report was not new");
  }
  state.SetItemsProcessed(static_cast<int64_t>(i));
  state.SetLabel(postgres ? "PostgreSQL" : "SQLite");
}
// Uses wall time, because waiting on the disk or the database server costs this thread no CPU
// time.
BENCHMARK(StoreDirect)->Arg(0)->Arg(1)->ArgName("postgres")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
