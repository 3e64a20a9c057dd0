#include "server/RequestRouter.h"

#include "server/LogText.h"
#include "server/RequestParser.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// Answers that cpp-httplib gives by itself, before a handler runs.
const char* DefaultReason(int status) {
  switch (status) {
    case 400: return "malformed request line, headers or body";
    case 404: return "no such endpoint: the server has /timestamp, /banDoubt, /health and /metrics";
    case 413: return "body larger than 4096 bytes";
    case 414: return "request target longer than 8192 bytes";
    case 416: return "range not satisfiable";
    case 500: return "internal error";
    case 503: return "server busy, try again";
    default: return "request refused";
  }
}

// The bytes of a request's head as cpp-httplib reads them (it reads the head a byte at a
// time and stops at the empty line), so that the framing is judged on what came, not on
// cpp-httplib's reading of it (which drops empty headers and keeps "Content-Length :").
class HeadRecorder final : public httplib::Stream {
 public:
  explicit HeadRecorder(httplib::Stream& inner) : inner_(inner) {}
  std::string_view head() const { return head_; }

  bool is_readable() const override { return inner_.is_readable(); }
  bool is_writable() const override { return inner_.is_writable(); }
  ssize_t read(char* ptr, size_t size) override {
    const ssize_t n = inner_.read(ptr, size);
    if (n > 0 && !complete_) {
      const size_t before = head_.size();
      head_.append(ptr, static_cast<size_t>(n));
      const size_t end = head_.find("\r\n\r\n", before < 3 ? 0 : before - 3);
      if (end != std::string::npos) {
        head_.resize(end + 4);
        complete_ = true;
      }
    }
    return n;
  }
  ssize_t write(const char* ptr, size_t size) override { return inner_.write(ptr, size); }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { inner_.get_remote_ip_and_port(ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { inner_.get_local_ip_and_port(ip, port); }
  socket_t socket() const override { return inner_.socket(); }

 private:
  httplib::Stream& inner_;
  std::string head_;
  bool complete_ = false;
};

// What the handlers of the request being served on this thread need to know.
struct Call {
  std::optional<RequestParser::Refusal> framing;  // set when the head's framing is refused
  // A path that may be a file: its Accept-Encoding, taken from the request so that cpp-httplib
  // does not gzip the file's bytes (again) on its own.
  std::optional<std::string> acceptEncoding;
};
thread_local Call* currentCall = nullptr;
thread_local int lastStatus = 0;
thread_local ServerMetrics::Path lastPath = ServerMetrics::Path::other;
thread_local bool servedFile = false;  // the request was answered from the web root

void AnswerRefusal(const RequestParser::Refusal& refusal, httplib::Response& res) {
  res.status = refusal.status;
  if (!refusal.allow.empty()) res.set_header("Allow", refusal.allow);
  res.set_content(refusal.reason, kText);
}

}  // namespace

RequestRouter::RequestRouter(ReportStore& store, const Clock& clock, size_t keepAliveRequests,
                             std::chrono::seconds keepAliveTimeout, ReportLimits limits,
                             std::shared_ptr<WebRoot> webRoot)
    : store_(store), clock_(clock), webRoot_(std::move(webRoot)) {
  if (limits.perAddressPerMinute > 0) limiter_ = std::make_unique<RateLimiter>(limits.perAddressPerMinute);
  if (limits.perDay > 0) quota_ = std::make_unique<ReportQuota>(store_, limits.perDay);
  keepAliveHeader_ = "Keep-Alive: timeout=" + std::to_string(keepAliveTimeout.count()) +
                     ", max=" + std::to_string(keepAliveRequests) + "\r\n";
  set_keep_alive_max_count(keepAliveRequests);
  set_keep_alive_timeout(keepAliveTimeout.count());
  set_payload_max_length(RequestParser::kMaxBodyBytes);
  // Every method and path reaches Answer, so that each refusal is ours and says why.
  auto answer = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
  Get(".*", answer);
  Post(".*", answer);
  Put(".*", answer);
  Patch(".*", answer);
  Delete(".*", answer);
  Options(".*", answer);
  // A head whose framing is refused is answered before a byte of its body is read, also
  // when the client waits for "100 Continue".
  set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
    if (!currentCall || !currentCall->framing) return HandlerResponse::Unhandled;
    AnswerRefusal(*currentCall->framing, res);
    return HandlerResponse::Handled;
  });
  set_expect_100_continue_handler([](const httplib::Request&, httplib::Response& res) {
    if (!currentCall || !currentCall->framing) return 100;
    AnswerRefusal(*currentCall->framing, res);
    return res.status;
  });
  set_error_handler(HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return HandlerResponse::Unhandled;
    res.set_content(DefaultReason(res.status), kText);
    return HandlerResponse::Handled;
  }));
  set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    lastStatus = res.status;
    lastPath = servedFile ? ServerMetrics::Path::webRoot : ServerMetrics::PathOf(req.path);
    if (spdlog::should_log(spdlog::level::debug)) {
      spdlog::debug("{0} {1} from {2} -> {3}", LogText(req.method), LogText(req.path), req.remote_addr, res.status);
    }
  });
}

