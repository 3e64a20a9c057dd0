// The time-stamp path that bypasses cpp-httplib must answer byte for byte as the usual path
// does, and leave everything else to it.
#include "server/MovableClock.h"
#include "server/RequestRouter.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using namespace std::chrono_literals;

// The client's bytes, then the end of the stream; the answers are collected.
class MemoryStream final : public httplib::Stream {
 public:
  // Keeps only a view, so the input must live as long as the stream.
  explicit MemoryStream(std::string_view in) : in_(in) {}
  bool is_readable() const override { return at_ < in_.size(); }
  bool is_writable() const override { return true; }
  // Once the input is used up n is 0, which the reader takes for the end of the stream. Reading
  // may stop earlier, and at() then tells how far it got.
  ssize_t read(char* ptr, size_t size) override {
    const size_t n = std::min(size, in_.size() - at_);
    std::memcpy(ptr, in_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  // Takes everything at once; partial writes are not imitated.
  ssize_t write(const char* ptr, size_t size) override {
    out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return 0; }
  std::string out;
  size_t at() const { return at_; }

 private:
  std::string_view in_;
  size_t at_ = 0;
};

class RequestRouterTest : public ::testing::Test {
 protected:
  // The members are built in the order they are declared, so the folder exists before the store
  // opens in it, and the store and clock before the router that uses them. Destruction runs
  // backwards, so the store is closed before its folder goes.
  RequestRouterTest() : store(ReportStore::Open({}, folder.path())), router(*store, clock, 1000, 5s) {
    // A clock standing still gives both paths the same second, without which their answers could
    // differ by chance.
    clock.Set(std::chrono::system_clock::time_point(1798101583s));
  }
  // What the usual path answers to the first request of input, and how much of it it read.
  std::string UsualAnswer(const std::string& input, bool close, size_t* read = nullptr) {
    MemoryStream stream(input);
    bool closed = false;
    router.Serve(stream, close, closed);
    if (read) *read = stream.at();
    return stream.out;
  }

  servertest::TempFolder folder;
  MovableClock clock;
  std::unique_ptr<ReportStore> store;
  RequestRouter router;
};

// Adds the matching Content-Length last, after the given headers. A test that passes its own
// Content-Length therefore sends two, and 27, the length of the default body, is refused although
// both agree.
std::string TimestampRequest(const std::string& headers, const std::string& body = "timestamp=timestamp&lang=en") {
  return "POST /timestamp HTTP/1.1\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kForm = "Content-Type: application/x-www-form-urlencoded\r\n";

TEST_F(RequestRouterTest, TheQuickTimeStampAnswersExactlyAsTheUsualPath) {
  const std::string requests[] = {
      TimestampRequest(kForm),
      TimestampRequest("Host: 127.0.0.1:8080\r\n" + kForm + "User-Agent: game/1.0\r\n"),
      TimestampRequest("content-type: Application/X-WWW-Form-URLEncoded; charset=UTF-8\r\nConnection: Keep-Alive\r\n"),
      TimestampRequest(kForm, "timestamp=timestamp&isDev=1&future=field"),
  };
  for (const auto& request : requests) {
    for (bool close : {false, true}) {
      std::string quick;
      // A second request follows directly, as on a connection where the client does not wait for
      // answers. The quick path must use up the first one only, or the second would be lost.
      const size_t used = router.ServeTimestamp(request + "GET /health HTTP/1.1\r\n\r\n", close, quick);
      size_t read = 0;
      // Both paths are compared with each other and not with a fixed text, so a header added to
      // one of them alone is noticed here.
      EXPECT_EQ(quick, UsualAnswer(request, close, &read)) << request;
      EXPECT_EQ(used, request.size()) << request;
      EXPECT_EQ(used, read) << request;
      // The stamp must follow the empty line at once; this also rules out that both paths agree on
      // a wrong answer.
      EXPECT_NE(quick.find("\r\n\r\n1798101583"), std::string::npos) << quick;
    }
  }
}

TEST_F(RequestRouterTest, EverythingElseIsLeftToTheUsualPath) {
  const std::string requests[] = {
      TimestampRequest(kForm).substr(0, 60),                           // the head has not all come
      TimestampRequest(kForm).substr(0, TimestampRequest(kForm).size() - 3),  // nor the body
      TimestampRequest(kForm, "timestamp=now"),                        // a refusal
      TimestampRequest(kForm, "timestamp=timestamp&timestamp=timestamp"),
      TimestampRequest(""),                                            // no content type
      TimestampRequest(kForm + kForm),
      TimestampRequest("Content-Type: application%2Fx-www-form-urlencoded\r\n"),
      TimestampRequest(kForm + "Connection: close\r\n"),
      TimestampRequest(kForm + "Connection: upgrade\r\n"),
      TimestampRequest(kForm + "Expect: 100-continue\r\n"),
      TimestampRequest(kForm + "Range: bytes=0-3\r\n"),
      TimestampRequest(kForm + "Content-Length: 27\r\n"),              // framing refused
      "POST /timestamp HTTP/1.1\r\n" + kForm + "Transfer-Encoding: chunked\r\n\r\n1b\r\ntimestamp=timestamp&lang=en\r\n0\r\n\r\n",
      "POST /timestamp HTTP/1.1\r\n" + kForm + "\r\n",                 // no length
      "POST /timestamp?x=1 HTTP/1.1\r\n" + kForm + "Content-Length: 19\r\n\r\ntimestamp=timestamp",
      "POST /timestamp HTTP/1.0\r\n" + kForm + "Content-Length: 19\r\n\r\ntimestamp=timestamp",
      "post /timestamp HTTP/1.1\r\n" + kForm + "Content-Length: 19\r\n\r\ntimestamp=timestamp",
      "POST /banDoubt HTTP/1.1\r\n" + kForm + "Content-Length: 19\r\n\r\ntimestamp=timestamp",
  };
  for (const auto& request : requests) {
    // Filled beforehand to show that a call which returns 0 leaves the output alone, and does not
    // clear it or write half an answer.
    std::string quick = "kept";
    EXPECT_EQ(router.ServeTimestamp(request, false, quick), 0u) << request;
    EXPECT_EQ(quick, "kept") << request;
  }
  // At debug level the usual path writes a line per request.
  spdlog::set_level(spdlog::level::debug);
  std::string quick;
  EXPECT_EQ(router.ServeTimestamp(TimestampRequest(kForm), false, quick), 0u);
  spdlog::set_level(spdlog::level::info);
}

TEST_F(RequestRouterTest, TheQuickTimeStampIsCountedLikeAnyOther) {
  std::string quick;
  ASSERT_GT(router.ServeTimestamp(TimestampRequest(kForm), false, quick), 0u);
  // Sends one request down the usual path as well; its answer does not matter here.
  UsualAnswer(TimestampRequest(kForm + "Connection: close\r\n"), false);
  // Each test has a new router, so the counts start at 0 and the two requests, one per path, make
  // 2. A quick path that forgot to count would leave 1.
  EXPECT_EQ(router.metrics().requests(ServerMetrics::Path::timestamp, 200), 2u);
  EXPECT_EQ(router.counters().requests, 2u);
}

}  // namespace
