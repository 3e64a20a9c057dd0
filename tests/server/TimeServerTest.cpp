/*
 * Tests TimeServer over real loopback connections, checking its answers together with its
 * counters, the stored reports and the log. One typed suite runs the same cases on SQLite and on
 * PostgreSQL; the other fixture opens a store in a temporary folder and takes options, so that a
 * test can shrink a limit or stretch a time-out. Requests go through Post and Get, or through
 * RawConnection where the exact bytes or the closing of the connection matter. The tests move the
 * clock themselves, so hours and days pass without waiting. The server works on a store it does
 * not own, so the store is opened first and outlives it.
 */
#include "server/MovableClock.h"
#include "server/TimeServer.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using servertest::Answer;
using servertest::Get;
using servertest::Post;
using servertest::RawConnection;
using servertest::ReportFields;
using servertest::SampleReport;

const RequestParser::Fields kTimestamp = {{"timestamp", "timestamp"}, {"lang", "en"}};

// A server on loopback with a store of the given kind and a clock the test moves.
template <class Maker>
class ServedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DS_PREPARE_STORES(maker);
    Launch();
  }
  void Launch() {
    store = maker.Open();
    server = std::make_unique<TimeServer>(*store, clock);
    server->Start();
  }
  // The server goes before the store it uses. The maker and the clock stay, so the new store is
  // expected to find the old reports, while the new server counts from zero.
  void Restart() {
    server.reset();
    store.reset();
    Launch();
  }
  int port() const { return server->port(); }

  // Members are destroyed in reverse order: the server first, then the store and the clock it
  // refers to, and the maker last.
  Maker maker;
  MovableClock clock;
  std::unique_ptr<ReportStore> store;
  std::unique_ptr<TimeServer> server;
};

struct StoreNames {
  template <class T>
  static std::string GetName(int) {
    // GoogleTest puts this name into the suite's name, where it would otherwise put the type's
    // index.
    return T::kName;
  }
};
using Stores = ::testing::Types<servertest::SqliteStores, servertest::PostgresStores>;
TYPED_TEST_SUITE(ServedStoreTest, Stores, StoreNames);

TYPED_TEST(ServedStoreTest, EveryReportSentIsStoredOnceAlsoAcrossARestart) {
  this->clock.Set(std::chrono::system_clock::time_point(1000000000s));
  const Report a = SampleReport("a-1"), b = SampleReport("b-2"), c = SampleReport("c-3");
  // The second "a" is a resend: the client must hear the same "ok" as the first time, or it would
  // have no reason to stop sending.
  for (const Report* r : {&a, &b, &a}) {
    Answer answer = Post(this->port(), "/banDoubt", ReportFields(*r));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "ok");
  }
  auto stored = this->store->Find("a-1");
  ASSERT_TRUE(stored);
  // The slack of two seconds allows for a clock that runs on after Set.
  EXPECT_NEAR(static_cast<double>(stored->receivedAt), 1000000000.0, 2.0);

  this->Restart();
  // An hour later, a resend that rewrote the time of receipt would no longer equal the copy in
  // stored.
  this->clock.Advance(1h);
  for (const Report* r : {&a, &b, &c}) EXPECT_EQ(Post(this->port(), "/banDoubt", ReportFields(*r)).body, "ok");
  EXPECT_EQ(this->store->Count(), 3);
  EXPECT_EQ(this->store->Find("a-1"), stored) << "a resend changed the stored report";
  auto counters = this->server->counters();
  // Since the restart only c was new, which makes 1 stored; a and b were known already, which
  // makes 2 repeated. The store itself holds all 3.
  EXPECT_EQ(counters.reportsStored, 1u);
  EXPECT_EQ(counters.reportsRepeated, 2u);
}

TYPED_TEST(ServedStoreTest, HealthSaysOkWhenTheStoreWorks) {
  Answer answer = Get(this->port(), "/health");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "ok");
}