bool RequestRouter::Serve(httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
  bool unreadInput = false;
  return Serve(stream, closeConnection, connectionClosed, unreadInput);
}

bool RequestRouter::Serve(httplib::Stream& stream, bool closeConnection, bool& connectionClosed, bool& unreadInput) {
  const auto start = std::chrono::steady_clock::now();
  lastStatus = 0;
  servedFile = false;
  HeadRecorder recorder(stream);
  Call call;
  currentCall = &call;
  const bool ok = process_request(recorder, closeConnection, connectionClosed, [&](httplib::Request& req) {
    bool declaresBody = false;
    call.framing = RequestParser::CheckFraming(recorder.head(), declaresBody);
    // Without either header a request has no body; cpp-httplib would read one to the end of
    // the connection.
    if (!call.framing && !declaresBody) req.headers.emplace("Content-Length", "0");
    if (webRoot_ && ServerMetrics::PathOf(req.path) == ServerMetrics::Path::other) {
      call.acceptEncoding = req.get_header_value("Accept-Encoding");
      req.headers.erase("Accept-Encoding");
    }
  });
  currentCall = nullptr;
  if (lastStatus != 0) metrics_.Answered(lastPath, lastStatus, std::chrono::steady_clock::now() - start);
  // After a request that could not be read as HTTP, where the next one starts is a guess,
  // and its body may still be on the way.
  unreadInput = lastStatus == 400 || lastStatus == 413 || lastStatus == 414;
  if (unreadInput) connectionClosed = true;
  return ok;
}

