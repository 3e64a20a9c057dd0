/*
 * Counts what the server does and writes the counts out as text for a scrape. A counting call
 * takes the calling thread's stripe from Mine and adds to it with relaxed atomics, while the
 * reading calls and Render add the same counter up over the stripes. The tables by path and status
 * and by path and latency bucket are flat arrays, so writers and readers must compute the same
 * index. No lock is taken, so a scrape is not a snapshot: a request counted while it runs may show
 * in one line and not in another.
 */
#include "server/ServerMetrics.h"

#include "server/StoreMonitor.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Indexed by the value of Path, so the order must follow the enum and there must be kPaths
// entries; Render reads it without a bounds check.
constexpr const char* kPathNames[] = {"/timestamp", "/banDoubt", "/health", "/metrics", "web_root", "other"};
// Indexed by the value of Refusal, with kRefusals entries, in the order of the enum.
constexpr const char* kRefusalNames[] = {"server_busy", "connections_per_address", "report_rate",
                                         "daily_report_limit", "invalid_request"};

// A status that is not listed gets the slot after the last one: 404 gives 4, while 418 gives 13,
// the last of the 14 slots.
size_t StatusSlot(int status) {
  const auto& s = ServerMetrics::kStatuses;
  auto it = std::find(s.begin(), s.end(), status);
  return static_cast<size_t>(it - s.begin());  // kStatuses.size() for "other"
}

std::string StatusName(size_t slot) {
  return slot < ServerMetrics::kStatuses.size() ? std::to_string(ServerMetrics::kStatuses[slot]) : "other";
}

// Relaxed order is enough because each counter stands alone: no reader infers from a count that
// other memory has been written.
constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

// Matches the whole path exactly, so "/health/" counts as other. It does not return webRoot; a
// caller that serves a file has to choose that value itself.
ServerMetrics::Path ServerMetrics::PathOf(std::string_view path) {
  if (path == "/timestamp") return Path::timestamp;
  if (path == "/banDoubt") return Path::banDoubt;
  if (path == "/health" || path == "/health/timestamp" || path == "/health/reports") return Path::health;
  if (path == "/metrics") return Path::metrics;
  return Path::other;
}

// A thread draws its number at its first count and keeps it for life. Numbers wrap at kStripes, so
// the 17th thread shares stripe 0 with the first; that is why the counters in a stripe must still
// be atomic.
ServerMetrics::Stripe& ServerMetrics::Mine() {
  static std::atomic<size_t> next{0};
  thread_local const size_t mine = next.fetch_add(1, kRelaxed) % kStripes;
  return stripes_[mine];
}

// The field function must return a reference, since an atomic cannot be copied; hence the explicit
// "const auto&" in the lambdas passed here.
template <class F>
uint64_t ServerMetrics::Sum(F field) const {
  uint64_t total = 0;
  for (const auto& s : stripes_) total += field(s).load(kRelaxed);
  return total;
}

void ServerMetrics::Answered(Path path, int status, std::chrono::nanoseconds latency) {
  Stripe& s = Mine();
  const auto p = static_cast<size_t>(path);
  s.requests[p * kStatusSlots + StatusSlot(status)].fetch_add(1, kRelaxed);
  const double seconds = std::chrono::duration<double>(latency).count();
  // Finds the first bound that is not below the latency, so a value equal to a bound belongs to
  // it, as "le" requires. 0.003 s gives index 5 (bound 0.005); anything above 10 s gives 15, the
  // +Inf bucket.
  const size_t bucket = static_cast<size_t>(
      std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) - kBuckets.begin());
  s.buckets[p * (kBuckets.size() + 1) + bucket].fetch_add(1, kRelaxed);
  // A negative latency counts as 0; cast to unsigned it would add an enormous number to the sum.
  s.nanoseconds[p].fetch_add(static_cast<uint64_t>(std::max<int64_t>(0, latency.count())), kRelaxed);
  // A 429 is left out, so it enters the refusals only under the reason its caller gives to
  // Refused.
  if (status >= 400 && status < 500 && status != 429) Refused(Refusal::invalidRequest);
}

void ServerMetrics::Refused(Refusal reason) { Mine().refusals[static_cast<size_t>(reason)].fetch_add(1, kRelaxed); }

void ServerMetrics::Report(ReportOutcome outcome) { Mine().reports[static_cast<size_t>(outcome)].fetch_add(1, kRelaxed); }

void ServerMetrics::ConnectionAccepted() { Mine().connections.fetch_add(1, kRelaxed); }

void ServerMetrics::ConnectionOpened() { Mine().open.fetch_add(1, kRelaxed); }

void ServerMetrics::ConnectionClosed() { Mine().open.fetch_sub(1, kRelaxed); }

// For a status not in kStatuses this is the count of all unlisted statuses together, since they
// share one slot.
uint64_t ServerMetrics::requests(Path path, int status) const {
  const size_t i = static_cast<size_t>(path) * kStatusSlots + StatusSlot(status);
  return Sum([&](const Stripe& s) -> const auto& { return s.requests[i]; });
}

uint64_t ServerMetrics::requestsAnswered() const {
  uint64_t total = 0;
  for (const auto& s : stripes_) {
    for (const auto& n : s.requests) total += n.load(kRelaxed);
  }
  return total;
}