class TimeServerTest : public ::testing::Test {
 protected:
  // Called by each test and not by SetUp, so that the options, or a logger, can be prepared before
  // the server starts.
  void Launch(TimeServer::Options options = {}) {
    store = ReportStore::Open({}, folder.path());
    server = std::make_unique<TimeServer>(*store, clock, options);
    server->Start();
  }
  int64_t TimeStamp() {
    Answer answer = Post(server->port(), "/timestamp", kTimestamp);
    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(answer.body.empty());
    // Checked separately because stoll reads a leading number and ignores the rest: "12abc" would
    // pass as 12.
    EXPECT_EQ(answer.body.find_first_not_of("0123456789"), std::string::npos) << "not only digits: " << answer.body;
    // The expectations above do not end the function, and stoll throws on an empty string, so that
    // case returns -1.
    return answer.body.empty() ? -1 : std::stoll(answer.body);
  }
  // Sends raw bytes and returns the whole answer (the request asks to close).
  // Sends raw bytes and returns the whole answer; the server must close the connection
  // (the request asks for it, or cannot be read as HTTP).
  std::string Exchange(const std::string& request) {
    RawConnection conn(server->port());
    EXPECT_TRUE(conn.Send(request));
    bool closed = false;
    std::string answer = conn.ReadUntilClosed(3s, &closed);
    EXPECT_TRUE(closed) << "still open after " << request.substr(0, 60);
    return answer;
  }

  servertest::TempFolder folder;
  MovableClock clock;
  std::unique_ptr<ReportStore> store;
  std::unique_ptr<TimeServer> server;
};

TEST_F(TimeServerTest, TheTimeStampIsTheServerClockInSecondsAndMovesWithIt) {
  Launch();
  clock.Set(std::chrono::system_clock::time_point(1700000000s));
  const int64_t before = TimeStamp();
  EXPECT_GE(before, 1700000000);
  EXPECT_LE(before, 1700000002);
  clock.Advance(1h);
  const int64_t after = TimeStamp();
  // The hour is 3600 seconds; up to 2 more may pass between the two requests.
  EXPECT_GE(after - before, 3600);
  EXPECT_LE(after - before, 3602);
  // Past 2038-01-19 a signed 32-bit count runs out; the answer must not.
  clock.Set(std::chrono::system_clock::time_point(2147483648s + 100s));
  // 2147483648 is 2^31, one more than a signed 32-bit count can hold, and 100 more makes
  // 2147483748. A wrapped value would be negative, and its minus sign would also fail the digit
  // check in TimeStamp.
  EXPECT_GE(TimeStamp(), 2147483748);
}

TEST_F(TimeServerTest, BadRequestsGetA4xxWithOneLineSayingWhy) {
  Launch();
  struct Case {
    std::string request;
    const char* statusLine;
    const char* reason;
  };
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  // Some of these requests do not ask for the connection to be closed; Exchange still expects it,
  // since the server cannot tell where the next request would begin. The 413 case declares 100000
  // bytes but sends 40000, so the refusal has to come before the whole body. The string with the
  // explicit length 31 contains zero bytes: built without the length, it would end after its
  // fourth byte.
  const Case cases[] = {
      {"GET /timestamp HTTP/1.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 405", "/timestamp takes POST"},
      {"POST /banDoubt HTTP/1.1\r\nConnection: close\r\nContent-Length: 3\r\n\r\na=1", "HTTP/1.1 415", "content type"},
      {"POST /banDoubt HTTP/1.1\r\nConnection: close\r\n" + form + "Content-Length: 3\r\n\r\na=1", "HTTP/1.1 400",
       "missing field reportId"},
      {"POST /timestamp HTTP/1.1\r\n" + form + "Content-Length: 100000\r\n\r\n" + std::string(40000, 'a'),
       "HTTP/1.1 413", "4096 bytes"},
      {"GET /" + std::string(9000, 'x') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414", "longer than 8192"},
      {"BREW /pot HTTP/1.1\r\n\r\n", "HTTP/1.1 400", "malformed"},
      {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not HTTP at all\r\n\r\n", 31), "HTTP/1.1 400",
       "malformed"},
      {"GET /nothing HTTP/1.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 404", "no such endpoint"},
  };
  for (const auto& c : cases) {
    std::string answer = Exchange(c.request);
    const std::string what = c.request.substr(0, 60);
    // rfind with position 0 can match only at the start, so this asks whether the answer begins
    // with the status line.
    EXPECT_EQ(answer.rfind(c.statusLine, 0), 0u) << what << " got: " << answer.substr(0, 200);
    auto body = answer.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos) << what;
    // Skips the four characters of the blank line that ends the headers; what is left is the body,
    // which must be a single line without a newline.
    std::string reason = answer.substr(body + 4);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << what << " got: " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << what;
  }
  // After all the refusals the server must still serve an ordinary request.
  EXPECT_EQ(Get(server->port(), "/health").status, 200);
}

