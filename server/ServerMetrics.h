#pragma once
// The server's counters for "/metrics", in the Prometheus text format (version 0.0.4):
// requests by path and status, a latency histogram by path, open connections, refusals by
// reason, store errors and whether the store works. Every counter is kept in stripes, one per
// group of threads, so that counting a time stamp costs no contended cache line; a scrape
// adds the stripes up. The names are listed in server/README.md.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class StoreMonitor;

class ServerMetrics {
 public:
  enum class Path { timestamp, banDoubt, health, metrics, webRoot, other };
  enum class Refusal { serverBusy, connectionsPerAddress, reportRate, dailyReportLimit, invalidRequest };
  enum class ReportOutcome { stored, repeated };

  static Path PathOf(std::string_view path);

  void Answered(Path path, int status, std::chrono::nanoseconds latency);
  void Refused(Refusal reason);
  void Report(ReportOutcome outcome);
  void ConnectionAccepted();
  void ConnectionOpened();  // being served
  void ConnectionClosed();

  uint64_t requests(Path path, int status) const;
  uint64_t requestsAnswered() const;
  uint64_t requestsRefused() const;  // answered 4xx
  uint64_t refusals(Refusal reason) const;
  int64_t openConnections() const;

  // The whole text of a scrape.
  std::string Render(const StoreMonitor& store) const;

  static constexpr size_t kPaths = 6;
  static constexpr std::array<int, 13> kStatuses = {200, 304, 400, 403, 404, 405, 413, 414, 415, 416, 429, 500, 503};
  static constexpr size_t kStatusSlots = kStatuses.size() + 1;  // and "other"
  // Upper bounds of the latency buckets, in seconds (and +Inf).
  static constexpr std::array<double, 15> kBuckets = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,     0.25,   0.5,   1,      2.5,   10};
  static constexpr size_t kRefusals = 5;

 private:
  struct alignas(64) Stripe {
    std::array<std::atomic<uint64_t>, kPaths * kStatusSlots> requests{};
    std::array<std::atomic<uint64_t>, kPaths*(kBuckets.size() + 1)> buckets{};
    std::array<std::atomic<uint64_t>, kPaths> nanoseconds{};
    std::array<std::atomic<uint64_t>, kRefusals> refusals{};
    std::array<std::atomic<uint64_t>, 2> reports{};
    std::atomic<uint64_t> connections{0};
    std::atomic<int64_t> open{0};
  };
  static constexpr size_t kStripes = 16;
  Stripe& Mine();
  template <class F>
  uint64_t Sum(F field) const;

  std::array<Stripe, kStripes> stripes_{};
};