size_t RequestRouter::ServeTimestamp(std::string_view input, bool closeConnection, std::string& answer) {
  constexpr std::string_view kRequestLine = "POST /timestamp HTTP/1.1\r\n";
  if (input.substr(0, kRequestLine.size()) != kRequestLine) return 0;
  // The usual path writes a line per request at debug level.
  if (spdlog::should_log(spdlog::level::debug)) return 0;
  const auto start = std::chrono::steady_clock::now();
  const size_t headEnd = input.find("\r\n\r\n");
  if (headEnd == std::string_view::npos) return 0;
  const std::string_view head = input.substr(0, headEnd + 4);
  bool declaresBody = false;
  if (RequestParser::CheckFraming(head, declaresBody) || !declaresBody) return 0;
  // The framing is sound; what the usual path would treat otherwise goes there.
  std::string_view contentType, contentLength;
  bool typeSeen = false;
  for (size_t at = kRequestLine.size(); at < headEnd;) {
    const size_t end = head.find("\r\n", at);
    const std::string_view line = head.substr(at, end - at);
    at = end + 2;
    const size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    auto is = [&](std::string_view a, std::string_view lowerB) {
      return a.size() == lowerB.size() && std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
             });
    };
    if (is(name, "content-length")) {
      contentLength = value;
    } else if (is(name, "content-type")) {
      if (typeSeen) return 0;
      typeSeen = true;
      contentType = value;
    } else if (is(name, "transfer-encoding") || is(name, "expect") || is(name, "range")) {
      return 0;
    } else if (is(name, "connection") && !is(value, "keep-alive")) {
      return 0;
    }
  }
  if (contentLength.empty()) return 0;
  size_t length = 0;
  for (char c : contentLength) length = length * 10 + static_cast<size_t>(c - '0');  // at most 4096: checked
  if (input.size() < head.size() + length) return 0;
  const auto parsed = RequestParser::Parse("POST", "/timestamp", contentType, input.substr(head.size(), length));
  if (!std::holds_alternative<RequestParser::TimestampAsk>(parsed)) return 0;
  const std::string stamp = std::to_string(clock_.UnixSeconds());
  answer += "HTTP/1.1 200 OK\r\n";
  if (closeConnection) answer += "Connection: close\r\n";
  answer += "Content-Length: ";
  answer += std::to_string(stamp.size());
  answer += "\r\nContent-Type: text/plain; charset=utf-8\r\n";
  if (!closeConnection) answer += keepAliveHeader_;
  answer += "\r\n";
  answer += stamp;
  metrics_.Answered(ServerMetrics::Path::timestamp, 200, std::chrono::steady_clock::now() - start);
  return head.size() + length;
}

void RequestRouter::Answer(const httplib::Request& req, httplib::Response& res) {
  try {
    auto parsed = RequestParser::Parse(req.method, req.path, req.get_header_value("Content-Type"), req.body);
    if (auto* refusal = std::get_if<RequestParser::Refusal>(&parsed)) {
      // The endpoints come first; every other path may be a file.
      if (refusal->status == 404 && webRoot_) {
        AnswerFile(req, res);
      } else {
        AnswerRefusal(*refusal, res);
      }
    } else if (std::holds_alternative<RequestParser::TimestampAsk>(parsed)) {
      res.set_content(std::to_string(clock_.UnixSeconds()), kText);
    } else if (std::holds_alternative<RequestParser::MetricsAsk>(parsed)) {
      res.set_content(metrics_.Render(monitor_), "text/plain; version=0.0.4; charset=utf-8");
    } else if (auto* health = std::get_if<RequestParser::HealthAsk>(&parsed)) {
      // Time stamps need nothing but this process; only reports need the store.
      using Part = RequestParser::HealthAsk::Part;
      if (health->part == Part::timestamp || CheckStore()) {
        res.set_content("ok", kText);
      } else {
        res.status = 503;
        res.set_content(health->part == Part::all ? "report store unavailable; time stamps are served"
                                                  : "report store unavailable",
                        kText);
      }
    } else {
      AnswerReport(std::get<Report>(std::move(parsed)), req.remote_addr, res);
    }
  } catch (const StoreError& e) {
    storeFailures_.fetch_add(1, std::memory_order_relaxed);
    monitor_.Failed(e.what());
    res.status = 503;
    res.set_header("Retry-After", "30");
    res.set_content("report store unavailable, try again later", kText);
  } catch (const std::exception& e) {
    spdlog::error("{0} {1}: {2}", LogText(req.method), LogText(req.path), LogText(e.what(), 400));
    res.status = 500;
    res.set_content("internal error", kText);
  }
}