TEST_F(TimeServerTest, AmbiguousFramingIsRefusedAtOnceAndNothingBehindItIsServed) {
  // The server would wait 30 s for a body; the client waits 5 s for the answer.
  TimeServer::Options options;
  options.limits.readTimeout = 30s;
  options.limits.requestTimeout = 60s;
  Launch(options);
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  // A complete request of 24 bytes, placed behind a doubtful one. If the server settled on one
  // reading of the length and went on, it would answer this as a request of its own.
  const std::string smuggled = "GET /health HTTP/1.1\r\n\r\n";
  struct Case {
    std::string request;
    const char* statusLine;
  };
  // In the first case 19 is the length of "timestamp=timestamp". Read that way, the GET behind it
  // is a second request; read as 45, the body runs past the 19 + 24 = 43 bytes sent and the server
  // waits. In the second case the chunked body ends after "0", while a length of 19 would swallow
  // part of the GET. In the GET case the declared body is exactly the inner request, which a
  // server that ignores the length would serve.
  const Case cases[] = {
      {"POST /timestamp HTTP/1.1\r\n" + form + "Content-Length: 19\r\nContent-Length: 45\r\n\r\ntimestamp=timestamp" +
           smuggled,
       "HTTP/1.1 400"},
      {"POST /timestamp HTTP/1.1\r\n" + form + "Content-Length: 19\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
           smuggled,
       "HTTP/1.1 400"},
      {"POST /timestamp HTTP/1.1\r\n" + form + "Transfer-Encoding: gzip, chunked\r\n\r\n" + smuggled, "HTTP/1.1 400"},
      {"POST /timestamp HTTP/1.1\r\n" + form + "Content-Length : 19\r\n\r\ntimestamp=timestamp" + smuggled,
       "HTTP/1.1 400"},
      {"GET /health HTTP/1.1\r\nContent-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
       "HTTP/1.1 400"},
      // Declared too big: refused before the body, which never comes.
      {"POST /banDoubt HTTP/1.1\r\n" + form + "Content-Length: 10000000000\r\n\r\n", "HTTP/1.1 413"},
      {"POST /banDoubt HTTP/1.1\r\n" + form + "Expect: 100-continue\r\nContent-Length: 5000\r\n\r\n", "HTTP/1.1 413"},
  };
  for (const auto& c : cases) {
    RawConnection conn(server->port());
    ASSERT_TRUE(conn.Send(c.request));
    bool closed = false;
    const std::string answer = conn.ReadUntilClosed(5s, &closed);
    const std::string what = c.request.substr(0, 110);
    EXPECT_EQ(answer.rfind(c.statusLine, 0), 0u) << what << "\ngot: " << answer;
    // The search starts at 1 to pass over the status line at 0; another match would be the answer
    // to the request behind.
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << what << "\nanswered twice: " << answer;
    EXPECT_TRUE(closed) << what;
  }
  EXPECT_EQ(Get(server->port(), "/health").status, 200);
}

TEST_F(TimeServerTest, APostWithoutALengthHasNoBodyRatherThanOneThatEndsWithTheConnection) {
  // The server would wait 30 s for more; the client waits 5 s for the answer.
  TimeServer::Options options;
  options.limits.readTimeout = 30s;
  options.limits.requestTimeout = 60s;
  Launch(options);
  RawConnection conn(server->port());
  ASSERT_TRUE(conn.Send("POST /timestamp HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"));
  const std::string answer = conn.ReadUntilClosed(5s);
  // An empty body has no timestamp field, so this particular 400 shows that the request was taken
  // as complete while the client still held the connection open.
  EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
  EXPECT_NE(answer.find("missing field timestamp"), std::string::npos) << answer;
}

