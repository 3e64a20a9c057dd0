// server_soak_client: the players of the soak test (server/scale-out/soak). For a bounded
// time it asks for time stamps at a steady rate and makes reports at a steady rate, each
// with a new reportId, and sends every report again until it hears "ok", as the game does
// (after a 503, a 429 or no answer it waits and tries again); after the load it goes on
// resending what is still unanswered for a bounded drain time. Then it writes every
// answered reportId to a file and prints its figures as "key=value" lines.
//   server_soak_client --url http://127.0.0.1:PORT --seconds N --acked FILE
//       [--timestamps-per-second N] [--reports-per-second N] [--drain-seconds N] [--prefix P]
#include "server/RequestParser.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Settings {
  std::string host = "127.0.0.1";
  int port = 0;
  double seconds = 60;
  double timestampsPerSecond = 1000;
  double reportsPerSecond = 50;
  double drainSeconds = 60;
  std::string acked;
  std::string prefix = "soak";
  int timestampThreads = 4;
  int reportThreads = 4;
};

// Answers by status; 0 is no answer at all (connection refused, reset, time-out).
class Tally {
 public:
  void Add(int status) {
    std::lock_guard lock(mutex_);
    ++byStatus_[status];
  }
  std::map<int, uint64_t> Get() const {
    std::lock_guard lock(mutex_);
    return byStatus_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<int, uint64_t> byStatus_;
};

httplib::Client MakeClient(const Settings& s) {
  httplib::Client client(s.host, s.port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(2s);
  client.set_read_timeout(20s);
  client.set_write_timeout(5s);
  return client;
}

// Time stamps at an even pace until the end.
void AskTimeStamps(const Settings& s, Clock::time_point end, Tally& tally, std::vector<double>& latencies) {
  auto client = MakeClient(s);
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(s.timestampThreads / s.timestampsPerSecond));
  const std::string body = "timestamp=timestamp&lang=en";
  auto next = Clock::now();
  const uint64_t bound = static_cast<uint64_t>(s.seconds * s.timestampsPerSecond) + 1000;
  for (uint64_t n = 0; n < bound && Clock::now() < end; ++n) {
    std::this_thread::sleep_until(next);
    next += interval;
    const auto start = Clock::now();
    auto res = client.Post("/timestamp", body, "application/x-www-form-urlencoded");
    int status = res ? res->status : 0;
    // A 200 must carry a time stamp, or it does not count as one.
    if (status == 200 && (res->body.empty() || res->body.find_first_not_of("0123456789") != std::string::npos)) {
      status = -200;
    }
    tally.Add(status);
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
}

struct Pending {
  std::string id;
  Clock::time_point due;
};

// Reports made at an even pace until the end, each sent until "ok" or the drain ends.
void SendReports(const Settings& s, int thread, Clock::time_point end, Clock::time_point drainEnd, Tally& tally,
                 std::vector<std::string>& acked, uint64_t& made, uint64_t& unanswered) {
  auto client = MakeClient(s);
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(s.reportThreads / s.reportsPerSecond));
  std::deque<Pending> pending;
  auto nextNew = Clock::now();
  const uint64_t bound = static_cast<uint64_t>((s.seconds + s.drainSeconds) * s.reportsPerSecond * 20) + 10000;
  for (uint64_t step = 0; step < bound; ++step) {
    const auto now = Clock::now();
    if (now >= drainEnd || (now >= end && pending.empty())) break;
    if (now < end && now >= nextNew) {
      pending.push_back({s.prefix + "-" + std::to_string(thread) + "-" + std::to_string(made++), now});
      nextNew += interval;
    }
    auto due = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.due <= now; });
    if (due == pending.end()) {
      auto wake = now >= end ? now + 50ms : std::min(nextNew, now + 50ms);
      for (const auto& p : pending) wake = std::min(wake, p.due);
      std::this_thread::sleep_until(wake);
      continue;
    }
    const std::string body = RequestParser::EncodeForm({{"reportId", due->id}, {"userID", "soak-player"},
                                                        {"version", "1.0.0"}, {"name", "currencygold"},
                                                        {"kind", "bigint"}, {"count", "1"}, {"lang", "en"}});
    auto res = client.Post("/banDoubt", body, "application/x-www-form-urlencoded");
    const int status = res ? res->status : 0;
    tally.Add(status);
    if (status == 200 && res->body == "ok") {
      acked.push_back(due->id);
      pending.erase(due);
      continue;
    }
    // Kept, and sent again later: after Retry-After, but at most a second here, so that the
    // test sees the recovery.
    auto wait = 500ms;
    if (res && res->has_header("Retry-After")) {
      int seconds = 1;
      const std::string value = res->get_header_value("Retry-After");
      std::from_chars(value.data(), value.data() + value.size(), seconds);
      wait = std::min<std::chrono::milliseconds>(1s, std::chrono::seconds(std::max(0, seconds)));
    }
    due->due = Clock::now() + wait;
  }
  unanswered = pending.size();
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

