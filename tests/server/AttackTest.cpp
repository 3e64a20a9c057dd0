// Clients that do not play by the rules, on loopback and for a few seconds: random bytes,
// half-sent requests, endless and huge headers, slowloris. The server must keep answering
// "/health" promptly, cut every such client off within its limits, and not crash.
#include "server/TimeServer.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using servertest::RawConnection;

constexpr auto kReadTimeout = 1s;
constexpr auto kRequestTimeout = 3s;

class AttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = ReportStore::Open({}, folder.path());
    TimeServer::Options options;
    options.limits.readTimeout = kReadTimeout;
    options.limits.requestTimeout = kRequestTimeout;
    options.keepAliveTimeout = kReadTimeout;
    server = std::make_unique<TimeServer>(*store, SystemClock::Instance(), options);
    server->Start();
  }
  int port() const { return server->port(); }

  servertest::TempFolder folder;
  std::unique_ptr<ReportStore> store;
  std::unique_ptr<TimeServer> server;
};

// Keeps a request going, one header line at a time, for as long as the server lets it.
// Returns how long the server let it go on.
Clock::duration Slowloris(int port, Clock::duration giveUpAfter) {
  RawConnection conn(port);
  const auto start = Clock::now();
  if (!conn.Send("POST /banDoubt HTTP/1.1\r\nHost: x\r\n")) return 0s;
  int n = 0;
  while (Clock::now() - start < giveUpAfter) {
    std::this_thread::sleep_for(200ms);
    if (!conn.Send("X-Slow-" + std::to_string(n++) + ": 1\r\n")) break;
    bool closed = false;
    conn.ReadUntilClosed(1ms, &closed);
    if (closed) break;
  }
  return Clock::now() - start;
}

TEST_F(AttackTest, GarbageAndSlowClientsNeitherStallNorCrashTheServer) {
  std::atomic<bool> attacking{true};
  std::vector<std::thread> attackers;
  std::atomic<int> slowStillOpen{0};
  std::atomic<int> notCutOff{0};

  // 40 slowloris clients: only the request deadline can end them.
  for (int i = 0; i < 40; ++i) {
    attackers.emplace_back([&] {
      if (Slowloris(port(), kRequestTimeout + 3s) >= kRequestTimeout + 3s) ++slowStillOpen;
    });
  }
  // Random bytes, half-sent requests and a body that never comes, again and again.
  for (int i = 0; i < 6; ++i) {
    attackers.emplace_back([&, i] {
      std::mt19937 random(static_cast<unsigned>(i));
      while (attacking) {
        RawConnection conn(port());
        std::string junk(1 + random() % 20000, '\0');
        for (auto& c : junk) c = static_cast<char>(random());
        switch (i % 3) {
          case 0: conn.Send(junk); break;
          case 1: conn.Send("POST /timestamp HTTP/1.1\r\nContent-Length: 100\r\n\r\ntimes"); break;
          default: conn.Send("GET /health HTTP/1.1\r\nX-Half: " + junk.substr(0, 100)); break;
        }
        bool closed = false;
        conn.ReadUntilClosed(kReadTimeout + kRequestTimeout, &closed);
        if (!closed) ++notCutOff;
      }
    });
  }

  // Meanwhile the health probe answers, every time and promptly.
  int probes = 0;
  const auto end = Clock::now() + 3s;
  while (Clock::now() < end) {
    const auto start = Clock::now();
    servertest::Answer health = servertest::Get(port(), "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_LT(Clock::now() - start, 2s) << "the health probe waited behind the attackers";
    ++probes;
    std::this_thread::sleep_for(100ms);
  }
  attacking = false;
  for (auto& t : attackers) t.join();
  EXPECT_GE(probes, 10);
  EXPECT_EQ(slowStillOpen.load(), 0) << "slowloris clients kept their connections past the request deadline";
  EXPECT_EQ(notCutOff.load(), 0) << "a client that stopped halfway was not cut off";
  EXPECT_EQ(servertest::Get(port(), "/health").status, 200);
}

TEST(AttackFromOneAddress, TricklingConnectionsTakeTheirAddressesShareNotTheServer) {
  // 600 connections from one address, each sending a header line now and then: without a
  // limit per address they hold all 512 places and the health probes get 503.
  servertest::TempFolder folder;
  auto store = ReportStore::Open({}, folder.path());
  TimeServer::Options options;
  options.maxConnections = 512;
  options.maxConnectionsPerAddress = 64;
  TimeServer server(*store, SystemClock::Instance(), options);
  server.Start();
  std::vector<std::unique_ptr<RawConnection>> trickle;
  for (int i = 0; i < 600; ++i) {
    trickle.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
    trickle.back()->Send("POST /banDoubt HTTP/1.1\r\n");
  }
  int probes = 0, healthy = 0;
  const auto end = Clock::now() + 3s;
  for (int round = 0; Clock::now() < end && round < 100; ++round) {
    for (auto& conn : trickle) conn->Send("X-Trickle: 1\r\n");
    ++probes;
    if (servertest::Get(server.port(), "/health").status == 200) ++healthy;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_GE(probes, 10);
  EXPECT_EQ(healthy, probes);
  EXPECT_GE(server.counters().turnedAwayPerAddress, 600u - 64u);
  EXPECT_EQ(server.counters().turnedAway, 0u);
}

TEST_F(AttackTest, EndlessHeadersAreCutOffLongBeforeTheDeadline) {
  // Header lines as fast as the socket takes them: without a byte budget the server would
  // keep every one of them until the deadline.
  RawConnection conn(port());
  ASSERT_TRUE(conn.Send("POST /timestamp HTTP/1.1\r\n"));
  const std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
  const auto start = Clock::now();
  size_t sent = 0;
  bool closed = false;
  while (Clock::now() - start < kRequestTimeout + 1s) {
    if (!conn.Send(line)) {
      closed = true;
      break;
    }
    sent += line.size();
    conn.ReadUntilClosed(0ms, &closed);
    if (closed) break;
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(Clock::now() - start, kRequestTimeout / 2) << "cut off only after " << sent << " bytes";
  EXPECT_EQ(servertest::Get(port(), "/health").status, 200);
}

TEST_F(AttackTest, AHugeHeaderLineOrBodyIsRefusedAndTheConnectionEnds) {
  struct Case {
    std::string request;
    const char* statusLine;
  };
  const Case cases[] = {
      {"GET /health HTTP/1.1\r\nX-Huge: " + std::string(100000, 'h') + "\r\n\r\n", "HTTP/1.1 400"},
      {"POST /banDoubt HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000000\r\n\r\n" +
           std::string(50000, 'b'),
       "HTTP/1.1 413"},
  };
  for (const auto& c : cases) {
    RawConnection conn(port());
    conn.Send(c.request);
    bool closed = false;
    std::string answer = conn.ReadUntilClosed(kRequestTimeout, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(answer.rfind(c.statusLine, 0), 0u) << answer.substr(0, 120);
  }
}

}  // namespace