void RequestRouter::AnswerReport(Report report, const std::string& address, httplib::Response& res) {
  const int64_t now = clock_.UnixSeconds();
  report.receivedAt = now;
  if (limiter_) {
    if (const int64_t wait = limiter_->Take(address, std::chrono::steady_clock::now())) {
      rateLimited_.fetch_add(1, std::memory_order_relaxed);
      metrics_.Refused(ServerMetrics::Refusal::reportRate);
      res.status = 429;
      res.set_header("Retry-After", std::to_string(wait));
      res.set_content("too many reports from this address, try again in " + std::to_string(wait) + " s", kText);
      return;
    }
  }
  const bool placed = quota_ && quota_->Take(now);
  if (quota_ && !placed) {
    // A resend of a report that is in still hears "ok", or its client would keep sending it.
    if (store_.Find(report.reportId)) {
      monitor_.Worked();
      repeated_.fetch_add(1, std::memory_order_relaxed);
      metrics_.Report(ServerMetrics::ReportOutcome::repeated);
      res.set_content("ok", kText);
      return;
    }
    overDailyLimit_.fetch_add(1, std::memory_order_relaxed);
    metrics_.Refused(ServerMetrics::Refusal::dailyReportLimit);
    res.status = 503;
    res.set_header("Retry-After", std::to_string(ReportQuota::SecondsToNextDay(now)));
    res.set_content("daily report limit reached, try again tomorrow", kText);
    return;
  }
  ReportStore::Outcome outcome;
  try {
    outcome = store_.Store(report);
  } catch (...) {
    if (placed) quota_->GiveBack(now);
    throw;
  }
  monitor_.Worked();
  if (outcome == ReportStore::Outcome::stored) {
    if (placed) quota_->Stored(now);
    stored_.fetch_add(1, std::memory_order_relaxed);
    metrics_.Report(ServerMetrics::ReportOutcome::stored);
    spdlog::info("report {0} stored: name \"{1}\", kind {2}, count {3}, user \"{4}\", version \"{5}\"{6}",
                 report.reportId, LogText(report.name, RequestParser::kMaxNameLength), report.kind, report.count,
                 LogText(report.userID, RequestParser::kMaxUserIdLength), LogText(report.version),
                 report.isDev ? ", developer build" : "");
  } else {
    if (placed) quota_->GiveBack(now);
    repeated_.fetch_add(1, std::memory_order_relaxed);
    metrics_.Report(ServerMetrics::ReportOutcome::repeated);
    spdlog::debug("report {0} was already stored", report.reportId);
  }
  res.set_content("ok", kText);
}

void RequestRouter::AnswerFile(const httplib::Request& req, httplib::Response& res) {
  servedFile = true;
  const std::string acceptEncoding = currentCall && currentCall->acceptEncoding ? *currentCall->acceptEncoding : "";
  const std::string ifNoneMatch = req.get_header_value("If-None-Match");
  const std::string ifModifiedSince = req.get_header_value("If-Modified-Since");
  WebRoot::Reply reply = webRoot_->Answer({req.method, req.path, acceptEncoding, ifNoneMatch, ifModifiedSince});
  res.status = reply.status;
  for (auto& [name, value] : reply.headers) res.set_header(name, value);
  if (reply.status == 304) return;
  if (reply.status != 200) {
    res.set_content(reply.refusal, kText);
    return;
  }
  // cpp-httplib answers HEAD and byte ranges from the body. (Its content providers write
  // nothing here: they stop when the server is not listening itself.)
  res.set_content(*reply.body, reply.contentType);
}

bool RequestRouter::CheckStore() {
  try {
    store_.Probe();
    monitor_.Worked();
    return true;
  } catch (const StoreError& e) {
    monitor_.Failed(e.what());
    return false;
  }
}

RequestRouter::Counters RequestRouter::counters() const {
  Counters c;
  c.requests = metrics_.requestsAnswered();
  c.refused = metrics_.requestsRefused();
  c.reportsStored = stored_.load();
  c.reportsRepeated = repeated_.load();
  c.storeFailures = storeFailures_.load();
  c.reportsRateLimited = rateLimited_.load();
  c.reportsOverDailyLimit = overDailyLimit_.load();
  return c;
}