bool ParseArgs(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--url") {
      const auto colon = value.rfind(':');
      if (value.rfind("http://", 0) != 0 || colon == std::string::npos || colon < 7) return false;
      s.host = value.substr(7, colon - 7);
      s.port = std::atoi(value.c_str() + colon + 1);
    } else if (key == "--seconds") {
      s.seconds = std::stod(value);
    } else if (key == "--timestamps-per-second") {
      s.timestampsPerSecond = std::stod(value);
    } else if (key == "--reports-per-second") {
      s.reportsPerSecond = std::stod(value);
    } else if (key == "--drain-seconds") {
      s.drainSeconds = std::stod(value);
    } else if (key == "--acked") {
      s.acked = value;
    } else if (key == "--prefix") {
      s.prefix = value;
    } else {
      return false;
    }
  }
  return s.port > 0 && !s.acked.empty() && s.seconds > 0 && s.timestampsPerSecond > 0 && s.reportsPerSecond > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (argc % 2 == 0 || !ParseArgs(argc, argv, s)) {
    std::cerr << "usage: server_soak_client --url http://HOST:PORT --seconds N --acked FILE [--timestamps-per-second N]"
                 " [--reports-per-second N] [--drain-seconds N] [--prefix P]\n";
    return 2;
  }
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
  const auto drainEnd = end + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.drainSeconds));
  Tally timestamps, reports;
  std::vector<std::vector<double>> latencies(static_cast<size_t>(s.timestampThreads));
  std::vector<std::vector<std::string>> acked(static_cast<size_t>(s.reportThreads));
  std::vector<uint64_t> made(static_cast<size_t>(s.reportThreads)), unanswered(static_cast<size_t>(s.reportThreads));
  std::vector<std::thread> threads;
  for (int t = 0; t < s.timestampThreads; ++t) {
    threads.emplace_back([&, t] { AskTimeStamps(s, end, timestamps, latencies[static_cast<size_t>(t)]); });
  }
  for (int t = 0; t < s.reportThreads; ++t) {
    const auto i = static_cast<size_t>(t);
    threads.emplace_back([&, t, i] { SendReports(s, t, end, drainEnd, reports, acked[i], made[i], unanswered[i]); });
  }
  for (auto& t : threads) t.join();

  std::ofstream out(s.acked);
  uint64_t ackedCount = 0, madeCount = 0, unansweredCount = 0;
  for (size_t t = 0; t < acked.size(); ++t) {
    for (const auto& id : acked[t]) out << id << '\n';
    ackedCount += acked[t].size();
    madeCount += made[t];
    unansweredCount += unanswered[t];
  }
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  auto print = [](const char* what, const std::map<int, uint64_t>& byStatus) {
    uint64_t total = 0;
    std::string statuses;
    for (const auto& [status, n] : byStatus) {
      total += n;
      statuses += (statuses.empty() ? "" : ",") + std::to_string(status) + ":" + std::to_string(n);
    }
    std::printf("%s_sent=%llu\n%s_by_status=%s\n", what, static_cast<unsigned long long>(total), what, statuses.c_str());
    return total;
  };
  const auto ts = timestamps.Get();
  print("timestamps", ts);
  std::printf("timestamps_ok=%llu\n", static_cast<unsigned long long>(ts.count(200) ? ts.at(200) : 0));
  std::printf("timestamps_p50_ms=%.2f\ntimestamps_p99_ms=%.2f\n", Quantile(all, 0.5), Quantile(all, 0.99));
  print("report_sends", reports.Get());
  std::printf("reports_made=%llu\nreports_acked=%llu\nreports_unanswered=%llu\n", static_cast<unsigned long long>(madeCount),
              static_cast<unsigned long long>(ackedCount), static_cast<unsigned long long>(unansweredCount));
  std::printf("seconds=%.1f\n", std::chrono::duration<double>(Clock::now() - start).count());
  return 0;
}
