// "/metrics" as a scraper reads it: the Prometheus text format, and counts that follow what
// the server did.
#include "server/ServerMetrics.h"
#include "server/TimeServer.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using servertest::Get;
using servertest::Post;

// Sample lines by "name{labels}", after checking every line's form: each family has HELP and
// TYPE before its samples, and each sample is a name, optional labels and a number.
std::map<std::string, double> Scrape(const std::string& text) {
  std::map<std::string, double> samples;
  std::map<std::string, std::string> types;
  const std::regex sample(R"(([a-z_]+)(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})? (-?[0-9.e+-]+|\+Inf))");
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.rfind("# HELP ", 0) == 0) continue;
    if (line.rfind("# TYPE ", 0) == 0) {
      std::istringstream words(line.substr(7));
      std::string name, type;
      words >> name >> type;
      EXPECT_TRUE(type == "counter" || type == "gauge" || type == "histogram") << line;
      types[name] = type;
      continue;
    }
    EXPECT_TRUE(std::regex_match(line, m, sample)) << "not a sample: " << line;
    std::string family = m[1];
    for (const char* suffix : {"_bucket", "_sum", "_count"}) {
      if (!types.count(family) && family.size() > strlen(suffix) &&
          family.compare(family.size() - strlen(suffix), std::string::npos, suffix) == 0) {
        family.resize(family.size() - strlen(suffix));
      }
    }
    EXPECT_TRUE(types.count(family)) << "no TYPE before " << line;
    samples[std::string(m[1]) + std::string(m[2])] = std::stod(m[4]);
  }
  return samples;
}

TEST(ServerMetrics, CountRequestsLatencyConnectionsRefusalsAndTheStore) {
  servertest::TempFolder folder;
  auto store = ReportStore::Open({}, folder.path());
  TimeServer::Options options;
  options.reportLimits.perAddressPerMinute = 2;
  TimeServer server(*store, SystemClock::Instance(), options);
  server.Start();
  const RequestParser::Fields ask = {{"timestamp", "timestamp"}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post(server.port(), "/timestamp", ask).status, 200);
  EXPECT_EQ(Get(server.port(), "/nothing").status, 404);
  for (const char* id : {"m-1", "m-1", "m-2"}) Post(server.port(), "/banDoubt", servertest::ReportFields(servertest::SampleReport(id)));

  // The server ends a connection a moment after the client has its answer: wait for the last
  // one to end, so that the scrape's own is the only one open.
  for (int i = 0; i < 500 && server.metrics().openConnections() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  auto scrape = Get(server.port(), "/metrics");
  ASSERT_EQ(scrape.status, 200);
  auto m = Scrape(scrape.body);
  EXPECT_EQ(m[R"(drillstone_requests_total{path="/timestamp",status="200"})"], 3);
  EXPECT_EQ(m[R"(drillstone_requests_total{path="other",status="404"})"], 1);
  EXPECT_EQ(m[R"(drillstone_requests_total{path="/banDoubt",status="200"})"], 2);
  EXPECT_EQ(m[R"(drillstone_requests_total{path="/banDoubt",status="429"})"], 1);
  EXPECT_EQ(m[R"(drillstone_request_duration_seconds_count{path="/timestamp"})"], 3);
  EXPECT_EQ(m[R"(drillstone_request_duration_seconds_bucket{path="/timestamp",le="+Inf"})"], 3);
  EXPECT_GT(m[R"(drillstone_request_duration_seconds_sum{path="/timestamp"})"], 0);
  double previous = 0;
  for (double le : ServerMetrics::kBuckets) {
    const std::string key = R"(drillstone_request_duration_seconds_bucket{path="/timestamp",le=")" +
                            (std::ostringstream() << le).str() + "\"}";
    ASSERT_TRUE(m.count(key)) << key;
    const double n = m[key];
    EXPECT_GE(n, previous) << "buckets are cumulative, at le=" << le;
    previous = n;
  }
  EXPECT_EQ(m["drillstone_open_connections"], 1) << "the scrape's own connection";
  EXPECT_EQ(m["drillstone_connections_total"], 8);
  EXPECT_EQ(m[R"(drillstone_refusals_total{reason="invalid_request"})"], 1);
  EXPECT_EQ(m[R"(drillstone_refusals_total{reason="report_rate"})"], 1);
  EXPECT_EQ(m[R"(drillstone_refusals_total{reason="server_busy"})"], 0);
  EXPECT_EQ(m[R"(drillstone_reports_total{outcome="stored"})"], 1);
  EXPECT_EQ(m[R"(drillstone_reports_total{outcome="repeated"})"], 1);
  EXPECT_EQ(m["drillstone_store_errors_total"], 0);
  EXPECT_EQ(m["drillstone_store_up"], 1);
}

// A store whose database is gone.
class DownStore final : public ReportStore {
 public:
  Outcome Store(const Report&) override { throw StoreError("PostgreSQL: cannot connect"); }
  std::optional<Report> Find(const std::string&) override { throw StoreError("PostgreSQL: cannot connect"); }
  int64_t Count() override { throw StoreError("PostgreSQL: cannot connect"); }
  bool Healthy() override { return false; }
  std::string Describe() const override { return "down"; }
};

TEST(ServerMetrics, ShowTheStoreDownAndItsErrors) {
  DownStore store;
  TimeServer server(store);
  server.Start();  // its first probe fails
  for (const char* id : {"d-1", "d-2"}) {
    EXPECT_EQ(Post(server.port(), "/banDoubt", servertest::ReportFields(servertest::SampleReport(id))).status, 503);
  }
  auto m = Scrape(Get(server.port(), "/metrics").body);
  EXPECT_EQ(m["drillstone_store_up"], 0);
  EXPECT_EQ(m["drillstone_store_errors_total"], 3);
  EXPECT_EQ(m[R"(drillstone_requests_total{path="/banDoubt",status="503"})"], 2);
}

TEST(ServerMetrics, ConnectionRefusalsAreCountedByReason) {
  servertest::TempFolder folder;
  auto store = ReportStore::Open({}, folder.path());
  TimeServer::Options options;
  options.startThreads = 1;
  options.maxConnections = 3;
  options.maxConnectionsPerAddress = 2;
  TimeServer server(*store, SystemClock::Instance(), options);
  server.Start();
  servertest::RawConnection a(server.port(), "127.0.0.2"), b(server.port(), "127.0.0.2"), c(server.port(), "127.0.0.2");
  EXPECT_EQ(c.ReadUntilClosed(2s).rfind("HTTP/1.1 429", 0), 0u);
  servertest::RawConnection d(server.port(), "127.0.0.3");
  std::this_thread::sleep_for(200ms);  // a, b and d hold every place
  servertest::RawConnection e(server.port(), "127.0.0.4");
  EXPECT_EQ(e.ReadUntilClosed(2s).rfind("HTTP/1.1 503", 0), 0u);
  const ServerMetrics& metrics = server.metrics();
  EXPECT_EQ(metrics.refusals(ServerMetrics::Refusal::connectionsPerAddress), 1u);
  EXPECT_EQ(metrics.refusals(ServerMetrics::Refusal::serverBusy), 1u);
  EXPECT_EQ(metrics.openConnections(), 3);
}

}  // namespace