// Includes 429, unlike the invalidRequest refusals. The shared last slot is skipped because it no
// longer tells which status was counted.
uint64_t ServerMetrics::requestsRefused() const {
  uint64_t total = 0;
  for (const auto& s : stripes_) {
    for (size_t p = 0; p < kPaths; ++p) {
      for (size_t slot = 0; slot < kStatuses.size(); ++slot) {
        if (kStatuses[slot] >= 400 && kStatuses[slot] < 500) total += s.requests[p * kStatusSlots + slot].load(kRelaxed);
      }
    }
  }
  return total;
}

uint64_t ServerMetrics::refusals(Refusal reason) const {
  return Sum([&](const Stripe& s) -> const auto& { return s.refusals[static_cast<size_t>(reason)]; });
}

// The stripes are signed because one of them may go below zero if a connection is opened and
// closed on different threads; only the sum has a meaning.
int64_t ServerMetrics::openConnections() const {
  int64_t total = 0;
  for (const auto& s : stripes_) total += s.open.load(kRelaxed);
  return total;
}

std::string ServerMetrics::Render(const StoreMonitor& store) const {
  std::string out;
  auto line = [&](const std::string& text) {
    out += text;
    out += '\n';
  };
  line("# HELP drillstone_requests_total Requests answered, by path and status.");
  line("# TYPE drillstone_requests_total counter");
  for (size_t p = 0; p < kPaths; ++p) {
    for (size_t slot = 0; slot < kStatusSlots; ++slot) {
      const uint64_t n = Sum([&](const Stripe& s) -> const auto& { return s.requests[p * kStatusSlots + slot]; });
      // Combinations that have not occurred are left out, or each scrape would carry 6 * 14 = 84
      // lines here. Doubled braces are fmt's way to print a single one.
      if (n > 0) line(fmt::format("drillstone_requests_total{{path=\"{0}\",status=\"{1}\"}} {2}", kPathNames[p], StatusName(slot), n));
    }
  }
  line("# HELP drillstone_request_duration_seconds Time from a request's first byte to its answer, by path.");
  line("# TYPE drillstone_request_duration_seconds histogram");
  for (size_t p = 0; p < kPaths; ++p) {
    uint64_t cumulative = 0;
    for (size_t b = 0; b <= kBuckets.size(); ++b) {
      // Answered counts a request in one bucket only; the running sum makes the buckets
      // cumulative, as the format wants. With 3 requests in the first and 2 in the second, the
      // lines say 3 and 5.
      cumulative += Sum([&](const Stripe& s) -> const auto& { return s.buckets[p * (kBuckets.size() + 1) + b]; });
      const std::string le = b < kBuckets.size() ? fmt::format("{0}", kBuckets[b]) : "+Inf";
      line(fmt::format("drillstone_request_duration_seconds_bucket{{path=\"{0}\",le=\"{1}\"}} {2}", kPathNames[p], le,
                       cumulative));
    }
    const double seconds = static_cast<double>(Sum([&](const Stripe& s) -> const auto& { return s.nanoseconds[p]; })) / 1e9;
    line(fmt::format("drillstone_request_duration_seconds_sum{{path=\"{0}\"}} {1}", kPathNames[p], seconds));
    // Reuses the running sum instead of adding up again, so that the count equals the +Inf bucket
    // even when requests are counted during the scrape.
    line(fmt::format("drillstone_request_duration_seconds_count{{path=\"{0}\"}} {1}", kPathNames[p], cumulative));
  }
  line("# HELP drillstone_open_connections Client connections being served now.");
  line("# TYPE drillstone_open_connections gauge");
  line(fmt::format("drillstone_open_connections {0}", openConnections()));
  line("# HELP drillstone_connections_total Client connections accepted.");
  line("# TYPE drillstone_connections_total counter");
  line(fmt::format("drillstone_connections_total {0}", Sum([](const Stripe& s) -> const auto& { return s.connections; })));
  line("# HELP drillstone_refusals_total Connections and requests refused, by reason.");
  line("# TYPE drillstone_refusals_total counter");
  for (size_t r = 0; r < kRefusals; ++r) {
    line(fmt::format("drillstone_refusals_total{{reason=\"{0}\"}} {1}", kRefusalNames[r],
                     Sum([&](const Stripe& s) -> const auto& { return s.refusals[r]; })));
  }
  line("# HELP drillstone_reports_total Reports answered ok: newly stored, or already there.");
  line("# TYPE drillstone_reports_total counter");
  // Index 0 is ReportOutcome::stored and 1 is repeated; Report writes by the enum's value.
  line(fmt::format("drillstone_reports_total{{outcome=\"stored\"}} {0}", Sum([](const Stripe& s) -> const auto& { return s.reports[0]; })));
  line(fmt::format("drillstone_reports_total{{outcome=\"repeated\"}} {0}", Sum([](const Stripe& s) -> const auto& { return s.reports[1]; })));
  line("# HELP drillstone_store_errors_total Uses of the report store that failed.");
  line("# TYPE drillstone_store_errors_total counter");
  line(fmt::format("drillstone_store_errors_total {0}", store.errors()));
  line("# HELP drillstone_store_up Whether the report store (the database) worked at its last use: 1 or 0.");
  line("# TYPE drillstone_store_up gauge");
  line(fmt::format("drillstone_store_up {0}", store.up() ? 1 : 0));
  return out;
}
