// The HTTP client's own limits: every transfer ends by itself, however silent the server, and
// an answer larger than its cap is refused rather than held.
#include "engine/platform/HttpClient.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A loopback server with a silent endpoint (held until the server stops) and a talkative one.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::atomic<int> served{0};

  Server() {
    http.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping; });
      res.set_content("late", "text/plain");
    });
    http.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
    http.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
      ++served;
      res.set_content("hello", "text/plain");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    http.stop();
    thread.join();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

engine::HttpRequest Get(const std::string& url, double connect, double total, size_t cap) {
  engine::HttpRequest r;
  r.url = url;
  r.connectTimeout = connect;
  r.totalTimeout = total;
  r.maxAnswerBytes = cap;
  return r;
}

engine::HttpResponse Transfer(engine::HttpClient& client, engine::HttpRequest request) {
  auto id = client.Start(std::move(request));
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!client.Done(id) && std::chrono::steady_clock::now() < give_up) client.Wait(0.05);
  auto r = client.Take(id);
  return r ? *r : engine::HttpResponse{false, -1, "", "still running"};
}

TEST(HttpClient, ATransferToASilentServerEndsAtItsOwnTimeOut) {
  Server server;
  engine::HttpClient client;
  auto r = Transfer(client, Get(server.Url("/silent"), 0.2, 0.3, 1024));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_EQ(client.running(), 0u);
}

TEST(HttpClient, AnAnswerOverItsCapIsRefused) {
  Server server;
  engine::HttpClient client;
  auto small = Transfer(client, Get(server.Url("/big"), 5, 5, 1024));
  EXPECT_FALSE(small.ok);
  EXPECT_EQ(small.error, "the answer is too large");
  auto whole = Transfer(client, Get(server.Url("/big"), 5, 5, 8192));
  EXPECT_TRUE(whole.ok) << whole.error;
  EXPECT_EQ(whole.body.size(), 4096u);
}

// Polls as the frame loop does (never waiting) until `done` holds or ten seconds pass.
template <class F>
bool PollUntil(engine::HttpClient& client, F done) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Poll does nothing while nothing is in flight; every transfer started counts as in flight
// until it ends, so its answer is collected however the polls and the answers fall.
TEST(HttpClient, PollsCollectEveryAnswerAndIdlePollsAreHarmless) {
  Server server;
  engine::HttpClient client;
  client.Poll();  // idle
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto id = client.Start(Get(server.Url("/hello"), 5, 5, 1024));
    // Polled until the server has answered; the answer lands while nobody polls, and the next
    // polls must still collect it.
    ASSERT_TRUE(PollUntil(client, [&] { return server.served.load() > round; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(PollUntil(client, [&] { return client.Done(id); }));
    auto r = client.Take(id);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(client.running(), 0u);
    client.Poll();  // idle again
  }
  // Two at once, one of them dropped: both end, the dropped answer is counted and thrown away.
  auto kept = client.Start(Get(server.Url("/hello"), 5, 5, 1024));
  auto dropped = client.Start(Get(server.Url("/hello"), 5, 5, 1024));
  client.Drop(dropped);
  ASSERT_TRUE(PollUntil(client, [&] { return client.Done(kept) && client.droppedAnswers() == 1; }));
  EXPECT_TRUE(client.Take(kept));
  EXPECT_FALSE(client.Take(dropped));
  EXPECT_EQ(client.running(), 0u);
}

// A transfer libcurl refuses (a scheme the game never speaks) ends with an error of its own.
TEST(HttpClient, AnUnknownSchemeEndsWithAnError) {
  engine::HttpClient client;
  auto id = client.Start(Get("nothing://here", 1, 1, 1024));
  ASSERT_TRUE(PollUntil(client, [&] { return client.Done(id); }));
  auto r = client.Take(id);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_FALSE(r->error.empty());
}

}  // namespace