TEST_F(TimeServerTest, OneConnectionCarriesManyRequests) {
  Launch();
  const std::string ask =
      "POST /timestamp HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 19\r\n\r\n"
      "timestamp=timestamp";
  RawConnection conn(server->port());
  // Sent in one piece, before any answer is read. The last request asks to close, so the read ends
  // with the connection and not with its time-out.
  ASSERT_TRUE(conn.Send(ask + ask + ask + "GET /health HTTP/1.1\r\nConnection: close\r\n\r\n"));
  std::string answers = conn.ReadUntilClosed(5s);
  size_t count = 0;
  // Searching on from at + 1 finds the next status line: three time stamps and one health check
  // make 4.
  for (size_t at = answers.find("HTTP/1.1 200 OK"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 4u) << answers;
  // One connection in total shows that the four answers did not come over new ones.
  EXPECT_EQ(server->counters().connections, 1u);
}

TEST_F(TimeServerTest, StopEndsConnectionsThatAreStillSendingAtOnce) {
  TimeServer::Options options;
  options.limits.readTimeout = 30s;
  options.limits.requestTimeout = 60s;
  options.keepAliveTimeout = 30s;
  Launch(options);
  // Two ways of holding a connection: idle sends nothing at all, halfway promises 50 bytes and
  // sends 6. Under these options either could last 30 seconds.
  RawConnection idle(server->port());
  RawConnection halfway(server->port());
  ASSERT_TRUE(halfway.Send("POST /banDoubt HTTP/1.1\r\nContent-Length: 50\r\n\r\nreport"));
  // Gives the server time to take both connections and start reading, so that Stop meets them in
  // that state.
  std::this_thread::sleep_for(100ms);
  const auto start = std::chrono::steady_clock::now();
  server->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "Stop waited for the clients' time-outs";
  bool closed = false;
  halfway.ReadUntilClosed(2s, &closed);
  // The client must see the connection end; running into the 2 s limit would leave closed false.
  EXPECT_TRUE(closed);
}

TEST_F(TimeServerTest, ConnectionsBeyondTheCeilingAreTurnedAwayAtOnce) {
  TimeServer::Options options;
  options.startThreads = 1;
  options.maxConnections = 2;
  Launch(options);
  RawConnection first(server->port()), second(server->port());
  std::this_thread::sleep_for(200ms);  // both are taken and wait for their first request
  RawConnection third(server->port());
  // The third client has sent nothing, so the 503 must come from accepting the connection and not
  // from handling a request.
  std::string answer = third.ReadUntilClosed(3s);
  EXPECT_EQ(answer.rfind("HTTP/1.1 503", 0), 0u) << answer;
  EXPECT_NE(answer.find("server busy"), std::string::npos);
  EXPECT_EQ(server->counters().turnedAway, 1u);
}

TEST_F(TimeServerTest, OneAddressGetsItsShareOfConnectionsAndTheOthersStillGetIn) {
  TimeServer::Options options;
  // Ten connections stay below the total of 16, so a refusal here can come only from the share of
  // 4 per address.
  options.maxConnections = 16;
  options.maxConnectionsPerAddress = 4;
  Launch(options);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 10; ++i) {
    held.push_back(std::make_unique<RawConnection>(server->port(), "127.0.0.2"));
    ASSERT_TRUE(held.back()->connected());
  }
  int refused = 0;
  for (auto& conn : held) {
    const std::string answer = conn->ReadUntilClosed(300ms);
    // Refused connections are answered without a request, while held ones stay silent for the 300
    // ms. 10 opened less 4 held leaves the 6 expected below.
    if (answer.empty()) continue;  // held, waiting for its request
    EXPECT_EQ(answer.rfind("HTTP/1.1 429", 0), 0u) << answer;
    EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << answer;
    EXPECT_NE(answer.find("too many connections from this address"), std::string::npos) << answer;
    ++refused;
  }
  EXPECT_EQ(refused, 6);
  EXPECT_EQ(Get(server->port(), "/health").status, 200) << "another address was turned away";
  EXPECT_EQ(server->counters().turnedAwayPerAddress, 6u);
  // The two ceilings have separate counters, and the total was not reached.
  EXPECT_EQ(server->counters().turnedAway, 0u);
  held.clear();  // the address's connections end: it may connect again
  // The server needs a moment to notice the closed connections and free the address's share.
  std::this_thread::sleep_for(200ms);
  RawConnection again(server->port(), "127.0.0.2");
  ASSERT_TRUE(again.Send("GET /health HTTP/1.1\r\nConnection: close\r\n\r\n"));
  EXPECT_EQ(again.ReadUntilClosed(3s).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(TimeServerTest, ReportsBeyondTheRatePerAddressGet429WithRetryAfter) {
  TimeServer::Options options;
  options.reportLimits.perAddressPerMinute = 3;
  Launch(options);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Post(server->port(), "/banDoubt", ReportFields(SampleReport("rate-" + std::to_string(i)))).body, "ok");
  }
  // Sent raw because the test looks for the Retry-After header in the full text of the answer.
  const std::string fourth = Exchange("POST /banDoubt HTTP/1.1\r\nConnection: close\r\nContent-Type: "
                                      "application/x-www-form-urlencoded\r\nContent-Length: " +
                                      std::to_string(RequestParser::EncodeForm(ReportFields(SampleReport("rate-3"))).size()) +
                                      "\r\n\r\n" + RequestParser::EncodeForm(ReportFields(SampleReport("rate-3"))));
  EXPECT_EQ(fourth.rfind("HTTP/1.1 429", 0), 0u) << fourth;
  // Three a minute is one every 60 / 3 = 20 seconds. The line end in the pattern keeps 200 from
  // matching.
  EXPECT_NE(fourth.find("Retry-After: 20\r\n"), std::string::npos) << fourth;
  EXPECT_NE(fourth.find("too many reports from this address"), std::string::npos) << fourth;
  EXPECT_EQ(Post(server->port(), "/timestamp", kTimestamp).status, 200) << "time stamps are not limited";
  // The fourth report was refused before it was stored.
  EXPECT_EQ(store->Count(), 3);
  EXPECT_EQ(server->counters().reportsRateLimited, 1u);
}

TEST_F(TimeServerTest, TheDailyCapKeepsTheStoredReportsAndRefusesNewOnesUntilTheNextDay) {
  TimeServer::Options options;
  options.reportLimits.perDay = 2;
  Launch(options);
  // 1700006400 is 19676 * 86400, exactly midnight UTC, so 20 hours later it is 20:00 and 14400
  // seconds remain.
  clock.Set(std::chrono::system_clock::time_point(1700006400s + 20h));  // 4 hours before midnight
  for (const char* id : {"day-1", "day-2"}) EXPECT_EQ(Post(server->port(), "/banDoubt", ReportFields(SampleReport(id))).body, "ok");
  const std::string body = RequestParser::EncodeForm(ReportFields(SampleReport("day-3")));
  const std::string third = Exchange("POST /banDoubt HTTP/1.1\r\nConnection: close\r\nContent-Type: "
                                     "application/x-www-form-urlencoded\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(third.rfind("HTTP/1.1 503", 0), 0u) << third;
  EXPECT_NE(third.find("daily report limit reached"), std::string::npos) << third;
  const auto retry = third.find("Retry-After: ");
  ASSERT_NE(retry, std::string::npos) << third;
  // "Retry-After: " has 13 characters; stoll reads the number behind them and stops at the line
  // end. The slack of 5 covers time passing during the test.
  EXPECT_NEAR(std::stoll(third.substr(retry + 13)), 4 * 3600, 5) << "Retry-After points at midnight";
  // The cap holds for new reports only: day-1 is already stored, so it is confirmed and the count
  // stays at 2.
  EXPECT_EQ(Post(server->port(), "/banDoubt", ReportFields(SampleReport("day-1"))).body, "ok")
      << "a resend of a stored report still hears ok";
  EXPECT_EQ(store->Count(), 2);
  EXPECT_EQ(server->counters().reportsOverDailyLimit, 1u);
  // One second past midnight a new day's allowance begins, and the day-3 report refused before is
  // accepted.
  clock.Advance(4h + 1s);
  EXPECT_EQ(Post(server->port(), "/banDoubt", ReportFields(SampleReport("day-3"))).body, "ok");
  EXPECT_EQ(store->Count(), 3);
}

TEST_F(TimeServerTest, ClientTextCannotForgeLogLines) {
  std::ostringstream log;
  // Kept so that the default logger can be put back: the replacement writes into a local stream
  // that ends with this test. It is installed before Launch so that the server logs to it from the
  // start.
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
  spdlog::set_level(spdlog::level::debug);
  Launch();
  // The path decodes to a line feed, an escape character and text posing as a log message.
  Exchange("GET /a%0A%1B[31mreport%20x%20stored HTTP/1.1\r\nConnection: close\r\n\r\n");
  // Stopped before the logger is put back and the stream is read, so that the server is no longer
  // writing to it.
  server->Stop();
  spdlog::set_default_logger(previous);
  spdlog::set_level(spdlog::level::info);
  std::string lines = log.str();
  EXPECT_NE(lines.find("/a\\u000a\\u001b[31mreport x stored"), std::string::npos) << lines;
  // Each newline must end the log or be followed by the "[" that opens the logger's own lines. Had
  // the decoded line feed come through raw, the escape character would follow it and fail this.
  for (size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; ++at) {
    EXPECT_TRUE(at + 1 == lines.size() || lines.compare(at + 1, 1, "[") == 0) << "a line not made by the logger: " << lines;
  }
}

TEST_F(TimeServerTest, ReportFieldsReachTheLogEscaped) {
  std::ostringstream log;
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
  spdlog::set_level(spdlog::level::info);
  Launch();
  Report r = SampleReport("esc-1");
  r.userID = "Jos\xC3\xA9";                           // é
  // The literal is split because the "d" of "dlog" is a hex digit and would otherwise be read as
  // part of the \xAE escape.
  r.name = "gold\xE2\x80\xAE" "dlog";                 // U+202E turns the rest around on a terminal
  r.version = "1.0\" (forged) \\ \xF0\x9F\x92\x8E";  // a quote, a backslash, U+1F48E
  EXPECT_EQ(Post(server->port(), "/banDoubt", ReportFields(r)).body, "ok");
  server->Stop();
  spdlog::set_default_logger(previous);
  const std::string lines = log.str();
  EXPECT_NE(lines.find("user \"Jos\\u00e9\""), std::string::npos) << lines;
  EXPECT_NE(lines.find("name \"gold\\u202edlog\""), std::string::npos) << lines;
  EXPECT_NE(lines.find("version \"1.0\\\" (forged) \\\\ \\U0001f48e\""), std::string::npos) << lines;
  for (char c : lines) {
    // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
    // unsigned, they fail the upper one.
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "a byte outside printable ASCII: " << int(c) << "\n" << lines;
  }
}

// A store whose storage is gone: reports and health say so instead of "ok".
class BrokenStore final : public ReportStore {
 public:
  // Reports meet the failure as an exception and the health check as a false from Healthy, so the
  // test covers both ways a store can report trouble.
  Outcome Store(const Report&) override { throw StoreError("disk gone"); }
  std::optional<Report> Find(const std::string&) override { throw StoreError("disk gone"); }
  int64_t Count() override { throw StoreError("disk gone"); }
  bool Healthy() override { return false; }
  std::string Describe() const override { return "broken"; }
};

TEST(TimeServerStore, AFailingStoreAnswers503AndNeverOk) {
  BrokenStore store;
  // Declared after the store it refers to, and so destroyed before it.
  TimeServer server(store);
  server.Start();
  Answer report = Post(server.port(), "/banDoubt", ReportFields(SampleReport("x")));
  EXPECT_EQ(report.status, 503);
  // The exact comparison also shows that the exception's own text, "disk gone", does not reach the
  // client.
  EXPECT_EQ(report.body, "report store unavailable, try again later");
  EXPECT_EQ(Get(server.port(), "/health").status, 503);
  // Time stamps need no store.
  EXPECT_EQ(Post(server.port(), "/timestamp", kTimestamp).status, 200);
}

}  // namespace
